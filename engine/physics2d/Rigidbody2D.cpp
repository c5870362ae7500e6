/*
 * Stores a 2D body's settings and forwards velocity and type changes to Box2D while a native body
 * exists. That body is made lazily, when a collider attaches during a step, so until then
 * velocities live in the component and later seed the body. Angular velocity is in degrees here
 * and in radians in Box2D.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/World2D.h"

namespace engine {

GT_DEFINE_TYPE(Rigidbody2D, "Rigidbody2D") {
    t.Field("bodyType", &Rigidbody2D::bodyType);
    t.Field("gravityScale", &Rigidbody2D::gravityScale);
    t.Field("constraints", &Rigidbody2D::constraints);
    t.Field("mass", &Rigidbody2D::mass);
}

glm::vec2 Rigidbody2D::GetVelocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return glm::vec2(v.x, v.y);
}

void Rigidbody2D::SetVelocity(const glm::vec2& v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::GetAngularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::AddForce(const glm::vec2& force) {
    // Only accumulates: two calls of (1, 0) before a step give (2, 0), which Sync applies and
    // clears.
    force_ += force;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    if (!body_) return;
    body_->SetType(type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                   : type == RigidbodyType2D::Static  ? b2_staticBody
                                                      : b2_dynamicBody);
}

void Rigidbody2D::OnEnable() {
    if (Physics2D* p = Physics2D::Get()) p->RebuildBody(*this);
}

void Rigidbody2D::OnDisable() {
    Physics2D* p = Physics2D::Get();
    // RemoveBody returns early on a null body_, so the pointer is cleared only afterwards.
    if (detail::World2D* w = p ? p->WorldById(worldId_) : nullptr) w->RemoveBody(*this);
    body_ = nullptr;
    worldId_ = 0;
}

}  // namespace engine
