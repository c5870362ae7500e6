/*
 * Places one NPC per template in a ring round the local player, a single time. Update polls until
 * the named scene is active and the player exists, then does all the placing in that one call.
 */
#include "game/npc/special/SpecialNpcDemo.h"

#include <cmath>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(SpecialNpcDemo, "SpecialNpcDemo") {
    t.Field("scene", &SpecialNpcDemo::scene)
        .Field("templates", &SpecialNpcDemo::templates)
        .Field("distance", &SpecialNpcDemo::distance);
}

void SpecialNpcDemo::Update() {
    if (done_) return;
    engine::World* world = engine::World::Current();
    if (!world || world->Scenes().ActiveSceneName() != scene) return;
    const EntityManager* registry = EntityManager::Instance();
    const Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!local) return;
    // Set before the loop, so a template that fails is logged and not tried again.
    done_ = true;
    const glm::vec3 centre = local->GetTransform().GetPosition();
    for (size_t i = 0; i < templates.size(); ++i) {
        // Four templates stand at 0, 90, 180 and 270 degrees, the first along +z from the player.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(templates.size());
        glm::vec3 at = centre + glm::vec3(std::sin(angle), 0, std::cos(angle)) * distance;
        // Onto whatever stands there (a kerb, a roof), as the sudden events drop theirs.
        engine::RaycastHit hit;
        // Starts 50 above the player's height and reaches 50 below it, skipping layer 2 and
        // triggers. On a miss the spot keeps the player's height.
        if (engine::Physics::Raycast(at + glm::vec3(0, 50, 0), {0, -1, 0}, hit, 100, ~(1u << 2),
                                     engine::QueryTriggerInteraction::Ignore))
            at = hit.point;
        engine::GameObject* npc = engine::Instantiate(templates[i], at, glm::quat(1, 0, 0, 0));
        if (!npc) {
            GT_CLOG_ERROR("template '" << templates[i].address << "' did not instantiate");
            continue;
        }
        placed_.emplace_back(npc);
    }
}
