#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/render_tools/IMapMarking.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine

class MapMarkingConfiguration;

// The round minimap drawn straight on a canvas: icons are interface images under iconRoot, the
// map picture hangs under mapAnchor, and mapRoot turns with the reference's heading.
class MapMarkingMinimap : public engine::Component {
    GT_TYPE(MapMarkingMinimap, engine::Component)
public:
    struct Element {
        std::shared_ptr<engine::Sprite> icon;
        bool showOnBorder = false;
    };

    std::unordered_map<int32_t, Element> mapping;
    std::vector<IMapMarking::MarkPoint> markPoints;
    engine::Ref<IMapMarking> mapMarking;
    std::unordered_set<int32_t> typeChecks;
    engine::Ref<engine::RectTransform> rootCanvas;
    engine::Ref<engine::Canvas> rootCanvasRender;
    engine::Ref<engine::Transform> iconRoot;
    engine::Ref<engine::Image> templateImage;
    engine::Ref<engine::Transform> mapRoot;
    engine::Ref<engine::Transform> mapAnchor;
    std::vector<engine::Ref<engine::Image>> imagePool;
    engine::Ref<engine::Transform> referenceTransform;
    float zoomAmount = 1;
    float circleRadius = 128;

    void Init(IMapMarking* registry, const MapMarkingConfiguration& conf);

protected:
    void LateUpdate() override;

private:
    bool idle_ = true;
    // Each pooled image's rect, by pool index, and how many images this frame has taken.
    std::vector<engine::RectTransform*> rects_;
    size_t used_ = 0;
};
