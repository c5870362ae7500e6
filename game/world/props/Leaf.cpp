/*
 * Shows a tree's leaf particles on Drop and switches them off again after lifeTime. For a tree
 * that is no longer alive, Drop only stops the particle systems and starts nothing new.
 */
#include "game/world/props/Leaf.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/props/DestructibleObject.h"

GT_DEFINE_TYPE(Leaf, "Leaf") {
    t.Field("leafParticle", &Leaf::leafParticle).Field("lifeTime", &Leaf::lifeTime);
}

void Leaf::Awake() {
    if (engine::ParticleSystem* p = leafParticle.Get()) p->GetGameObject().SetActive(false);
}

void Leaf::Drop(DestructibleObject* destructible) {
    engine::ParticleSystem* particles = leafParticle.Get();
    // A null destructible is treated like a living tree.
    if (destructible && !destructible->IsAlive()) {
        // Leaves already in the air finish falling.
        if (particles)
            for (engine::ParticleSystem* p : particles->GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
                p->Stop();
        return;
    }
    // A step cut short by hiding the tree counts as ended.
    if (shedding_.IsRunning()) return;
    if (particles) particles->GetGameObject().SetActive(true);
    // Later hits do not extend the time: after hits at 0 and 4 seconds, the default lifeTime still
    // ends the leaves at 10.
    shedding_ = StartRoutine(Shed());
}

engine::Routine Leaf::Shed() {
    co_await engine::WaitForSeconds(lifeTime);
    if (engine::ParticleSystem* p = leafParticle.Get()) p->GetGameObject().SetActive(false);
}
