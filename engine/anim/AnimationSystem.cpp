/*
 * Keeps one list per kind of animation component and runs the lists at two points of the frame.
 * The order in OnAfterUpdate matters: state machines choose states and speeds before the players
 * pose from them, and overrides come last because posing would overwrite them.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneOverride.h"
#include "engine/anim/RigBuilder.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
template <class T>
void AddTo(std::vector<Ref<T>>& list, T* item) {
    // An item already listed keeps its place, so adding it again does not make it run twice a
    // frame.
    for (const auto& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    // Also sweeps out references whose object is gone.
    std::erase_if(list, [&](const Ref<T>& r) { return r.Get() == item || !r; });
}
// Members may enable or disable others while running: walk a copy.
template <class T, class F>
void Each(const std::vector<Ref<T>>& list, F&& fn) {
    const std::vector<Ref<T>> copy = list;
    // Each member is checked just before its call, so one disabled by an earlier member is
    // skipped, while one added during the walk waits for the next walk of this list.
    for (const auto& r : copy)
        if (T* t = r.Get(); t && t->IsActiveAndEnabled()) fn(*t);
}
}  // namespace

AnimationSystem* AnimationSystem::Current() {
    World* w = World::Current();
    return w ? &Install(*w) : nullptr;
}

AnimationSystem& AnimationSystem::Install(World& world) {
    // Repeated calls return the same system instead of adding a second.
    if (auto* s = world.GetSystem<AnimationSystem>()) return *s;
    return *world.AddSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::Add(AnimationPlayer* p) {
    AddTo(players_, p);
}
void AnimationSystem::Remove(AnimationPlayer* p) {
    RemoveFrom(players_, p);
}
void AnimationSystem::Add(Animator* a) {
    AddTo(animators_, a);
}
void AnimationSystem::Remove(Animator* a) {
    RemoveFrom(animators_, a);
}
void AnimationSystem::Add(BoneOverride* o) {
    AddTo(overrides_, o);
}
void AnimationSystem::Remove(BoneOverride* o) {
    RemoveFrom(overrides_, o);
}
void AnimationSystem::Add(RigBuilder* r) {
    AddTo(rigs_, r);
}
void AnimationSystem::Remove(RigBuilder* r) {
    RemoveFrom(rigs_, r);
}

void AnimationSystem::OnAfterUpdate() {
    const float dt = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    Each(animators_, [&](Animator& a) { a.UpdateStateMachine(dt); });
    Each(players_, [&](AnimationPlayer& p) { p.Evaluate(p.unscaledTime ? unscaled : dt); });
    Each(overrides_, [&](BoneOverride& o) { o.Apply(); });
}

void AnimationSystem::OnAfterLateUpdate() {
    Each(rigs_, [&](RigBuilder& r) { r.Evaluate(); });
}

}  // namespace engine
