#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Geometry.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the scene. Enabled cameras draw every frame in depth order (lowest first) into their
// target texture, or the screen when they have none. Viewport points run 0..1 from the bottom left
// of the camera's rect; screen points are pixels of its target; z is the distance along the view.
class Camera : public Component {
    GT_TYPE(Camera, Component)
public:
    float fieldOfView = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0;
    glm::vec4 rect{0, 0, 1, 1};  // normalized viewport: x, y, width, height
    std::shared_ptr<RenderTexture> targetTexture;
    // Per layer; 0 uses the far plane.
    std::array<float, 32> layerCullDistances{};
    // Raised once this camera has drawn in a frame, before the next camera and the UI.
    Event<> OnPostRender;

    // The first enabled camera tagged "MainCamera"; looked up again once that one is gone.
    static Camera* Main();
    // Enabled cameras, in depth order.
    static std::vector<Camera*> AllCameras();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    glm::mat4 WorldToCameraMatrix() const;
    // The explicit matrix while one is set, else built from the fields.
    glm::mat4 ProjectionMatrix() const;
    // Overrides the projection built from the fields until reset (projection blends).
    void SetProjectionMatrix(const glm::mat4& m) { projectionOverride_ = m; hasProjectionOverride_ = true; }
    void ResetProjectionMatrix() { hasProjectionOverride_ = false; }
    bool HasProjectionOverride() const { return hasProjectionOverride_; }
    // The projections the fields build, in the engine's clip convention.
    static glm::mat4 Orthographic(float left, float right, float bottom, float top, float near, float far);
    static glm::mat4 Perspective(float fovDegrees, float aspect, float near, float far);

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The same with the matrices taken once, for many points in a frame.
    static glm::vec3 WorldToViewportPoint(const glm::mat4& worldToCamera, const glm::mat4& projection,
                                          const glm::vec3& world);
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const;

    // Draws this camera now, enabled or not (a disabled camera only draws this way).
    void Render();

protected:
    glm::mat4 projectionOverride_{1};
    bool hasProjectionOverride_ = false;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
