#include "game/render_tools/MapMarking3D.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/render_tools/MapMarkingConfiguration.h"

GT_DEFINE_TYPE(MapMarking3D, "MapMarking3D") {
    t.Field("showDistance", &MapMarking3D::showDistance);
    t.Field("rootMark", &MapMarking3D::rootMark);
}

void MapMarking3D::Init(IMapMarking* registry, const MapMarkingConfiguration& conf) {
    mapMarking = engine::Ref<IMapMarking>(registry);
    idle_ = true;
    if (!rootMark) {
        GT_CLOG_ERROR("needs rootMark; the 3D marks stay idle");
        return;
    }
    if (conf.maxMinimapPoint <= 0) {
        GT_CLOG_ERROR("maxMinimapPoint is " << conf.maxMinimapPoint << "; no marks are shown");
        markPoints.clear();
    } else {
        markPoints.assign(static_cast<size_t>(conf.maxMinimapPoint), {});
    }
    pools.clear();
    typeChecks.clear();
    mapping.clear();
    for (const auto& row : conf.points) {
        if (!row.enable3D) continue;
        // A row without a template has nothing to hang; the other rows still work.
        if (row.object3DTemplate.Empty()) {
            GT_CLOG_ERROR("3D row of type " << row.type << " has no object3DTemplate; skipped");
            continue;
        }
        typeChecks.insert(row.type);
        mapping[row.type] = {row.height3D, row.object3DTemplate};
        pools.try_emplace(row.object3DTemplate.address);
    }
    idle_ = false;
}

void MapMarking3D::LateUpdate() {
    IMapMarking* registry = mapMarking.Get();
    if (idle_ || !registry || !rootMark) return;
    const int32_t count = registry->GetAllMarksWithPredicate(
        markPoints, [this](const IMapMarking::MarkPoint& m) { return typeChecks.count(m.type) > 0; });
    for (auto& [address, pool] : pools)
        for (auto& ref : pool)
            if (engine::GameObject* go = ref.Get(); go && go->ActiveSelf()) go->SetActive(false);
    for (int32_t i = 0; i < count; ++i) {
        const auto& mark = markPoints[static_cast<size_t>(i)];
        auto it = mapping.find(mark.type);
        if (it == mapping.end()) continue;
        auto& pool = pools[it->second.templ.address];
        engine::GameObject* marker = nullptr;
        for (auto& ref : pool)
            if (engine::GameObject* go = ref.Get(); go && !go->ActiveSelf()) {
                marker = go;
                break;
            }
        if (!marker) {
            if (failedTemplates_.count(it->second.templ.address)) continue;
            marker = engine::Instantiate(it->second.templ, rootMark.Get());
            if (!marker) {
                // Not tried again every frame for every mark.
                GT_CLOG_ERROR("object3DTemplate '" << it->second.templ.address << "' gives no marker");
                failedTemplates_.insert(it->second.templ.address);
                continue;
            }
            pool.emplace_back(marker);
        }
        marker->SetActive(true);
        marker->GetTransform().SetLocalPosition(mark.position + glm::vec3(0, 1, 0) * it->second.height);
    }
}
