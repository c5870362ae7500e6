/*
 * Declares the view that shows marks as objects in the world: Init fills the type lookup and sizes
 * the read buffer, and LateUpdate matches pooled markers to the marks it reads.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/render_tools/IMapMarking.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class MapMarkingConfiguration;

// A marker object from each row's template hung above every mark of that type.
class MapMarking3D : public engine::Component {
    GT_TYPE(MapMarking3D, engine::Component)
public:
    struct Element {
        float height = 0;
        engine::TemplateRef templ;
    };

    float showDistance = 45;
    engine::Ref<engine::Transform> rootMark;
    // By template address.
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> pools;
    std::unordered_map<int32_t, Element> mapping;
    engine::Ref<IMapMarking> mapMarking;
    // Its length is the most marks one frame can show.
    std::vector<IMapMarking::MarkPoint> markPoints;
    std::unordered_set<int32_t> typeChecks;

    void Init(IMapMarking* registry, const MapMarkingConfiguration& conf);

protected:
    void LateUpdate() override;

private:
    // True until an Init completes; LateUpdate returns early while it is set.
    bool idle_ = true;
    // Addresses that gave no marker, kept so each is tried and logged once.
    std::unordered_set<std::string> failedTemplates_;
};
