#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/render_tools/IMapMarking.h"

namespace engine {
class Camera;
class GameObject;
class RawImage;
class RenderTexture;
class Transform;
}  // namespace engine

class MapMarkingConfiguration;
// The world sprite of one icon. Kept opaque here: the world and UI sprites share a name in
// engine::, and this header must not make that name ambiguous for the UI headers after it.
struct MinimapIcon;

// The round minimap seen by its own camera: icons are sprites under rootPool, the map picture
// hangs under mapAnchor, and the camera (disabled, drawn by hand once a frame) renders both into
// a 256 x 256 texture a raw image shows.
class MapMarkingMinimapv2 : public engine::Component {
    GT_TYPE(MapMarkingMinimapv2, engine::Component)
public:
    struct Element {
        std::shared_ptr<MinimapIcon> icon;
        bool showOnBorder = false;
    };
    static constexpr int kTextureSize = 256;
    static constexpr int kTextureSamples = 2;

    std::unordered_map<int32_t, Element> mapping;
    std::vector<IMapMarking::MarkPoint> markPoints;
    engine::Ref<IMapMarking> mapMarking;
    std::unordered_set<int32_t> typeChecks;
    float circleRadius = 60;
    std::deque<engine::Ref<engine::GameObject>> poolQueue;
    engine::TemplateRef templateSprite;
    engine::Ref<engine::Transform> rootPool;
    engine::Ref<engine::Transform> mapAnchor;
    engine::Ref<engine::Transform> mapRoot;
    engine::Ref<engine::Transform> referenceTransform;
    engine::Ref<engine::Camera> minimapCamera;
    engine::Ref<engine::RawImage> targetMinimapImage;
    std::shared_ptr<engine::RenderTexture> renderTexture;

    void Init(IMapMarking* registry, const MapMarkingConfiguration& conf);
    // Manual renders of the minimap camera since Init.
    int RenderCount() const { return renders_; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool idle_ = true;
    bool templateFailed_ = false;
    int renders_ = 0;
};
