#pragma once
#include <memory>
#include <string>
#include <unordered_set>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <glm/vec4.hpp>

namespace engine {
class Transform;
class Texture2D;
}  // namespace engine

// The placement rules the map mark views share, kept free of objects so they test as tables.
namespace map_mark_view {

// The reference's forward with its vertical part removed, normalised (zero when too short);
// world forward when there is no reference.
glm::vec3 FlatHeading(const engine::Transform* reference);
// The reference's forward normalised as it is (the canvas minimap keeps the pitch).
glm::vec3 Heading(const engine::Transform* reference);
// The horizontal offset from p to mark, turned into the frame that looks along f: x is to the
// right, y ahead.
glm::vec2 RotatedOffset(const glm::vec3& mark, const glm::vec3& p, const glm::vec3& f);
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

}  // namespace map_mark_view
