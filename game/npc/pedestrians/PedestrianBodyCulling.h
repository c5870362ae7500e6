#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class ActiveRagdoll;
class GameObject;
class MannequinRenderer;
}
class ImplCullableObject;

// What NPCCulling leaves on for a culled pedestrian (out of view, or beyond the last band): its
// mannequin parts and the bodies that only follow its bones (hit boxes, the kinematic ragdoll).
// A crowd behind the camera or far away then costs neither drawing nor physics.
class PedestrianBodyCulling : public engine::Component {
    GT_TYPE(PedestrianBodyCulling, engine::Component)
public:
    engine::Ref<ImplCullableObject> cullable;
    std::vector<engine::Ref<engine::MannequinRenderer>> renderers;
    std::vector<engine::Ref<engine::GameObject>> boneFollowers;
    // Components that keep those bodies on the bones.
    std::vector<engine::Ref<engine::Component>> boneFollowerComponents;
    engine::Ref<engine::ActiveRagdoll> ragdoll;

    void OnLODChanged(int band);
    int Band() const { return band_; }

protected:
    void Awake() override;
    // A reused agent shows its last band again, whatever dressing it switched on meanwhile.
    void OnEnable() override;

private:
    int band_ = -1;
};
