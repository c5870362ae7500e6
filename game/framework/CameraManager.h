#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The rig's types stay out of this header: it is included next to engine/physics, whose types
// clash with engine/render's.
namespace engine {
class Camera;
class CameraBrain;
class FreeLookCamera;
class VehicleFollowCamera;
struct BlendDefinition;
}  // namespace engine

// The values of the rendered camera's clear flags.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A ray from the main camera.
struct CameraRay {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
};
struct SettingPreset;
class SettingManager;

// The gameplay scene's owner of the player's view: the main camera, the orbit third-person camera,
// the brain between them and the vehicle follow camera on the main camera's object.
class CameraManager : public engine::Component {
    GT_TYPE(CameraManager, engine::Component)
public:
    static CameraManager* Instance();

    engine::Ref<engine::FreeLookCamera> TPScamera;
    engine::Ref<engine::Camera> targetCamera;
    // Taken from the main camera's object at start.
    engine::Ref<engine::VehicleFollowCamera> vehicleCameraController;
    engine::Ref<engine::CameraBrain> brain;

    // The last orbit pose and clear settings asked for, kept also without a rig.
    float tpsAxisX = 0;
    float tpsAxisY = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    engine::Color backgroundColor{0, 0, 0, 1};

    engine::Camera* mainCam() const { return targetCamera.Get(); }
    engine::Transform* AimTarget() const { return _aimTarget.Get(); }
    engine::CameraBrain* Brain() const { return brain.Get(); }
    bool isInit() const { return isInit_; }
    engine::Transform* OriginalFollow() const { return _originalFollow.Get(); }
    engine::Transform* OriginalLookAt() const { return _originalLookAt.Get(); }

    // From the main camera through the centre of its viewport; computed on each read.
    CameraRay ForwardRay() const;

    // This frame's input of the orbit camera's horizontal and vertical axes.
    void SetMouseLook(float mouseX, float mouseY);
    void SetTPSCamera(engine::Transform* lookat, engine::Transform* follow);
    // A null LookAt keeps the previous look-at target.
    void SetThirdPersonTarget(engine::Transform* Follow, engine::Transform* LookAt);
    void ResetTPS();
    // A fixed pose: horizontal axis in degrees, vertical axis 0..1.
    void CustomSetPosCamTPS(float x, float y);
    void EnableTPSCamera(bool enable);
    // Null switches the vehicle camera off and keeps its previous target.
    void SetVehicleTarget(engine::Transform* vehicle);
    void DisableVehicleCamera();
    // The brain's default blend, used for the next change of virtual camera.
    void SetBlendMode(const engine::BlendDefinition& blend);
    // Always resets the background to opaque black.
    void SetCameraClearFlag(CameraClearFlags flags);
    // The orbit camera's far clip by the distance-view table; other values change nothing.
    void SetDistanceView(int distanceViewType);
    // 0: 200, 1: 450, 2: 600; false for any other value.
    static bool FarClipForDistanceView(int distanceViewType, float& farClip);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSettingChanged(SettingPreset preset);

    engine::Ref<engine::Transform> _aimTarget;
    engine::Ref<engine::Transform> _originalFollow;
    engine::Ref<engine::Transform> _originalLookAt;
    engine::Ref<SettingManager> settings_;
    bool isInit_ = false;
};
