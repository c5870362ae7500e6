/*
 * Turns an explosion into an immediate break of the tree found at Awake; radius and force play no
 * part, and without a tree nothing happens.
 */
#include "game/world/props/TreeEnvironmentEffector.h"

#include "engine/core/GameObject.h"
#include "game/world/props/TreeObject.h"

GT_DEFINE_TYPE(TreeEnvironmentEffector, "TreeEnvironmentEffector") {}

void TreeEnvironmentEffector::Awake() {
    treeProperties = GetComponent<TreeObject>();
}

void TreeEnvironmentEffector::AddExplosionForce(float, float, const glm::vec3& position) {
    if (TreeObject* tree = treeProperties.Get()) tree->ReceiveLethalDamage(position);
}
