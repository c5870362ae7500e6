#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
}  // namespace engine

// Every registered camera draws into one off-screen texture whose shorter side is a fixed
// number of pixels; the output camera on this object shows it over the whole screen.
class CustomRenderingFixedSize : public engine::Component {
    GT_TYPE(CustomRenderingFixedSize, engine::Component)
public:
    std::shared_ptr<engine::Material> mat;
    int defaultMinSize = 720;
    std::vector<engine::Ref<engine::Camera>> presetCameras;

    void AddCustomCamera(engine::Camera* cam);
    void RemoveCustomCamera(engine::Camera* cam);
    // Applied after the frame's updates; the last value of a frame wins.
    void SetTargetMinSize(int minSize);
    void InternalSetMinSize(int minSize);

    // Landscape keeps the height at minSize, portrait and square the width.
    static void TextureSize(int minSize, int displayWidth, int displayHeight, int& width, int& height);

    engine::Camera* OutputCamera() const { return cam.Get(); }
    const std::shared_ptr<engine::RenderTexture>& TargetTexture() const { return targetRenderTexture; }
    int CurrentMinSize() const { return currentMinSize; }
    bool HasCamera(const engine::Camera* camera) const;
    size_t CameraCount() const { return cameraSet.size(); }
    int RebuildCount() const { return rebuilds_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BlitAfterRender();

    engine::Ref<engine::Camera> cam;
    int currentMinSize = 0;
    int targetMinSize = 0;
    std::shared_ptr<engine::RenderTexture> targetRenderTexture;
    std::vector<engine::Ref<engine::Camera>> cameraSet;  // a set, in registration order
    int rebuilds_ = 0;
};
