/*
 * Runs one kill task from setup to clean-up. Init places the marker, switches the police and
 * starts a routine that waits for the pools, then spawns and prepares the bot. FixedUpdate polls
 * both healths and moves the marker, but the poll does nothing until the routine has stored
 * healthTarget. Each ending sets isEndTask, restores the police, reports to the mission service
 * and destroys the tracker's object.
 */
#include "game/missions/side/KillTargetTracker.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMotor.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/missions/side/KillTargetTask.h"
#include "game/missions/story/BotsPoolingManager.h"
#include "game/missions/story/modules/MissionBots.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/police/PoliceManager.h"
#include "game/world/rewards/RewardDropper.h"

using MissionCore::ISystemOfMission;

GT_DEFINE_TYPE(KillTargetTracker::BotProfiles, "KillTargetTracker.BotProfiles") {
    t.Field("SkinAvatar", &KillTargetTracker::BotProfiles::SkinAvatar)
        .Field("SkinBot", &KillTargetTracker::BotProfiles::SkinBot);
}

GT_DEFINE_TYPE(KillTargetTracker, "KillTargetTracker") {
    t.Field("updateRate", &KillTargetTracker::updateRate)
        .Field("_botProfiles", &KillTargetTracker::_botProfiles)
        .Field("HUD", &KillTargetTracker::HUD)
        .Field("config", &KillTargetTracker::config)
        .Field("IsDrop", &KillTargetTracker::IsDrop);
}

void KillTargetTracker::Init(const MissionCore::TaskPtr& value) {
    auto task = std::dynamic_pointer_cast<MissionCore::KillTargetTask>(value);
    GT_CFAIL_IF(!task, "the kill tracker was handed a task of another kind");
    isEndTask = false;
    if (!HUD.Empty())
        if (engine::GameObject* marker = engine::Instantiate(HUD, &GetTransform())) hud = &marker->GetTransform();
    _machineStatus.PatrolPositions = SharedArray<glm::vec3>::Make(task->patrolPoints);
    if (Character* local = EntityManager::Local()) playerHealth = local->CharacterHealth();
    if (PoliceManager* police = PoliceManager::Instance()) {
        // The earlier police state is saved before it is overwritten; policeKnown_ records that
        // there is something to restore.
        policeKnown_ = true;
        policeWasActive_ = police->IsActive;
        police->IsActive = task->isActivePoliceSystem;
        GT_CLOG_INFO("Set police " << (task->isActivePoliceSystem ? "True" : "False"));
    }
    GT_CLOG_INFO("Setup normal " << task->IdTask);
    if (_botProfiles.empty() || !config) {
        GT_CLOG_ERROR("kill task '" << task->IdTask << "' cannot be played: "
                                    << (_botProfiles.empty() ? "it has no bot profiles" : "it has no bot config")
                                    << "; the mission waits again");
        // Ended on the first step: the registration that made this tracker is still under way.
        failAtStart_ = true;
        return;
    }
    StartRoutine(SetupStateForBot(task->spawnPosition));
}

// Needs at least one profile, which Init checks before starting the routine. With three profiles
// the draw gives 0, 1 or 2.
int KillTargetTracker::DrawProfile() {
    return engine::Random::Range(0, static_cast<int>(_botProfiles.size()));
}

// The spawn point is taken by value: the routine suspends, and a reference into the task could
// dangle by the time it resumes.
engine::Routine KillTargetTracker::SetupStateForBot(glm::vec3 spawnPoint) {
    co_await engine::WaitUntil([] {
        PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
        return pool && pool->IsInitialized();
    });
    if (Character* local = EntityManager::Local()) _machineStatus.AttackTarget = &local->GetTransform();
    const BotProfiles& profile = _botProfiles[static_cast<size_t>(DrawProfile())];
    customSkinBot = profile.SkinBot;
    customSkinAvatar = profile.SkinAvatar;
    co_await engine::WaitUntil([] { return BotsPoolingManager::Instance() != nullptr; });
    bot = BotsPoolingManager::Instance()->SpawnBotCustom(*config, customSkinAvatar);
    if (!bot) {
        Fail("no bot came from the pool");
        co_return;
    }
    engine::GameObject& made = bot->GetGameObject();
    if (auto* ragdoll = made.GetComponent<NPCRagdollAvatar>()) ragdoll->RagdollID = customSkinAvatar;
    if (auto* dropper = made.GetComponentInChildren<RewardDropper>(true)) dropper->DropAutoAssign = IsDrop;
    // Storing the health arms the poll, which until now returned early for lack of a target.
    healthTarget = MissionBots::HealthOf(made);
    // A pooled bot may be reset soon after it falls; its death is kept when it happens.
    if (EntityHealth* target = healthTarget.Get()) target->OnDeathEvt().Add(this, [this] { targetDied_ = true; });
    // The motor gets the same position as the transform, so the two agree on where the bot stands.
    made.GetTransform().SetPosition(spawnPoint);
    if (auto* motor = made.GetComponent<engine::CharacterMotor>())
        motor->SetPositionAndRotation(spawnPoint, made.GetTransform().GetRotation());
    // With an empty route the brain keeps its own StateStatus; otherwise the whole status is
    // handed over, route and attack target together.
    if (!_machineStatus.PatrolPositions.Empty())
        if (NPCBrainStateMachine* brain = bot->BrainState()) brain->StateStatus = _machineStatus;
    bot->SetOnMissionControlled(true);
    // Activation comes last, after position, brain state and mission control are set.
    made.SetActive(true);
}

