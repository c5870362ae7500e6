#pragma once
#include <cstdint>

#include "engine/cinema/CameraState.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

// A camera the brain may pick: an integer priority (with the component's enabled flag), follow
// and look-at targets and a lens. Each frame it is live it works out a pose, writes it to its own
// transform and hands it to the brain. A missing target leaves the pose where it was.
class VirtualCameraBase : public Component {
    GT_TYPE(VirtualCameraBase, Component)
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    LensSettings lens;
    // Clear settings for the rendered camera, applied only when overrideClear is set.
    bool overrideClear = false;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

    // The pose and lens of the last update.
    const CameraState& State() const { return state_; }
    // Works out this frame's state; runs at most once a frame, however many brains ask.
    void UpdateState(float deltaTime);
    // The next update places the camera at once, without damping (a camera coming live after a
    // while off).
    void ResetDamping() { valid_ = false; }
    // Wins ties with the cameras of the same priority, as if just enabled.
    void Prioritize();
    uint64_t ActivationStamp() const { return stamp_; }
    // Updated in the previous or the current frame.
    bool UpdatedRecently() const;
    // The live or outgoing camera of some brain.
    bool IsLive() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Fills position and rotation, starting from the camera's own pose. snap: no damping.
    virtual void ComputePose(float deltaTime, bool snap, glm::vec3& position, glm::quat& rotation) = 0;

private:
    CameraState state_;
    uint64_t stamp_ = 0;
    int64_t updatedFrame_ = -2;
    bool valid_ = false;
};

}  // namespace engine
