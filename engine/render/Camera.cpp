/*
 * Tracks the enabled cameras and converts points between world, viewport and screen space. The
 * enable and disable hooks maintain one shared list, from which Main picks and caches a tagged
 * camera and AllCameras builds its sorted copy. World points pass through the view and projection
 * matrices to viewport space, then through the rect to target pixels. The way back uses the
 * camera's fields and transform axes, while rays go through the override matrix when one is set.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {

GT_DEFINE_TYPE(Camera, "Camera") {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("depth", &Camera::depth);
    t.Field("rect", &Camera::rect);
}

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> list;
    return list;
}
Ref<Camera>& MainCache() {
    static Ref<Camera> main;
    return main;
}
void TargetSize(const Camera& c, int& w, int& h) {
    if (c.targetTexture) {
        w = c.targetTexture->Width();
        h = c.targetTexture->Height();
    } else {
        RenderSystem::ScreenTargetSize(w, h);
    }
}
}  // namespace

void Camera::OnEnable() {
    // The search keeps a camera from being listed twice, which would make AllCameras return it
    // twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
    if (MainCache().Get() == this) MainCache().Reset();
}

void Camera::OnDestroy() {
    // The list holds raw pointers, so a destroyed camera must leave it. Running this after an
    // earlier disable is harmless, since there is nothing left to erase.
    OnDisable();
}

Camera* Camera::Main() {
    // A cache hit needs only an active, enabled camera; the tag is compared when the cache is
    // filled.
    if (Camera* c = MainCache().Get(); c && c->IsActiveAndEnabled()) return c;
    MainCache().Reset();
    for (Camera* c : Enabled()) {
        if (c->IsActiveAndEnabled() && c->GetGameObject().CompareTag("MainCamera")) {
            MainCache() = Ref<Camera>(c);
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // The stable sort leaves cameras of equal depth in the order they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::PixelWidth() const {
    int w, h;
    TargetSize(*this, w, h);
    // The rect's z is a width fraction: 0.5 of a 1920 pixel target gives 960. The minimum of 1
    // keeps Aspect and ScreenToViewportPoint from dividing by zero.
    return std::max(1, static_cast<int>(std::lround(rect.z * w)));
}

int Camera::PixelHeight() const {
    int w, h;
    TargetSize(*this, w, h);
    return std::max(1, static_cast<int>(std::lround(rect.w * h)));
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    glm::vec3 p = t.GetPosition();
    // The left-handed view looks along +z, so a point ahead of the camera has a positive view z.
    return glm::lookAtLH(p, p + t.Forward(), t.Up());
}

glm::mat4 Camera::Orthographic(float left, float right, float bottom, float top, float near, float far) {
    // Clip depth runs from -1 at the near plane to 1 at the far plane; ViewportPointToRay
    // unprojects those same two values.
    return glm::orthoLH_NO(left, right, bottom, top, near, far);
}

glm::mat4 Camera::Perspective(float fovDegrees, float aspect, float near, float far) {
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fovDegrees, 1e-3f, 179.0f)), aspect, near, far);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (hasProjectionOverride_) return projectionOverride_;
    const float aspect = Aspect();
    // Keeps near positive and far beyond it, so the matrix does not divide by zero: near 0.3 with
    // far 0.1 gives a far of 0.301.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic)
        return Orthographic(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                            orthographicSize, n, f);
    return Perspective(fieldOfView, aspect, n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    return WorldToViewportPoint(WorldToCameraMatrix(), ProjectionMatrix(), world);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::mat4& worldToCamera, const glm::mat4& projection,
                                       const glm::vec3& world) {
    glm::vec4 view = worldToCamera * glm::vec4(world, 1);
    glm::vec4 clip = projection * view;
    // Behind a perspective camera the divide would mirror the point; keep the sign of w.
    float w = std::fabs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    // Returns the view distance as z, not the clip depth, because ViewportToWorldPoint expects a
    // distance.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    glm::vec3 local;
    if (orthographic) {
        local = {nx * orthographicSize * Aspect(), ny * orthographicSize, v.z};
    } else {
        // Half the view height at distance 1. At 60 degrees it is about 0.577, so the top edge at
        // distance 10 lies 5.77 above the axis.
        float t = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
        local = {nx * v.z * t * Aspect(), ny * v.z * t, v.z};
    }
    const Transform& tr = GetTransform();
    return tr.GetPosition() + tr.Right() * local.x + tr.Up() * local.y + tr.Forward() * local.z;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    int w, h;
    TargetSize(*this, w, h);
    // With x and width both 0.5 on a 1920 pixel target, viewport x 0.5 lands at 960 + 480 = 1440;
    // ScreenToViewportPoint reverses this.
    return {rect.x * w + v.x * PixelWidth(), rect.y * h + v.y * PixelHeight(), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    int w, h;
    TargetSize(*this, w, h);
    return {(s.x - rect.x * w) / PixelWidth(), (s.y - rect.y * h) / PixelHeight(), s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
    if (hasProjectionOverride_) {
        // Through the explicit matrix, so picking matches what a blended projection shows.
        const glm::mat4 inv = glm::inverse(projectionOverride_ * WorldToCameraMatrix());
        // Dividing by w undoes the perspective; a w near zero is replaced by 1 to avoid blowing up
        // the point.
        auto unproject = [&](float z) {
            const glm::vec4 p = inv * glm::vec4(v.x * 2 - 1, v.y * 2 - 1, z, 1);
            return glm::vec3(p) / (std::abs(p.w) > 1e-12f ? p.w : 1.0f);
        };
        const glm::vec3 a = unproject(-1), b = unproject(1);
        glm::vec3 d = math::Normalize(b - a);
        if (d == glm::vec3(0)) d = GetTransform().Forward();
        return {a, d};
    }
    // The same viewport point at two depths gives the direction. Orthographic rays come out
    // parallel to the camera's forward, while perspective rays spread from its position.
    glm::vec3 a = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    glm::vec3 b = ViewportToWorldPoint({v.x, v.y, farClipPlane});
    glm::vec3 d = math::Normalize(b - a);
    if (d == glm::vec3(0)) d = GetTransform().Forward();
    return {a, d};
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

void Camera::Render() {
    // Without a current RenderSystem nothing is drawn.
    if (RenderSystem* rs = RenderSystem::Current()) rs->RenderCamera(*this);
}

}  // namespace engine
