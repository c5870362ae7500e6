#pragma once
#include "engine/cinema/BlendDefinition.h"
#include "engine/cinema/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class VirtualCameraBase;

// Sits next to a Camera (the main camera) and drives it from the virtual cameras: the live one is
// the enabled virtual camera of highest priority, the most recently enabled winning a tie. A
// change of live camera blends with the default blend (or cuts). Each frame after LateUpdate the
// brain writes the camera's pose, lens and, when the live camera carries them, clear settings.
// Without a Camera beside it, or with no virtual camera enabled, it leaves the camera alone.
class CameraBrain : public Component {
    GT_TYPE(CameraBrain, Component)
public:
    BlendDefinition defaultBlend;
    // Blends run on real time when set (they go on while the game is paused).
    bool ignoreTimeScale = false;

    // (incoming, outgoing) when the live camera changes; outgoing is null on the first.
    Event<VirtualCameraBase*, VirtualCameraBase*> CameraActivated;
    // When a change of live camera is a cut rather than a blend.
    Event<CameraBrain*> CameraCut;

    VirtualCameraBase* ActiveVirtualCamera() const { return active_.Get(); }
    bool IsBlending() const { return blending_; }
    // The live camera or the one being blended from.
    bool IsLive(const VirtualCameraBase* cam) const;

    struct BlendInfo {
        VirtualCameraBase* from = nullptr;  // null when blending from a frozen pose
        VirtualCameraBase* to = nullptr;
        float elapsed = 0;
        float duration = 0;
        float weight = 0;  // of the incoming camera
    };
    // The blend in progress; false when none.
    bool ActiveBlend(BlendInfo& out) const;

    // For the next change of live camera; a blend already running keeps its own.
    void SetDefaultBlend(const BlendDefinition& blend) { defaultBlend = blend; }
    const BlendDefinition& DefaultBlend() const { return defaultBlend; }

    // What the brain wrote last.
    const CameraState& CurrentState() const { return state_; }

    // Run by the cinema system once a frame. overridden: something else (a vehicle follow camera)
    // drives this camera now, so the brain holds off and blends back in afterwards.
    void Tick(float deltaTime, bool overridden);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(Camera& cam) const;

    Ref<VirtualCameraBase> active_;
    Ref<VirtualCameraBase> blendFrom_;
    CameraState fromState_;
    CameraState state_;
    BlendDefinition blend_;
    float elapsed_ = 0;
    float duration_ = 0;
    bool blending_ = false;
    bool hasState_ = false;
    bool overridden_ = false;
};

}  // namespace engine
