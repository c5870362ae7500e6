#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/missions/story/modules/EnemyWavesData.h"

class BotsManager;
class MissionSystem;
namespace engine {
class Transform;
}

// Runs a defence wave by wave: a warning countdown, the spawn, the fight until every bot is
// gone, then the next wave; after the last one the mission ends (or, repeating, starts over).
class EnemyWavesController : public engine::Component {
    GT_TYPE(EnemyWavesController, engine::Component)
public:
    engine::Ref<engine::Transform> targetDefend;
    engine::Ref<BotsManager> _botsManager;
    float timeBetweenOfWaves = 5;
    bool UnloadSceneByUI = false;
    std::vector<std::shared_ptr<EnemyWavesData>> listOfEnemyWaves;
    std::shared_ptr<EnemyWavesData> currentWave;
    bool isStartWave = false;
    float currentTimeTicker = 0;
    int index = 0;
    engine::RoutineHandle timeTick;
    bool isStart = false;
    bool isRepeat = false;
    float timer = 0;
    bool canSet = false;

    engine::Event<bool, float> OnNewWave;
    engine::Event<float> OnTick;

    // The defended place's position; this object's own without one.
    glm::vec3 posTarget() const;
    BotsManager* GetBotsManager() const { return _botsManager.Get(); }
    void ReadyToWaveComing();
    void StastCounting();
    void SetCurrentWave(const std::shared_ptr<EnemyWavesData>& enemyWavesData);
    void SetValueForTask(const std::string& idTask, const std::string& value);
    void ClearEvent() {
        OnTick.Clear();
        OnNewWave.Clear();
    }
    // The wave shown as current, counted from 1; 0 before the first.
    int WaveNumber() const { return index; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Countdown();
    void RequestSpawn();
    bool CheckContent(MissionSystem& service);

    engine::Ref<MissionSystem> service_;
    // A spawn was asked for and its wave is not taken yet.
    bool spawnPending_ = false;
    bool contentChecked_ = false;
};
