#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

// A self-running sight sensor: every botDetectUpdateRate frames it collects the colliders around
// the NPC, keeps those inside its view cone and confirms each by a sight line whose first hit
// carries the wanted tag.
class NPCDetectTargetController : public engine::Component {
    GT_TYPE(NPCDetectTargetController, engine::Component)
public:
    engine::Ref<engine::Transform> theEyesOfBot;
    glm::vec3 deviationOfPoint{0};
    std::string tagTargetWantToDetect;
    float botDetectRadius = 0;
    int botDetectAngle = 0;
    int enemyDetectNum = 3;
    uint32_t detectLayerMask = 0;
    float botDetectUpdateRate = 0;
    float currentUpdateRate = 0;

    bool CanSeeTarget() const { return !enemyList.empty(); }
    // The live list.
    const std::vector<engine::Ref<engine::Transform>>& GetEnemyList() const { return enemyList; }
    // The first visible enemy, or null.
    engine::Transform* TryPicktarget() const { return enemyList.empty() ? nullptr : enemyList.front().Get(); }
    const std::vector<engine::Ref<engine::Transform>>& ProcessedTargets() const { return proccesedTargetList; }
    // The countdown driven by seconds instead of frames, for an outside update loop.
    void InternalUpdateRate(float delta);

protected:
    void Awake() override;
    void Update() override;

private:
    void Advance(float amount);
    void Search();

    std::vector<engine::Collider*> targetColliders;
    std::vector<engine::Ref<engine::Transform>> proccesedTargetList;
    std::vector<engine::Ref<engine::Transform>> enemyList;
};
