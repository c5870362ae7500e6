/*
 * Loads the main menu when an object with the target tag enters the hideout's trigger, and
 * supplies the hideout's spawn position.
 */
#include "game/world/hideouts/HideoutPointController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/framework/SceneLoader.h"

GT_DEFINE_TYPE(HideoutPointController, "HideoutPointController") {
    t.Field("tagTarget", &HideoutPointController::tagTarget).Field("pointSpwan", &HideoutPointController::pointSpwan);
}

glm::vec3 HideoutPointController::PointSpawn() const {
    if (const engine::Transform* p = pointSpwan.Get()) return p->GetPosition();
    // Without a spawn transform the hideout's own position serves.
    return GetTransform().GetPosition();
}

void HideoutPointController::OnTriggerEnter(engine::Collider& other) {
    // Not cleared here, so further colliders entering do not load the scene again.
    if (inHideout) return;
    if (!other.GetGameObject().CompareTag(tagTarget)) return;
    SceneLoader* loader = SceneLoader::Instance();
    // Tested before the flag is set, so a later entry can still try.
    if (!loader) return;
    inHideout = true;
    GT_CLOG_INFO("entered; back to the main menu");
    loader->LoadMainmenuScene();
}
