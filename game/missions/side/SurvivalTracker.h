#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/missions/side/CreatorMission.h"

class DefendMissionUIController;
class EntityHealth;
class NPCConfig;

// Plays a survival task: the police go off, and once the player steps into the start zone up to
// maxNumberBot attackers are kept coming, one every 2.5 s, while the time counts down; holding
// out to 0 is the task done, the player's death or the service's failure resets the mission.
// Time and kills are counted whether or not a HUD listens.
class SurvivalTracker : public engine::Component, public CreatorMission::ITracker {
    GT_TYPE(SurvivalTracker, engine::Component)
public:
    static constexpr float kSpawnInterval = 2.5f;

    float updateRate = 30;
    float timeSinceLastUpdate = 0;
    int maxNumberBot = 0;
    std::shared_ptr<NPCConfig> config;
    bool IsDrop = false;
    engine::Ref<engine::Transform> targetDefend;
    bool isStart = false;

    engine::Event<int> OnUpdateKillCounter;
    engine::Event<float> OnTick;
    engine::Event<bool> OnUpdateStatusContent;

    int killCounter = 0;
    float currentTime = 0;
    std::vector<glm::vec3> listOfPointsSpawnBot;
    std::vector<engine::Ref<EntityHealth>> listBots;

    // The defended target's position; this object's own without one.
    glm::vec3 posTarget() const;

    void Init(const MissionCore::TaskPtr& task) override;
    void MissionFailed(const std::string& id);
    void CancelMission();
    void Countdown();
    void SpawnBot(bool isEnd);
    void CustomUpdateFunction();
    // The spawn point a draw picks: [0, n).
    int DrawSpawnPoint();

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine SpawnRoutine();
    engine::Routine CountdownRoutine();
    void CountKills();
    void CountKill(EntityHealth* health);
    void End(bool won);
    void Detach();

    engine::Ref<EntityHealth> playerHealth;
    engine::Ref<DefendMissionUIController> _defendMissionUIController;
    engine::Ref<MissionCore::ISystemOfMission> service_;
    engine::RoutineHandle spawn;
    engine::RoutineHandle countdownCrt;
    bool ended_ = false;
    bool failAtStart_ = false;
    bool policeWasActive_ = false;
    bool policeKnown_ = false;
};
