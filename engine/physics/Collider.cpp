/*
 * Ties a collision shape component to the physics world. Enabling registers it and disabling
 * unregisters it; in between, setters store the new value and mark the shape dirty, which reaches
 * the world only while the collider is registered. World bounds come from the subclass's LocalBox
 * through the object's transform, and the closest-point queries here build on those bounds.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GT_DEFINE_TYPE(Collider, "Collider") {
    detail::Property(t, "isTrigger", &Collider::IsTrigger, &Collider::SetTrigger);
    t.Custom(
        "material",
        [](Collider& c, const Value& v, ReadContext& ctx) {
            std::string s;
            if (!FieldCodec<std::string>::Read(v, s, ctx)) return false;
            c.SetMaterial(std::move(s));
            return true;
        },
        [](const Collider& c, WriteContext& ctx) {
            return FieldCodec<std::string>::Write(c.GetMaterial(), ctx);
        });
    detail::Property(t, "center", &Collider::GetCenter, &Collider::SetCenter);
}

Collider::Collider() = default;

// A body still owned here is taken out of the world before the members are destroyed, because
// Bullet refers to its collision objects by raw pointer.
Collider::~Collider() {
    if (own_)
        if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Impl().RemoveBody(own_);
}

void Collider::OnEnable() {
    if (PhysicsWorld* pw = PhysicsWorld::Get()) pw->Impl().Register(*this);
}

void Collider::OnDisable() {
    if (!registered_) return;
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Impl().Unregister(*this);
}

// An unregistered collider has nothing to rebuild: its fields keep the change until OnEnable
// registers it.
void Collider::MarkShapeDirty() {
    if (!registered_) return;
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Impl().MarkDirty(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkShapeDirty();
}

void Collider::SetMaterial(std::string name) {
    material_ = std::move(name);
    MarkShapeDirty();
}

void Collider::SetCenter(const glm::vec3& c) {
    center_ = c;
    MarkShapeDirty();
}

// The cached link wins; otherwise the search climbs from the collider's own object to the root. A
// disabled Rigidbody is passed over, so an active one higher up can still claim the collider.
Rigidbody* Collider::AttachedRigidbody() const {
    if (Rigidbody* rb = attached_.Get()) return rb;
    for (const Transform* t = &GetTransform(); t; t = t->GetParent())
        if (auto* rb = t->GetGameObject().GetComponent<Rigidbody>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

// The bits of i choose the corner signs: i = 5 (binary 101) gives +x, -y, +z. All eight corners
// are needed because rotation can make any of them extreme, so a turned box gets larger bounds
// than its own size.
Bounds Collider::GetBounds() const {
    glm::vec3 c, h;
    LocalBox(c, h);
    const Transform& t = GetTransform();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = c + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        const glm::vec3 w = t.TransformPoint(corner);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

glm::vec3 Collider::ClosestPointOnBounds(const glm::vec3& point) const {
    const Bounds b = GetBounds();
    return glm::clamp(point, b.Min(), b.Max());
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    return ClosestPointOnBounds(point);
}

}  // namespace engine
