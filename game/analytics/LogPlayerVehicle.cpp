/*
 * Reports the local player entering, hijacking and leaving cars. A routine waits for the spawner
 * and then for its character before it hooks anything. Entering and theft arrive on the static
 * GameWorldEvent hub and are filtered by IsLocal; leaving comes from the control entity of the
 * current body, which FollowRespawn looks up again after each spawn signal.
 */
#include "game/analytics/LogPlayerVehicle.h"

#include "engine/core/GameObject.h"
#include "game/activity/GameActivityTracker.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/player/PlayerSpawner.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(LogPlayerVehicle, "LogPlayerVehicle") {}

namespace {
void Send(Activity_GameEvent_PlayerVehicle::Id id) {
    GameActivityTracker::CallEvent(Activity_GameEvent_PlayerVehicle{id});
}
// Also false while there is no entity manager, so a true answer tells the caller that the manager
// exists; OnInteractWithItemCallback relies on this.
bool IsLocal(int characterId) {
    EntityManager* entities = EntityManager::Instance();
    return entities && entities->IsEntityLocal(characterId);
}
}  // namespace

void LogPlayerVehicle::Start() {
    StartRoutine(AttachWhenReady());
}

engine::Routine LogPlayerVehicle::AttachWhenReady() {
    co_await engine::WaitUntil([] { return PlayerSpawner::Instance() != nullptr; });
    playerSpawner = PlayerSpawner::Instance();
    // The wait also ends when the spawner goes away, as no character would come then. The
    // reference must be tested first, before it is followed.
    co_await engine::WaitUntil([this] { return !playerSpawner.Get() || playerSpawner->_player() != nullptr; });
    PlayerSpawner* spawner = playerSpawner.Get();
    // Either condition may have ended the wait, so the spawner is fetched and tested again before
    // its character is used.
    if (!spawner) co_return;
    engine::GameObject* body = spawner->_player();
    // The first character is heard when it starts to leave a car by itself.
    playerControlEntity = body->GetComponentInChildren<CharacterControlEntity>(true);
    // A body without a control entity costs only the exit records; the steps below still run.
    if (CharacterControlEntity* control = playerControlEntity.Get())
        control->OnReleaseEvt.Add(this, &LogPlayerVehicle::PlayerControlEntity_OnForceReleaseEvt);
    spawner->OnSpawnPlayer.Add(this, &LogPlayerVehicle::PlayerReviceCallback);
    player = body->GetComponentInChildren<Character>(true);
    GameWorldEvent::OnInteractWithItemEvent.Add(this, &LogPlayerVehicle::OnInteractWithItemCallback);
    GameWorldEvent::OnVehicleTheftEvent.Add(this, &LogPlayerVehicle::VehicleTheftEvent);
}

void LogPlayerVehicle::PlayerReviceCallback() {
    // A routine rather than a direct lookup, because the new body may not be in place yet when the
    // signal arrives.
    StartRoutine(FollowRespawn());
}

// A respawned character is heard when control of the car is released, at the end of any exit.
engine::Routine LogPlayerVehicle::FollowRespawn() {
    co_await engine::WaitUntil([this] { return !playerSpawner.Get() || playerSpawner->_player() != nullptr; });
    PlayerSpawner* spawner = playerSpawner.Get();
    if (!spawner) co_return;
    engine::GameObject* body = spawner->_player();
    playerControlEntity = body->GetComponentInChildren<CharacterControlEntity>(true);
    if (CharacterControlEntity* control = playerControlEntity.Get())
        control->OnForceReleaseEvt.Add(this, &LogPlayerVehicle::PlayerControlEntity_OnForceReleaseEvt);
    player = body->GetComponentInChildren<Character>(true);
}

void LogPlayerVehicle::OnDestroy() {
    GameWorldEvent::OnVehicleTheftEvent.Remove(this, &LogPlayerVehicle::VehicleTheftEvent);
    GameWorldEvent::OnInteractWithItemEvent.Remove(this, &LogPlayerVehicle::OnInteractWithItemCallback);
}

// Serves OnReleaseEvt of the first character as well as OnForceReleaseEvt of later ones, so both
// kinds of exit give the same record.
void LogPlayerVehicle::PlayerControlEntity_OnForceReleaseEvt() {
    Send(Activity_GameEvent_PlayerVehicle::EXIT_CAR);
}

void LogPlayerVehicle::OnInteractWithItemCallback(int interactiveId, int characterId) {
    if (!IsLocal(characterId)) return;
    EntityManager* entities = EntityManager::Instance();
    entities->Clean();
    engine::GameObject* target = nullptr;
    // An id may be unknown or lead to an empty object; both end here without a record.
    if (!entities->TryGetObjectById(interactiveId, target) || !target) return;
    const VehicleInteractive* seat = target->GetComponent<VehicleInteractive>();
    // The event covers items of other kinds too: a target without VehicleInteractive gives a null
    // seat and sends nothing. Thefts have their own event, handled in VehicleTheftEvent.
    if (seat && !seat->isTrafficVehicle) Send(Activity_GameEvent_PlayerVehicle::ENTER_CAR);
}

// Only who took the vehicle matters; its id is not recorded.
void LogPlayerVehicle::VehicleTheftEvent(int, int characterId) {
    if (IsLocal(characterId)) Send(Activity_GameEvent_PlayerVehicle::HIJACK_CAR);
}
