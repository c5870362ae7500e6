#pragma once
#include <memory>
#include <string>
#include <unordered_set>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <glm/vec4.hpp>

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
class Texture2D;
}  // namespace engine

// The placement rules the map mark views share, kept free of objects so they test as tables.
namespace map_mark_view {

// The reference's forward with its vertical part removed, normalised (zero when too short);
// world forward when there is no reference.
glm::vec3 FlatHeading(const engine::Transform* reference);
// The horizontal offset from p to mark, turned into the frame that looks along f: x is to the
// right, y ahead.
glm::vec2 RotatedOffset(const glm::vec3& mark, const glm::vec3& p, const glm::vec3& f);
// The same with the turn worked out once a frame: InverseLook(f) of the heading.
glm::quat InverseLook(const glm::vec3& f);
glm::vec2 RotatedOffset(const glm::vec3& mark, const glm::vec3& p, const glm::quat& inverseLook);
// False when the icon is dropped: beyond the radius without showOnBorder. On the border it is
// pulled onto the circle.
bool ClampToCircle(glm::vec2& position, float radius, bool showOnBorder);
// Yaw of the rotation that looks along f, in degrees [0, 360).
float YawDegrees(const glm::vec3& f);
// A viewport point (z the depth) to a spot on the margin rectangle; behind the camera it is
// mirrored and pushed to the edge.
glm::vec2 HudPlacement(const glm::vec3& viewport, float margin);
// Icon size by horizontal distance: sizes.y at or inside near, sizes.x at or beyond far.
float HudIconSize(const glm::vec3& reference, const glm::vec3& mark, glm::vec2 sizes, glm::vec2 distances);

// The texture and pixel rect of a UI sprite asset by address (views load them once, at Init);
// a miss logs a line naming who asked and gives false, so the icon draws blank. The UI and
// world sprites share a name in engine::, so their users each see only one of them.
bool LoadIconPixels(const std::string& address, const std::string& who, std::shared_ptr<engine::Texture2D>& texture,
                    glm::vec4& rect);

// The image pools of the canvas minimap and the HUD. The k-th shown icon takes the k-th pooled
// image (a copy of templ under parent when the pool runs out), as hiding all and taking the first
// hidden would, without switching kept icons off and on; rects caches each one's RectTransform.
engine::Image* TakePooledImage(std::vector<engine::Ref<engine::Image>>& pool, std::vector<engine::RectTransform*>& rects,
                               size_t& used, const engine::Image& templ, engine::Transform& parent,
                               engine::RectTransform*& rect);
// Hides the pooled images from index `from` on.
void HidePooledImages(std::vector<engine::Ref<engine::Image>>& pool, size_t from);

}  // namespace map_mark_view
