/*
 * Places mission bots, walks them along a patrol route and completes the mission when the first of
 * them dies; a second component runs an escort on top of that. Place, started as a routine, waits
 * for the activity system and the bot pool, fills Bots and then sets _missionSystem, which opens
 * the target checks in FixedUpdate. EscortDutyController reads the module's current bot and last
 * patrol point, holds the bot once it arrives and completes the mission when the player is near.
 */
#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMotor.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/ActivitySystem.h"
#include "game/missions/story/BotsPoolingManager.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/AddHUDForTargetController.h"
#include "game/missions/story/modules/MissionBots.h"
#include "game/missions/story/modules/EscortDutyController.h"
#include "game/missions/story/modules/MissionModuleEnd.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/world/rewards/RewardDropper.h"

GT_DEFINE_TYPE(AddHUDForTargetController, "AddHUDForTargetController") {
    t.Field("maxNumberBot", &AddHUDForTargetController::maxNumberBot)
        .Field("spawnCustomBot", &AddHUDForTargetController::spawnCustomBot)
        .Field("customSkinBot", &AddHUDForTargetController::customSkinBot)
        .Field("customSkinAvatar", &AddHUDForTargetController::customSkinAvatar)
        .Field("index", &AddHUDForTargetController::index)
        .Field("HUD", &AddHUDForTargetController::HUD)
        .Field("config", &AddHUDForTargetController::config)
        .Field("listOfPointsSpawnBot", &AddHUDForTargetController::listOfPointsSpawnBot)
        .Field("listOfPointsPatrol", &AddHUDForTargetController::listOfPointsPatrol)
        .Field("IsDrop", &AddHUDForTargetController::IsDrop)
        .Field("IsBotImmortal", &AddHUDForTargetController::IsBotImmortal)
        .Field("UnloadAfterKillTarget", &AddHUDForTargetController::UnloadAfterKillTarget)
        .Field("startPoint", &AddHUDForTargetController::startPoint);
}
GT_DEFINE_TYPE(EscortDutyController, "EscortDutyController") {
    t.Field("_botController", &EscortDutyController::_botController);
}

namespace {
constexpr float kPatrolReach = 1;

// Returns null when the bot, its agent or the brain is absent, so callers need just one check.
NPCBrainStateMachine* BrainOf(engine::GameObject* bot) {
    auto* agent = bot ? bot->GetComponent<PedestrianAgent>() : nullptr;
    return agent ? agent->BrainState() : nullptr;
}

}  // namespace

void AddHUDForTargetController::Start() { StartRoutine(Place()); }

// Searches from the back, so an unset or vanished final point gives way to the one before it. Null
// when no point is left.
engine::Transform* AddHUDForTargetController::lastPoint() const {
    for (auto it = listOfPointsPatrol.rbegin(); it != listOfPointsPatrol.rend(); ++it)
        if (*it) return it->Get();
    return nullptr;
}

engine::Routine AddHUDForTargetController::Place() {
    // A negative count gives no bots. Bots and nextPatrol_ have the same size, so one index serves
    // both.
    Bots.assign(static_cast<size_t>(std::max(0, maxNumberBot)), {});
    nextPatrol_.assign(Bots.size(), 0);
    // The positions are copied once, so moving a patrol point later does not change the route the
    // bots walk, while lastPoint still returns the live transform.
    std::vector<glm::vec3> patrol;
    for (const auto& p : listOfPointsPatrol)
        if (p) patrol.push_back(p->GetPosition());
    _machineStatus.PatrolPositions = SharedArray<glm::vec3>::Make(patrol);
    while (!ActivitySystem::Instance()) co_await engine::WaitForFrame();
    while (!BotsPoolingManager::Instance()) co_await engine::WaitForFrame();
    MissionSystem* service = StoryService::Find();
    std::vector<engine::Transform*> points;
    for (const auto& p : listOfPointsSpawnBot)
        if (p) points.push_back(p.Get());
    // The skin address matters only for custom bots; pooled ones need just a spawn point and the
    // config.
    if (points.empty() || !config || (spawnCustomBot && customSkinBot.address.empty())) {
        if (service)
            MissionModuleEnd::FailForContent(*service, GetGameObject().GetName() + " has no spawn point, config or skin");
        co_return;
    }
    BotsPoolingManager* pool = BotsPoolingManager::Instance();
    for (size_t i = 0; i < Bots.size(); ++i) {
        if (spawnCustomBot) {
            if (Character* player = StoryService::PlayerCharacter(service)) _machineStatus.AttackTarget = &player->GetTransform();
            bot = pool->SpawnBotCustom(*config, customSkinBot);
            engine::GameObject* made = bot.Get();
            if (!made) {
                GT_CLOG_ERROR("the custom bot could not be made");
                continue;
            }
            if (auto* ragdoll = made->GetComponent<NPCRagdollAvatar>()) ragdoll->RagdollID = customSkinAvatar;
            if (auto* dropper = made->GetComponentInChildren<RewardDropper>(true)) dropper->DropAutoAssign = IsDrop;
            if (EntityHealth* health = MissionBots::HealthOf(*made)) health->IsImmortal = IsBotImmortal;
            currentBotTransform = &made->GetTransform();
        } else {
            bot = pool->GetPooledObject(*config);
        }
        engine::GameObject* placed = bot.Get();
        // A bot that could not be made leaves its slot in Bots empty. It uses up no spawn point
        // either, since index moves on only after a placement.
        if (!placed) continue;
        // Every point takes its turn, however many bots there are.
        MissionBots::PlaceAt(*placed, *points[static_cast<size_t>(std::max(0, index)) % points.size()]);
        // Four bots on three points, starting from index 0, land on points 0, 1, 2 and 0.
        index += 1;
        // The brain receives the status, attack target included, only when there is a route;
        // otherwise it keeps the one it has.
        if (!patrol.empty())
            if (NPCBrainStateMachine* b = BrainOf(placed)) b->StateStatus = _machineStatus;
        if (auto* agent = placed->GetComponent<PedestrianAgent>()) agent->SetOnMissionControlled(true);
        Bots[i] = placed;
        // Activated last, when position, brain status and mission control are already in place.
        placed->SetActive(true);
    }
    // Until this is set, FixedUpdate neither moves the marker nor looks at the target's health.
    _missionSystem = service;
    if (engine::Transform* start = startPoint.Get())
        if (Character* player = StoryService::PlayerCharacter(service)) {
            if (auto* move = player->MoveController())
                move->SetPositionAndRotation(start->GetPosition(), start->GetRotation());
            else
                player->GetTransform().SetPositionAndRotation(start->GetPosition(), start->GetRotation());
        }
}

