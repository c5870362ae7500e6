/*
 * Plays and stops a pooled effect made of several particle systems and a sound. Initialize gathers
 * the systems once, and Play and Stop then go through that list, so Initialize has to run first.
 */
#include "game/minigames/shooting_range/HeadshotVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

GT_DEFINE_TYPE(HeadshotVisual, "HeadshotVisual") {}

void HeadshotVisual::Initialize() {
    particles.clear();
    // The pool initialises its copies switched off: take every system not switched off itself.
    for (engine::ParticleSystem* p : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        bool on = true;
        // Checks each object's own switch from the system up to the root, leaving the root out.
        // The root may be off at this point, and a check of the whole hierarchy would then reject
        // every system.
        for (const engine::Transform* t = &p->GetTransform(); t && t != &GetTransform(); t = t->GetParent())
            on = on && t->GetGameObject().ActiveSelf();
        if (on) particles.emplace_back(p);
    }
    FetchSoundManager();
}

void HeadshotVisual::Play(const glm::vec3& position, float) {
    GT_CLOG_DEBUG("");
    GetTransform().SetPosition(position);
    for (auto& p : particles)
        if (engine::ParticleSystem* system = p.Get()) system->Play();
    PlayKeyedSound(1, 20);
}

void HeadshotVisual::Stop() {
    for (auto& p : particles)
        if (engine::ParticleSystem* system = p.Get()) system->Stop();
    FetchSoundManager();
    ReleaseAudio();
}

bool HeadshotVisual::IsActive() const {
    return GetGameObject().ActiveInHierarchy();
}
