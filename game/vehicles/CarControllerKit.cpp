/*
 * Registers the kit's fields and does the work that needs a rigid body: forward speed, and the
 * velocity change a contact made. The body is looked up on each call, and zero stands in without
 * one. An impact goes from OnCollisionEnter through ReportDamage to the listeners of OnDamage.
 */
#include "game/vehicles/CarControllerKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

GT_DEFINE_TYPE(KitCarController, "KitCarController") {
    t.Field("ControlBlocked", &KitCarController::ControlBlocked);
}

GT_DEFINE_TYPE(KitBikeController, "KitBikeController") { t.Field("crashForce", &KitBikeController::crashForce); }

GT_DEFINE_TYPE(KitVehicleDamage, "KitVehicleDamage") {
    t.Field("massFactor", &KitVehicleDamage::massFactor);
}

float KitCarController::CurrentSpeed() const {
    const engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
    // Signed: reversing gives a negative speed and a purely sideways slide gives 0.
    return rb ? glm::dot(rb->GetVelocity(), GetTransform().Forward()) : 0.0f;
}

void KitVehicleDamage::OnCollisionEnter(const engine::Collision& collision) {
    // The change of the body's velocity the contact made, m/s.
    const engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
    const float mass = rb ? rb->GetMass() : 0.0f;
    // An impulse of 3000 on a mass of 1500 gives 2 m/s. Without a mass the force is zero, yet the
    // notice is still raised.
    const glm::vec3 force = mass > 0 ? collision.impulse / mass : glm::vec3(0);
    glm::vec3 point = GetTransform().GetPosition();
    glm::vec3 normal(0, 1, 0);
    // Only the first contact is reported; with none, the object's own position and straight up are
    // used.
    if (!collision.contacts.empty()) {
        point = collision.contacts.front().point;
        normal = collision.contacts.front().normal;
    }
    ReportDamage(point, force, normal, massFactor);
}
