/*
 * Steps through a list of waves, asking the bots manager each frame whether the current fight is
 * over. When it is, ReadyToWaveComing starts a countdown routine, the routine asks for a spawn
 * through spawnPending_, and the next pass hands the wave's bot count to the manager and moves
 * index on. With the list used up, the mission completes or index returns to 0. Nothing advances
 * until isStart is set and a mission service is found.
 */
#include "game/missions/story/modules/EnemyWavesController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/missions/story/ActivitySystem.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/BotsManager.h"
#include "game/missions/story/modules/MissionModuleEnd.h"
#include "game/missions/story/modules/ModuleTexts.h"

GT_DEFINE_TYPE(EnemyWavesData, "EnemyWavesData") {
    t.Field("_waveID", &EnemyWavesData::_waveID).Field("_numberEnemyOfThisWave", &EnemyWavesData::_numberEnemyOfThisWave);
}

GT_DEFINE_TYPE(EnemyWavesController, "EnemyWavesController") {
    t.Field("targetDefend", &EnemyWavesController::targetDefend)
        .Field("_botsManager", &EnemyWavesController::_botsManager)
        .Field("timeBetweenOfWaves", &EnemyWavesController::timeBetweenOfWaves)
        .Field("UnloadSceneByUI", &EnemyWavesController::UnloadSceneByUI)
        .Field("listOfEnemyWaves", &EnemyWavesController::listOfEnemyWaves)
        .Field("isStart", &EnemyWavesController::isStart)
        .Field("isRepeat", &EnemyWavesController::isRepeat);
}

glm::vec3 EnemyWavesController::posTarget() const {
    const engine::Transform* target = targetDefend.Get();
    return target ? target->GetPosition() : GetTransform().GetPosition();
}

void EnemyWavesController::Start() {
    timer = 0;
    index = 0;
    isStartWave = false;
}

bool EnemyWavesController::CheckContent(MissionSystem& service) {
    // Set before the checks, so a failure is reported once; Update then clears isStart and the
    // waves stop.
    contentChecked_ = true;
    BotsManager* bots = _botsManager.Get();
    if (!bots) {
        MissionModuleEnd::FailForContent(service, "the wave controller has no bots manager");
        return false;
    }
    // Null waves and negative counts add nothing: 3, -2 and a null give 3. A list with nobody to
    // spawn passes even if the manager cannot spawn.
    int enemies = 0;
    for (const auto& wave : listOfEnemyWaves) enemies += wave ? std::max(0, wave->_numberEnemyOfThisWave) : 0;
    if (enemies > 0 && !bots->CanSpawn()) {
        MissionModuleEnd::FailForContent(service, "the waves cannot place their bots");
        return false;
    }
    return true;
}

void EnemyWavesController::Update() {
    if (!isStart) return;
    if (!service_) {
        MissionSystem* service = StoryService::Find();
        if (!service) return;
        service_ = service;
    }
    if (!contentChecked_ && !CheckContent(*service_)) isStart = false;
    BotsManager* bots = _botsManager.Get();
    if (!isStart || !bots) return;
    timer += engine::Time::DeltaTime();
    OnTick.Raise(timer);
    // A requested spawn takes its wave in this frame, before the spawn reads the count.
    if (spawnPending_ || bots->CheckEndCurrentWave())
        ReadyToWaveComing();
    else
        isStartWave = false;
}

void EnemyWavesController::ReadyToWaveComing() {
    const int count = static_cast<int>(listOfEnemyWaves.size());
    // A wave that brings nobody is passed over without a warning.
    while (!spawnPending_ && index < count &&
           (!listOfEnemyWaves[index] || listOfEnemyWaves[index]->_numberEnemyOfThisWave <= 0)) {
        GT_CLOG_WARNING("wave " << index << " has no enemies; skipped");
        ++index;
    }
    if (index < count) {
        // isStartWave stays true from the request until Update sees the wave unfinished, so a
        // manager that still reports an end just after the spawn does not set off the next
        // countdown. The ticker and handle tests keep a running countdown from being restarted.
        if (!isStartWave && !spawnPending_ && currentTimeTicker <= 0 && !timeTick.IsRunning()) {
            if (timeBetweenOfWaves > 0) {
                currentTimeTicker = timeBetweenOfWaves;
                StastCounting();
            } else {
                RequestSpawn();
            }
        }
        // Without a delay, RequestSpawn has just set the flag and the wave is taken in this same
        // call; after a countdown, the flag itself brings Update here.
        if (spawnPending_ && currentTimeTicker <= 0) {
            spawnPending_ = false;
            SetCurrentWave(listOfEnemyWaves[index]);
        }
        canSet = false;
        return;
    }
    if (isRepeat) {
        index = 0;
        return;
    }
    if (BotsManager* bots = _botsManager.Get()) bots->OnSpawn.Raise(true);
    if (canSet) return;
    // Later passes stop at the test above, so completion is sent once; only a pass that still has
    // a wave clears the flag.
    canSet = true;
    if (MissionSystem* service = service_.Get()) MissionModuleEnd::Complete(*service, UnloadSceneByUI);
}

void EnemyWavesController::StastCounting() {
    // A second routine would lower the same ticker twice a second.
    if (timeTick.IsRunning()) return;
    timeTick = StartRoutine(Countdown());
}

void EnemyWavesController::RequestSpawn() {
    isStartWave = true;
    spawnPending_ = true;
    if (BotsManager* bots = _botsManager.Get()) bots->OnSpawn.Raise(false);
    GT_CLOG_INFO("Wave spawn started.");
    OnNewWave.Raise(false, 0);
}

engine::Routine EnemyWavesController::Countdown() {
    // A delay of 5 announces 4, 3, 2, 1, 0 and then spawns; 2.5 announces 1.5, 0.5, -0.5 and so
    // takes three seconds.
    while (currentTimeTicker > 0) {
        co_await engine::WaitForSeconds(1);
        currentTimeTicker -= 1;
        GT_CLOG_INFO("Wave attack is coming in " << ModuleTexts::General(currentTimeTicker) << " sec.");
        OnNewWave.Raise(true, currentTimeTicker);
        if (currentTimeTicker <= 0) {
            RequestSpawn();
            co_return;
        }
    }
}

void EnemyWavesController::SetCurrentWave(const std::shared_ptr<EnemyWavesData>& enemyWavesData) {
    currentWave = enemyWavesData;
    isStartWave = true;
    if (BotsManager* bots = _botsManager.Get())
        bots->Initialize(enemyWavesData ? enemyWavesData->_numberEnemyOfThisWave : 0);
    // Moved on after the wave is taken, so WaveNumber gives 1 for the first. Skipped waves count
    // too: after one empty entry the next wave is number 2.
    index += 1;
}

void EnemyWavesController::SetValueForTask(const std::string& idTask, const std::string& value) {
    if (ActivitySystem* activity = ActivitySystem::Instance()) activity->OnDestination(idTask, value);
}
