#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/characters/EntityHealth.h"
#include "game/npc/brain/SharedArray.h"

// The working memory of one NPC's brain: every per-NPC value the shared graph assets keep
// between ticks. A fixed-size value; copying it allocates nothing.
struct MachineStatusState {
    engine::Ref<engine::Transform> AttackTarget;
    engine::Ref<EntityHealth> AttackTargetHealth;
    glm::vec3 AttackMovePos{0};
    // Countdown shared by decisions and actions (flee path search, attack timing).
    float CurrentTransitionTime = 0;
    float CurrentMoveTime = 0;
    float AttackInterval = 0;
    float CurrentDistanceToAttack = 0;
    SharedArray<glm::vec3> PatrolPositions;
    glm::vec3 TargetMovePos{0};
    int PatrolIndex = 0;
    float StationaryTime = 0;
    int DesignedEnemyAttack = 0;
    bool IsFirstTimeHitted = false;
    bool CanSeeTarget = false;
    float ActionInterval = 0;
    int SelectedActionIndex = 0;
    glm::vec3 TargetPosition{0};
    glm::vec3 CrouchPosition{0};
    bool IsOnCrouchPosition = false;
    SharedArray<engine::RaycastHit> RaycastHits;
    float RaycastCheckInterval = 0;
    bool IsFirstTimeReachedPlayer = false;
    SharedArray<glm::vec3> FleePositions;
    int FleeIndex = 0;
    bool FoundPath = false;
};
