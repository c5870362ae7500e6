/*
 * Switches the hideouts on or off by tutorial progress and moves the local character to the
 * nearest one. Initialize starts a routine that waits for the saved progress and applies it once
 * to the whole list. Teleport and GetPosSpawnNear both rely on NearestSpawn and differ in what
 * they do when it finds nothing.
 */
#include "game/world/hideouts/HideoutManager.h"

#include <glm/geometric.hpp>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/world/hideouts/HideoutPointController.h"

GT_DEFINE_TYPE(HideoutManager, "HideoutManager") { t.Field("hideoutPoints", &HideoutManager::hideoutPoints); }

HideoutManager* HideoutManager::Instance() { return engine::SceneSingleton<HideoutManager>::Instance(); }

void HideoutManager::Initialize() {
    // A handle that is already set means the routine was started before, so a repeated call does
    // nothing.
    if (!initRoutine.IsEmpty()) return;
    initRoutine = StartRoutine(InitRoutine());
}

engine::Routine HideoutManager::InitRoutine() {
    // The line after the wait dereferences both the store and its progress unchecked, so both must
    // exist first.
    co_await engine::WaitUntil([] {
        AchievementRewardManager* store = AchievementRewardManager::Instance();
        return store && store->SubMissionTutorialProgress();
    });
    SetStatusHideoutPoints(AchievementRewardManager::Instance()->SubMissionTutorialProgress()->FinishMainMenuTutorial);
}

void HideoutManager::SetStatusHideoutPoints(bool value) {
    for (const auto& h : hideoutPoints)
        if (HideoutPointController* p = h.Get(); p && p->GetGameObject().ActiveSelf() != value) p->GetGameObject().SetActive(value);
}

std::optional<glm::vec3> HideoutManager::NearestSpawn(const glm::vec3& from) const {
    std::optional<glm::vec3> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& h : hideoutPoints) {
        const HideoutPointController* p = h.Get();
        if (!p) continue;
        const float d = glm::distance(from, p->GetTransform().GetPosition());
        // Distance is measured to the hideout itself, but its spawn point is what is returned.
        // With hideouts 10, 4 and 4 away, the second replaces the first and the third does not
        // replace the second.
        if (d < bestDistance) {
            bestDistance = d;
            best = p->PointSpawn();
        }
    }
    return best;
}

glm::vec3 HideoutManager::GetPosSpawnNear() const {
    const EntityManager* registry = EntityManager::Instance();
    const Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!local) return glm::vec3(0);
    // The zero vector stands for no hideout here; Teleport asks NearestSpawn directly so that it
    // can tell the two apart.
    return NearestSpawn(local->GetTransform().GetPosition()).value_or(glm::vec3(0));
}

void HideoutManager::Teleport() {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    // Never a move to the origin: without a character or a hideout the player stays put.
    GT_CFAIL_IF(!local, "no local character to move to a hideout");
    const std::optional<glm::vec3> spawn = NearestSpawn(local->GetTransform().GetPosition());
    GT_CFAIL_IF(!spawn, "no hideout to move the player to");
    // Only the position changes; the character keeps its present rotation.
    PlaceCharacter(*local, *spawn, local->GetTransform().GetRotation());
}

void HideoutManager::PlaceCharacter(Character& character, const glm::vec3& position, const glm::quat& rotation) {
    if (CharacterController* motor = character.MoveController())
        motor->SetPositionAndRotation(position, rotation);
    else
        character.GetTransform().SetPositionAndRotation(position, rotation);
}
