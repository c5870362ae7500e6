#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/render_tools/IMapMarking.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine

class MapMarkingConfiguration;

// Icons over the marked points on the screen, kept inside a margin of the view; a point off
// screen or behind the camera sits on the margin's edge.
class MapMarkingHUD : public engine::Component {
    GT_TYPE(MapMarkingHUD, engine::Component)
public:
    struct Element {
        std::shared_ptr<engine::Sprite> sprite;
        bool showOffScreen = false;
        bool scaleWithDistance = false;
        glm::vec2 scale{0};
        glm::vec2 distance{0};
    };

    engine::Ref<engine::RectTransform> rootCanvas;
    engine::Ref<engine::RectTransform> rootHUDIcon;
    engine::Ref<engine::Image> templateHUDElement;
    engine::Ref<engine::Transform> referencePoint;
    engine::Ref<engine::Camera> referenceCamera;
    float viewRectDist = 0.05f;
    engine::Ref<IMapMarking> mapMarking;
    std::unordered_map<int32_t, Element> mapping;
    std::unordered_set<int32_t> typeChecks;
    std::vector<engine::Ref<engine::Image>> pool;
    std::vector<IMapMarking::MarkPoint> markPoints;

    void Init(IMapMarking* registry, const MapMarkingConfiguration& conf);

protected:
    void LateUpdate() override;

private:
    engine::Image* TakeImage();
    bool idle_ = true;
    bool loggedNoCamera_ = false;
};
