/*
 * Plays one survival task: the player must stay alive until a countdown ends while pooled bots
 * keep coming. Init loads the task, pauses the police and connects the UI, the service and the
 * player's death. Once isStart is true, FixedUpdate runs CustomUpdateFunction about updateRate
 * times a second to start the countdown, count kills, test for the win and refill the bots. A win,
 * a failure or the player's death leads to End, which restores the police, reports to the service
 * and destroys the tracker's object.
 */
#include "game/missions/side/SurvivalTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMotor.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/missions/side/SurvivalTask.h"
#include "game/missions/story/BotsPoolingManager.h"
#include "game/missions/story/modules/DefendMissionUIController.h"
#include "game/missions/story/modules/MissionBots.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/police/PoliceManager.h"

using MissionCore::ISystemOfMission;

GT_DEFINE_TYPE(SurvivalTracker, "SurvivalTracker") {
    t.Field("updateRate", &SurvivalTracker::updateRate)
        .Field("maxNumberBot", &SurvivalTracker::maxNumberBot)
        .Field("config", &SurvivalTracker::config)
        .Field("IsDrop", &SurvivalTracker::IsDrop)
        .Field("targetDefend", &SurvivalTracker::targetDefend);
}

glm::vec3 SurvivalTracker::posTarget() const {
    const engine::Transform* target = targetDefend.Get();
    return target ? target->GetPosition() : GetTransform().GetPosition();
}

void SurvivalTracker::Init(const MissionCore::TaskPtr& value) {
    auto task = std::dynamic_pointer_cast<MissionCore::SurvivalTask>(value);
    GT_CFAIL_IF(!task, "the survival tracker was handed a task of another kind");
    isStart = false;
    GetTransform().SetPosition(task->spawnPoint);
    listOfPointsSpawnBot = task->botsSpawnPoint;
    currentTime = task->countdownTime;
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    playerHealth = local ? local->CharacterHealth() : nullptr;
    killCounter = 0;
    // The earlier state is kept so that End turns the police back on only if they were active
    // before.
    if (PoliceManager* police = PoliceManager::Instance()) {
        policeKnown_ = true;
        policeWasActive_ = police->IsActive;
        police->IsActive = false;
    }
    if (engine::World* world = engine::World::Current())
        _defendMissionUIController = world->FindObjectOfType<DefendMissionUIController>(true);
    if (DefendMissionUIController* ui = _defendMissionUIController.Get()) {
        OnUpdateKillCounter.Add(ui, &DefendMissionUIController::SetKillCounter);
        OnTick.Add(ui, &DefendMissionUIController::SetTime);
        OnUpdateStatusContent.Add(ui, &DefendMissionUIController::SetStatusContent);
    }
    if (ISystemOfMission* service = ISystemOfMission::Instance()) {
        service_ = service;
        service->OnMissionFailed.Add(this, &SurvivalTracker::MissionFailed);
    }
    if (EntityHealth* health = playerHealth.Get()) health->OnDeathEvt().Add(this, &SurvivalTracker::CancelMission);
    OnTick.Raise(0);
    OnUpdateKillCounter.Raise(0);
    OnUpdateStatusContent.Raise(true);
    // Without points, a config or room for one bot, no attacker could appear and the player would
    // win just by waiting.
    if (listOfPointsSpawnBot.empty() || !config || maxNumberBot < 1) {
        GT_CLOG_ERROR("survival task '" << task->IdTask << "' cannot be played: "
                                        << (listOfPointsSpawnBot.empty() ? "it has no spawn points"
                                            : !config                    ? "it has no attacker config"
                                                                         : "maxNumberBot is below 1")
                                        << "; the mission waits again");
        // Ended on the first step: the registration that made this tracker is still under way.
        failAtStart_ = true;
    }
}

void SurvivalTracker::FixedUpdate() {
    if (ended_) return;
    if (failAtStart_) {
        End(false);
        return;
    }
    timeSinceLastUpdate += engine::Time::FixedDeltaTime();
    // At an updateRate of 5 the check runs once 0.2 seconds have built up; the excess is dropped,
    // not carried over.
    if (timeSinceLastUpdate >= 1.0f / updateRate) {
        CustomUpdateFunction();
        timeSinceLastUpdate = 0;
    }
}

// Nothing runs without the player's health. Kills are counted before the time test, so those found
// on the last check still count, and no bot is spawned once time is up.
void SurvivalTracker::CustomUpdateFunction() {
    if (ended_ || !isStart || !playerHealth) return;
    if (currentTime > 0 && !countdownCrt.IsRunning()) Countdown();
    // Kills count when they happen, whether or not the list is full.
    CountKills();
    if (currentTime <= 0) {
        End(true);
        return;
    }
    if (static_cast<int>(listBots.size()) < maxNumberBot && !spawn.IsRunning()) spawn = StartRoutine(SpawnRoutine());
}

