#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class AnimationPlayer;
class Animator;
class BoneOverride;
class RigBuilder;

// Joins the frame: after the updates, animators step their state machines, then players pose
// their bones, then bone overrides are written; after LateUpdate, enabled rig builders solve
// their constraints. Members run in the order they were enabled.
class AnimationSystem : public WorldSystem {
public:
    // The current world's system, added on first use; null without a world.
    static AnimationSystem* Current();
    static AnimationSystem& Install(World& world);

    void Add(AnimationPlayer* p);
    void Remove(AnimationPlayer* p);
    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(BoneOverride* o);
    void Remove(BoneOverride* o);
    void Add(RigBuilder* r);
    void Remove(RigBuilder* r);

    void OnAfterUpdate() override;
    void OnAfterLateUpdate() override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<AnimationPlayer>> players_;
    std::vector<Ref<BoneOverride>> overrides_;
    std::vector<Ref<RigBuilder>> rigs_;
};

}  // namespace engine
