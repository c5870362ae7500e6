#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class PlayerSpawner;
class CharacterControlEntity;
class Character;

// Reports the local player getting into a car that is not traffic, taking a seat from a driver,
// and leaving a car; it follows each new player character the spawner makes.
class LogPlayerVehicle : public engine::Component {
    GT_TYPE(LogPlayerVehicle, engine::Component)
public:
    engine::Ref<PlayerSpawner> playerSpawner;
    engine::Ref<CharacterControlEntity> playerControlEntity;
    engine::Ref<Character> player;

    void OnInteractWithItemCallback(int interactiveId, int characterId);
    void VehicleTheftEvent(int vehicleId, int characterId);
    void PlayerControlEntity_OnForceReleaseEvt();
    void PlayerReviceCallback();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine AttachWhenReady();
    engine::Routine FollowRespawn();
};