// Called by a bot's death event. The entry is removed along with the count, so CountKills cannot
// count the same fall again; a fall after End is not counted.
void SurvivalTracker::CountKill(EntityHealth* health) {
    for (size_t i = 0; i < listBots.size(); ++i) {
        if (listBots[i].Get() != health) continue;
        listBots.erase(listBots.begin() + static_cast<long>(i));
        if (ended_) return;
        ++killCounter;
        OnUpdateKillCounter.Raise(killCounter);
        return;
    }
}

// Catches falls that left their entry in the list. Going backwards keeps erasing from skipping
// entries. For alive, dead, gone: the gone one is dropped uncounted, the dead one adds 1 and the
// alive one stays.
void SurvivalTracker::CountKills() {
    for (size_t i = listBots.size(); i-- > 0;) {
        EntityHealth* health = listBots[i].Get();
        if (health && health->IsAlive()) continue;
        listBots.erase(listBots.begin() + static_cast<long>(i));
        if (!health) continue;
        ++killCounter;
        OnUpdateKillCounter.Raise(killCounter);
    }
}

// The upper bound is not drawn, so 4 points give 0 to 3; the list must not be empty.
int SurvivalTracker::DrawSpawnPoint() {
    return engine::Random::Range(0, static_cast<int>(listOfPointsSpawnBot.size()));
}

engine::Routine SurvivalTracker::SpawnRoutine() {
    BotsPoolingManager* pool = BotsPoolingManager::Instance();
    engine::GameObject* bot = pool && config ? pool->GetPooledObject(*config) : nullptr;
    if (bot && !listOfPointsSpawnBot.empty()) {
        const glm::vec3 at = listOfPointsSpawnBot[static_cast<size_t>(DrawSpawnPoint())];
        bot->GetTransform().SetPosition(at);
        if (auto* motor = bot->GetComponent<engine::CharacterMotor>())
            motor->SetPositionAndRotation(at, bot->GetTransform().GetRotation());
        if (auto* agent = bot->GetComponent<PedestrianAgent>()) agent->SetOnMissionControlled(true);
        // Activated after placing, so the bot does not appear at the spot where it was last used.
        bot->SetActive(true);
        if (EntityHealth* health = MissionBots::HealthOf(*bot)) {
            listBots.emplace_back(health);
            // Counted when it falls: a pooled bot may be reset before the next check.
            engine::Ref<EntityHealth> ref = health;
            health->OnDeathEvt().Add(this, [this, ref] { CountKill(ref.Get()); });
        }
    }
    // The routine counts as running during this wait, which spaces the spawns: callers start a new
    // one only when spawn is idle. It also waits when the pool had no bot to give.
    co_await engine::WaitForSeconds(kSpawnInterval);
}

void SurvivalTracker::Countdown() {
    if (currentTime > 0 && !countdownCrt.IsRunning()) countdownCrt = StartRoutine(CountdownRoutine());
}

void SurvivalTracker::SpawnBot(bool isEnd) {
    if (isEnd && !spawn.IsRunning()) spawn = StartRoutine(SpawnRoutine());
}

// Listeners get the value before the subtraction: from 2.5 they hear 2.5, 1.5 and 0.5, one second
// apart, and currentTime ends at -0.5, which the next check takes as a win.
engine::Routine SurvivalTracker::CountdownRoutine() {
    while (currentTime > 0) {
        co_await engine::WaitForSeconds(1);
        OnTick.Raise(currentTime);
        currentTime -= 1;
    }
}

void SurvivalTracker::MissionFailed(const std::string&) {
    End(false);
}

void SurvivalTracker::CancelMission() {
    End(false);
}

// Runs once, since ended_ is set before anything that could call back. The closing status is
// raised while the UI is still attached. The police are left alone if something else has already
// turned them on. Bots are deactivated rather than destroyed because they came from the pool.
void SurvivalTracker::End(bool won) {
    if (ended_) return;
    ended_ = true;
    if (policeKnown_) {
        policeKnown_ = false;
        if (PoliceManager* police = PoliceManager::Instance(); police && policeWasActive_ && !police->IsActive) {
            police->RestartSystem();
            police->IsActive = true;
        }
    }
    OnUpdateStatusContent.Raise(false);
    // Detached first: a reset raised from here must not come back into this tracker.
    Detach();
    if (ISystemOfMission* service = ISystemOfMission::Instance()) {
        if (won)
            service->SetDoneCurrentTask();
        else
            service->ResetCurrentMissionStatus();
    }
    for (const auto& bot : listBots)
        if (EntityHealth* health = bot.Get()) health->GetGameObject().SetActive(false);
    listBots.clear();
    engine::World::Destroy(&GetGameObject());
}

void SurvivalTracker::Detach() {
    if (DefendMissionUIController* ui = _defendMissionUIController.Get()) {
        OnUpdateKillCounter.RemoveAll(ui);
        OnTick.RemoveAll(ui);
        OnUpdateStatusContent.RemoveAll(ui);
    }
    if (ISystemOfMission* service = service_.Get()) service->OnMissionFailed.RemoveAll(this);
    if (EntityHealth* health = playerHealth.Get()) health->OnDeathEvt().RemoveAll(this);
}

void SurvivalTracker::OnDestroy() {
    // Covers a tracker destroyed without going through End; after End there is nothing left to
    // remove.
    Detach();
}