// Runs for each walking bot in every physics step; botIndex picks that bot's own progress along
// the shared route.
void AddHUDForTargetController::Walk(engine::GameObject& walker, size_t botIndex) {
    const SharedArray<glm::vec3>& patrol = _machineStatus.PatrolPositions;
    if (patrol.Empty() || botIndex >= nextPatrol_.size()) return;
    NPCBrainStateMachine* b = BrainOf(&walker);
    // HoldToWaitPlayer disables the brain, so this check is what keeps a held bot from being sent
    // off again.
    if (!b || !b->IsEnabled()) return;
    int& next = nextPatrol_[botIndex];
    const glm::vec3 at = walker.GetTransform().GetPosition();
    glm::vec3 goal = patrol[static_cast<size_t>(next)];
    // Height is left out, so a point above or below the bot still counts as reached: a bot at (3,
    // 5, 4) and a point at (3.5, 0, 4) are 0.5 apart, within the limit of 1.
    if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(goal.x, goal.z)) <= kPatrolReach) {
        // The route is walked once; the last point is where the bot stays.
        if (next + 1 >= static_cast<int>(patrol.Length())) return;
        // next refers into nextPatrol_, so the advance is remembered for later calls. A call moves
        // on by one point at most.
        goal = patrol[static_cast<size_t>(++next)];
    }
    MissionBots::WalkTo(walker, goal);
}

void AddHUDForTargetController::FixedUpdate() {
    // A bot without a health part counts as living and keeps walking; inactive and dead ones are
    // passed over.
    for (size_t i = 0; i < Bots.size(); ++i)
        if (engine::GameObject* b = Bots[i].Get(); b && b->ActiveSelf())
            if (EntityHealth* h = MissionBots::HealthOf(*b); !h || h->IsAlive()) Walk(*b, i);
    MissionSystem* service = _missionSystem.Get();
    // The first slot is the target. The deaths of the other bots do not end the mission.
    engine::GameObject* target = Bots.empty() ? nullptr : Bots.front().Get();
    if (!service || !target) return;
    if (target->ActiveSelf())
        AddHUD(target->GetTransform());
    // Checked even while the target is inactive, so a target that is switched off on dying still
    // completes the mission.
    EntityHealth* health = MissionBots::HealthOf(*target);
    if (health && healthTarget.Get() != health) healthTarget = health;
    if (health && !health->IsAlive() && !flagEnd) {
        // Needed here because Complete does not touch allCompleted when it goes through the end
        // request.
        service->allCompleted = true;
        MissionModuleEnd::Complete(*service, UnloadAfterKillTarget);
        // A dead target stays in Bots, so without this flag the mission would be completed again
        // in every step.
        flagEnd = true;
    }
    if (!brain) brain = BrainOf(bot.Get());
}

void AddHUDForTargetController::AddHUD(engine::Transform& t) {
    if (engine::GameObject* hud = HUD.Get()) hud->GetTransform().SetPosition(t.GetPosition() + glm::vec3(0, kMarkerHeight, 0));
}

