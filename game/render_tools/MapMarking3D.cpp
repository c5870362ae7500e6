/*
 * Hangs template objects over world marks and reuses them from frame to frame. Init turns the
 * configuration's 3D rows into a lookup from mark type to template, height and pool. LateUpdate
 * then reads the matching marks from the registry, hands out pooled markers in mark order, creates
 * those that are lacking and switches off the rest. Nothing is drawn until Init has run to its
 * end.
 */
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
    // Set before the check and cleared on the last line, so an Init that stops early leaves
    // LateUpdate doing nothing.
    idle_ = true;
    if (!rootMark) {
        GT_CLOG_ERROR("needs rootMark; the 3D marks stay idle");
        return;
    }
    conf.SizeMarkBuffer(markPoints, *this);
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
        // Types with the same template share one pool. A std::map keeps its entries in place as
        // others are added, so the pointer stored below holds until pools is cleared.
        auto& pool = pools[row.object3DTemplate.address];
        mapping[row.type] = {row.height3D, row.object3DTemplate, &pool};
    }
    idle_ = false;
}

void MapMarking3D::LateUpdate() {
    IMapMarking* registry = mapMarking.Get();
    if (idle_ || !registry || !rootMark) return;
    // Filtering inside the query keeps marks of other types from using up the buffer.
    const int32_t count = registry->GetAllMarksWithPredicate(
        markPoints, [this](const IMapMarking::MarkPoint& m) { return typeChecks.count(m.type) > 0; });
    // The k-th mark of a pool takes its k-th marker, as hiding all and taking the first hidden
    // would, without switching kept markers off and on again.
    for (auto& [pool, used] : used_) used = 0;
    for (int32_t i = 0; i < count; ++i) {
        const auto& mark = markPoints[static_cast<size_t>(i)];
        auto it = mapping.find(mark.type);
        if (it == mapping.end() || !it->second.pool) continue;
        auto& pool = *it->second.pool;
        // The reference advances the pool's own counter. Entries whose object is gone are erased
        // at that position, so the next live marker moves into it.
        size_t& used = used_[&pool];
        while (used < pool.size() && !pool[used].Get()) pool.erase(pool.begin() + static_cast<ptrdiff_t>(used));
        engine::GameObject* marker = used < pool.size() ? pool[used].Get() : nullptr;
        if (!marker) {
            // The check comes after the pool lookup, so live markers of this template are still
            // reused; only new attempts are skipped.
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
        // Counted only once a marker is in hand, so a failed mark leaves no gap in the pool.
        ++used;
        if (!marker->ActiveSelf()) marker->SetActive(true);
        // A mark at y 2 with height 3 puts the marker at y 5, in its parent's local space.
        marker->GetTransform().SetLocalPosition(mark.position + glm::vec3(0, 1, 0) * it->second.height);
    }
    // Walks every pool, not just those used this frame, so a template whose marks have all gone
    // has its markers hidden too.
    for (auto& [address, pool] : pools) {
        const size_t used = used_[&pool];
        for (size_t k = used; k < pool.size(); ++k)
            if (engine::GameObject* go = pool[k].Get(); go && go->ActiveSelf()) go->SetActive(false);
    }
}
