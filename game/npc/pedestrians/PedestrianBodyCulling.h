#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class ActiveRagdoll;
class AnimationPlayer;
class RigBuilder;
class RigConstraint;
class GameObject;
class MannequinRenderer;
}
class ImplCullableObject;

// What NPCCulling leaves on for a culled pedestrian (out of view, or beyond the last band): its
// mannequin parts and the bodies that only follow its bones (hit boxes, the kinematic ragdoll).
// A crowd behind the camera or far away then costs neither drawing nor physics. Past the near
// band the pose freezes too: the animation settles for a few frames and stops, and the hit
// boxes stay where that pose left them.
class PedestrianBodyCulling : public engine::Component {
    GT_TYPE(PedestrianBodyCulling, engine::Component)
public:
    engine::Ref<ImplCullableObject> cullable;
    std::vector<engine::Ref<engine::MannequinRenderer>> renderers;
    std::vector<engine::Ref<engine::GameObject>> boneFollowers;
    // Components that keep those bodies on the bones: on in the near band only.
    std::vector<engine::Ref<engine::Component>> boneFollowerComponents;
    engine::Ref<engine::ActiveRagdoll> ragdoll;
    // Frozen past the near band, with its Animator.
    engine::Ref<engine::AnimationPlayer> animationPlayer;
    // Frames a newly far pedestrian keeps animating, so a fresh one shows its idle, not a bind pose.
    int settleFrames = 3;

    void OnLODChanged(int band);
    int Band() const { return band_; }
    bool PoseFrozen() const { return frozen_; }

protected:
    void Awake() override;
    // A reused agent shows its last band again, whatever dressing it switched on meanwhile.
    void OnEnable() override;
    void Update() override;

private:
    void SetAnimation(bool on);
    // The rig builder walks the whole model for its constraints every frame; a standing
    // pedestrian's are all at weight 0, so it only runs while one of them counts.
    void GateRig();

    int band_ = -1;
    int freezeIn_ = 0;
    bool frozen_ = false;
    engine::Ref<engine::RigBuilder> rig_;
    std::vector<engine::Ref<engine::RigConstraint>> constraints_;
};