// Measures from bot, the last one made, not from the first slot of Bots; with a single bot they
// are the same. False while any of the parts is absent.
bool AddHUDForTargetController::IsClosePlayer() const {
    const engine::GameObject* b = bot.Get();
    const MissionSystem* service = _missionSystem.Get();
    const engine::Transform* player = service ? service->player() : nullptr;
    return b && player && glm::distance(b->GetTransform().GetPosition(), player->GetPosition()) <= kClosePlayer;
}

void AddHUDForTargetController::HoldToWaitPlayer(bool value) {
    NPCBrainStateMachine* b = BrainOf(bot.Get());
    if (!b) return;
    // Turning the brain off also stops Walk from giving new goals. holding_ records the hold so
    // that OnDestroy can release it.
    b->SetEnabled(!value);
    holding_ = value;
    if (!value) return;
    // The path and the movement already under way are ended here; releasing the hold needs no
    // counterpart, since Walk sets a goal again in its next call.
    if (NPCNavmeshSystem* navigation = b->NavigationSystem()) navigation->CancelPath();
    if (BotMovementController* move = b->MoveSystem()) move->Stop(true);
}

void AddHUDForTargetController::RemoveCustomBot(float delayTime) {
    if (engine::GameObject* b = bot.Get()) engine::World::Destroy(b, delayTime);
}

// The hold is released first, so a pooled bot goes back with its brain enabled.
void AddHUDForTargetController::OnDestroy() {
    // Pooled agents go back to the crowd, custom copies go: none outlives the scene still held.
    if (holding_) HoldToWaitPlayer(false);
    for (const auto& ref : Bots) {
        engine::GameObject* b = ref.Get();
        if (!b) continue;
        if (spawnCustomBot) {
            engine::World::Destroy(b);
        } else {
            if (auto* agent = b->GetComponent<PedestrianAgent>()) agent->SetOnMissionControlled(false);
            b->SetActive(false);
        }
    }
}

// Polls in every physics step: it first locks the player's interaction, then waits for the bot to
// reach the last point, then for the player to come near. The early returns cover parts that may
// appear later, such as a bot that Place has not made yet.
void EscortDutyController::FixedUpdate() {
    AddHUDForTargetController* module = _botController.Get();
    engine::GameObject* escorted = module ? module->currentBot() : nullptr;
    engine::Transform* last = module ? module->lastPoint() : nullptr;
    if (!escorted || !last) return;
    if (!_missionSystem) _missionSystem = StoryService::Find();
    MissionSystem* service = _missionSystem.Get();
    if (!service) return;
    if (!characterInteractor)
        if (Character* player = StoryService::PlayerCharacter(service)) characterInteractor = player->InteractorController();
    CharacterInteractor* interactor = characterInteractor.Get();
    if (!setInitFlag && interactor) {
        // No interaction during the escort, getting into cars included.
        interactor->CanInteract = false;
        // Two flags because they end differently: setInitFlag stays set so the lock is applied
        // once, while locked_ is cleared by Unlock. With locked_ alone, the step after completion
        // would lock the player again.
        setInitFlag = true;
        locked_ = true;
    }
    // Height counts here, unlike in the patrol check. Once flag is set, the escort is over and
    // nothing below runs again.
    if (flag || glm::distance(escorted->GetTransform().GetPosition(), last->GetPosition()) > kArrived) return;
    // Repeated in every step while the bot is at the point and the player is still away.
    module->HoldToWaitPlayer(true);
    const engine::Transform* player = service->player();
    if (!player || glm::distance(player->GetPosition(), escorted->GetTransform().GetPosition()) > kPlayerNear) return;
    // Comes before EndMission, so whatever reacts to the end finds the player able to interact.
    Unlock();
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    service->allCompleted = true;
    // The bot is not removed at completion but when the mission scene closes.
    service->OnCancelMissionScene.AddOnce(this, &EscortDutyController::RemoveBot);
    flag = true;
}

void EscortDutyController::Unlock() {
    // Undoes only a lock this component applied. Both completion and OnDestroy call it, and the
    // second call finds nothing to do.
    if (!locked_) return;
    locked_ = false;
    if (CharacterInteractor* interactor = characterInteractor.Get()) interactor->CanInteract = true;
}

void EscortDutyController::RemoveBot(MissionEndType) {
    if (AddHUDForTargetController* module = _botController.Get()) module->RemoveCustomBot(0);
}

void EscortDutyController::OnDestroy() {
    // A failed or abandoned escort must not leave the player unable to interact.
    Unlock();
    // Drops the RemoveBot subscription if the mission scene has not closed by now, so the service
    // does not call a destroyed component.
    if (MissionSystem* service = _missionSystem.Get()) service->OnCancelMissionScene.RemoveAll(this);
}
