/*
 * Keeps the list of root tweens and advances them at three points: fixed steps, after update and
 * after late update. Each entry point calls Run with its update type, and Run advances just the
 * tweens of that type, by scaled or unscaled time as the tween asks. Ended tweens and those handed
 * to a sequence leave the list in a sweep at the end of a run.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

TweenSystem::~TweenSystem() {
    // The cores are shared, so one still held elsewhere outlives the system; clearing its flags
    // marks it as ended.
    for (auto& t : tweens_) {
        t->active = false;
        t->playing = false;
    }
}

TweenSystem* TweenSystem::Current() {
    World* w = World::Current();
    return w ? InstallTweens(*w) : nullptr;
}

TweenSystem* InstallTweens(World& world) {
    if (auto* s = world.GetSystem<TweenSystem>()) return s;
    return world.AddSystem(std::make_unique<TweenSystem>());
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> core) {
    core->registered = true;
    tweens_.push_back(std::move(core));
}

void TweenSystem::Remove(const detail::TweenCore* core) {
    // Only flagged here: the sweep after a run erases it, so removing during a run is safe.
    for (auto& t : tweens_)
        if (t.get() == core) t->nested = true;
}

void TweenSystem::OnFixedStep(float dt) {
    Run(UpdateType::Fixed, dt, dt);
}
void TweenSystem::OnAfterUpdate() {
    Run(UpdateType::Normal, Time::DeltaTime(), Time::UnscaledDeltaTime());
}
void TweenSystem::OnAfterLateUpdate() {
    Run(UpdateType::Late, Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenSystem::Run(UpdateType type, float scaledDelta, float unscaledDelta) {
    const int64_t frame = Time::FrameCount();
    // Callbacks may add tweens (they wait for the next frame) or kill any (swept below).
    const size_t n = tweens_.size();
    bool sweep = false;
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        // This copy keeps the core alive and reachable while its callbacks run, even if one of
        // them adds a tween and the vector reallocates.
        std::shared_ptr<detail::TweenCore> t = tweens_[i];
        if (!t->active || t->nested) {
            sweep = true;
            continue;
        }
        if (t->updateType != type || t->createdFrame == frame) continue;
        // Checked before Advance, because the setters write through a raw pointer to the target.
        if (t->TargetDead()) {
            t->active = false;
            sweep = true;
            continue;
        }
        t->Advance(t->ignoreTimeScale ? unscaledDelta : scaledDelta);
        if (!t->active) sweep = true;
    }
    if (sweep) {
        std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) {
            if (t->active && !t->nested) return false;
            t->registered = false;
            return true;
        });
    }
}

}  // namespace engine
