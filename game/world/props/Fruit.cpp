/*
 * Holds a fruit still and without collision until Drop hands it to physics. After its lifetime it
 * tells its listeners and destroys its own object.
 */
#include "game/world/props/Fruit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

GT_DEFINE_TYPE(Fruit, "Fruit") {
    t.Field("lifeTime", &Fruit::lifeTime);
}

void Fruit::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    col = GetComponent<engine::Collider>();
    if (engine::Rigidbody* body = rb.Get()) body->SetKinematic(true);
    if (engine::Collider* c = col.Get()) c->SetEnabled(false);
}

void Fruit::Drop(DestructibleObject*) {
    if (engine::Rigidbody* body = rb.Get()) body->SetKinematic(false);
    if (engine::Collider* c = col.Get()) c->SetEnabled(true);
    StartRoutine(FallAndGo());
}

engine::Routine Fruit::FallAndGo() {
    co_await engine::WaitForSeconds(lifeTime);
    // Raised before the destroy call, because the event is a member of the object being removed.
    onDestroy_.Raise();
    engine::World::Destroy(&GetGameObject());
}
