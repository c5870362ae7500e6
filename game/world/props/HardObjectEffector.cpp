/*
 * Passes an explosion on to the HardObject that Awake finds on the same object, and drops it when
 * there is none.
 */
#include "game/world/props/HardObjectEffector.h"

#include "engine/core/GameObject.h"
#include "game/world/props/HardObject.h"

GT_DEFINE_TYPE(HardObjectEffector, "HardObjectEffector") {}

void HardObjectEffector::Awake() {
    hardObject = GetComponent<HardObject>();
}

void HardObjectEffector::AddExplosionForce(float radius, float force, const glm::vec3& position) {
    if (HardObject* h = hardObject.Get()) h->ApplyExplosionEffect(radius, force, position);
}