void KillTargetTracker::FixedUpdate() {
    // A failure noted in Init is carried out here, once registration has returned. isEndTask keeps
    // it from running twice.
    if (failAtStart_ && !isEndTask) {
        MissionFailed();
        return;
    }
    timeSinceLastUpdate += engine::Time::FixedDeltaTime();
    // At updateRate 30 the threshold is about 0.033 s. With fixed steps of 0.02 s, the first
    // reaches 0.02 and the second 0.04, so the poll runs on every second step.
    if (timeSinceLastUpdate >= 1.0f / updateRate) {
        CustomUpdateFunction();
        timeSinceLastUpdate = 0;
    }
}

void KillTargetTracker::CustomUpdateFunction() {
    EntityHealth* target = healthTarget.Get();
    if (!target || isEndTask) return;
    // This sets isEndTask, so if player and target are both dead in one poll, the reset wins and
    // the task is not reported done.
    if (EntityHealth* player = playerHealth.Get(); player && !player->IsAlive()) MissionFailed();
    if (PedestrianAgent* agent = bot.Get(); agent && agent->GetGameObject().ActiveInHierarchy()) {
        auto* ragdoll = agent->GetGameObject().GetComponent<NPCRagdollAvatar>();
        // While the bot is a ragdoll the marker follows the ragdoll's body, which can move away
        // from the agent's own transform.
        engine::Transform* body = ragdoll && ragdoll->IsRagdolled ? ragdoll->RagdollObject() : nullptr;
        AddHUD(body ? body : &agent->GetTransform());
    }
    if (!isEndTask && (targetDied_ || !target->IsAlive())) {
        isEndTask = true;
        // The police are restored before the service is told, so whatever it starts next finds the
        // state from before this task.
        RestorePolice();
        if (ISystemOfMission* service = ISystemOfMission::Instance()) service->SetDoneCurrentTask();
        engine::World::Destroy(&GetGameObject());
    }
}

void KillTargetTracker::AddHUD(engine::Transform* target) {
    engine::Transform* marker = hud.Get();
    if (!target || !marker) return;
    // The marker sits two units above the target: a target at height 1.5 puts it at 3.5.
    marker->SetPosition(target->GetPosition() + glm::vec3(0, 2, 0));
}

void KillTargetTracker::MissionFailed() {
    isEndTask = true;
    RestorePolice();
    if (ISystemOfMission* service = ISystemOfMission::Instance()) service->ResetCurrentMissionStatus();
    engine::World::Destroy(&GetGameObject());
}

void KillTargetTracker::Fail(const char* why) {
    GT_CLOG_ERROR("kill task cannot be played: " << why << "; the mission waits again");
    MissionFailed();
}

// The police go back to what they were before the task, however it ends.
void KillTargetTracker::RestorePolice() {
    // Clearing the flag makes the restore happen once; the later call from OnDestroy then does
    // nothing.
    if (!policeKnown_) return;
    policeKnown_ = false;
    PoliceManager* police = PoliceManager::Instance();
    if (!police || police->IsActive == policeWasActive_) return;
    // If the police were on and the task switched them off, they are restarted before the flag is
    // set. If they were off, clearing the flag is enough.
    if (policeWasActive_) police->RestartSystem();
    police->IsActive = policeWasActive_;
}

// Covers a tracker destroyed without reaching an ending, which would otherwise leave the task's
// police setting in place.
void KillTargetTracker::OnDestroy() {
    RestorePolice();
}
