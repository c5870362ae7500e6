#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Texture2D;
}  // namespace engine

// Picks a colour from a picture under the pointer: the marker follows the press or drag, the
// preview takes the sampled colour, and OnChangeColor reports it with the marker's place.
class PickColorFromImage : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IDragHandler {
    GT_TYPE(PickColorFromImage, engine::Component)
public:
    engine::Ref<engine::RectTransform> rectRootImage;
    engine::Ref<engine::RectTransform> pickerTransform;
    engine::Ref<engine::Image> pickerColorImage;
    engine::Ref<engine::Camera> cameraColor;
    std::string textureToPick;  // a PNG address, read on the first pick
    std::shared_ptr<engine::Texture2D> texture;
    engine::Color colorResult{0, 0, 0, 1};
    engine::Event<const engine::Color&, const glm::vec2&> OnChangeColor;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    // The pointer in the picture, each axis clamped to [0, 1].
    glm::vec2 CalculateNormalizePosition(const engine::PointerEventData& e, const engine::RectTransform& root) const;
    void SetColor(glm::vec2 normalised);
    // The picture's bilinear sample at texture coordinates in [0, 1]; opaque black without a
    // readable picture.
    engine::Color GetColorFromImage(glm::vec2 normalised) const;
    // Puts the marker at a place in the picture and picks there; a place wider or taller than
    // the picture gives opaque black and changes nothing.
    engine::Color StartColor(glm::vec2 position);

private:
    void Pick(const engine::PointerEventData& e);
};
