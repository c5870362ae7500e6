/*
 * Turns the player's progress along a route into police placements and one scripted stop. Start
 * parks the car and caches the player's parts, then Update compares the route's current node with
 * the marked ones, calling Release for a police group or starting StopSequence. Police calls go to
 * EscapeCopHooks when set and otherwise to the scene's handler. The flags forceStopped_ and
 * interactionForbidden_ record what was taken from the player, so that OnDestroy can give it back
 * if the sequence is cut short.
 */
#include "game/missions/story/modules/EscapeCopController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/VehicleInput.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/NodeInMissionDestinationManager.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/EscapeCopHooks.h"
#include "game/npc/police/PoliceObjectHandler.h"
#include "game/vehicles/PlayerCarController.h"

GT_DEFINE_TYPE(EscapeCopController, "EscapeCopController") {
    using C = EscapeCopController;
    t.Field("posPaking", &C::posPaking)
        .Field("_nodeInMissionDestinationManager", &C::_nodeInMissionDestinationManager)
        .Field("pointOutOfGas", &C::pointOutOfGas)
        .Field("pointPolice1", &C::pointPolice1)
        .Field("pointPolice2", &C::pointPolice2)
        .Field("pointPolice3", &C::pointPolice3)
        .Field("pointPolice4", &C::pointPolice4)
        .Field("posPolice1", &C::posPolice1)
        .Field("posPolice2", &C::posPolice2)
        .Field("posPolice3", &C::posPolice3)
        .Field("posPolice4", &C::posPolice4)
        .Field("posCarPolice1", &C::posCarPolice1)
        .Field("posCarPolice2", &C::posCarPolice2)
        .Field("posCarPolice3", &C::posCarPolice3)
        .Field("posCarPolice4", &C::posCarPolice4)
        .Field("posZonePolice", &C::posZonePolice)
        .Field("escapeCam", &C::escapeCam);
}

// Gathers the numbered fields of one group so that the callers can loop. The last member is a
// reference to the zone flag itself, so marking the group released changes the controller. An
// index outside 0 to 2 gives the fourth group.
EscapeCopController::Group EscapeCopController::GroupAt(int k) {
    switch (k) {
        case 0: return {pointPolice1.Get(), posPolice1, posCarPolice1, zone1};
        case 1: return {pointPolice2.Get(), posPolice2, posCarPolice2, zone2};
        case 2: return {pointPolice3.Get(), posPolice3, posCarPolice3, zone3};
        default: return {pointPolice4.Get(), posPolice4, posCarPolice4, zone4};
    }
}

PlayerCarController* EscapeCopController::CarControl() const {
    VehicleInput* input = vehicleInput.Get();
    if (!input) return nullptr;
    // A null or a controller of another type fails the cast; the component beside the input is
    // tried next.
    if (auto* control = dynamic_cast<PlayerCarController*>(input->GetPlayerCarController())) return control;
    return input->GetComponent<PlayerCarController>();
}

bool EscapeCopController::Driving() const {
    const CharacterControlEntity* control = characterControlEntity.Get();
    return control && control->IsControlEntity();
}

void EscapeCopController::Start() {
    // Holds Update back until the references below are looked up and the car is parked.
    flagInit = false;
    // The cut waits for the stop.
    if (engine::GameObject* cam = escapeCam.Get()) cam->SetActive(false);
    if (engine::World* world = engine::World::Current()) vehicleInput = world->FindObjectOfType<VehicleInput>();
    _missionSystem = StoryService::Find();
    if (EntityManager* entities = EntityManager::Instance()) character = entities->LocalCharacter();
    if (Character* c = character.Get()) {
        characterControlEntity = c->GetGameObject().GetComponent<CharacterControlEntity>();
        player = &c->GetTransform();
    }
    GT_CLOG_DEBUG("control entity " << (characterControlEntity ? characterControlEntity->GetGameObject().GetName() : "none"));
    if (Driving()) {
        if (Entity* seat = characterControlEntity->CurrentSeatEntity()) {
            // The seat entity's object is treated as the car: its transform is the one moved to
            // the parking point.
            currentCar = &seat->GetGameObject().GetTransform();
            if (engine::Transform* park = posPaking.Get()) {
                currentCar->SetPositionAndRotation(park->GetPosition(), park->GetRotation());
                // Without this the car would carry its old speed away from the parking point.
                if (auto* body = seat->GetGameObject().GetComponent<engine::Rigidbody>()) body->SetVelocity(glm::vec3(0));
            }
        }
    } else {
        GT_CLOG_INFO("the escape starts on foot: no car to park");
    }
    // Set on foot as well, so the police groups and the stop still work without a car.
    flagInit = true;
}

void EscapeCopController::Update() {
    if (!flagInit) return;
    NodeInMissionDestinationManager* route = _nodeInMissionDestinationManager.Get();
    const engine::Transform* node = route ? route->currentPoint() : nullptr;
    // Leaving on a null node also means that an unset police or fuel point, which is null too, can
    // never match below.
    if (!node) return;
    for (int k = 0; k < kGroups; ++k) {
        const Group g = GroupAt(k);
        // Groups that share a node are released in the same frame; the flag keeps each from being
        // placed again while the node stays current.
        if (g.node == node && !g.released) Release(g, k);
    }
    if (node == pointOutOfGas.Get() && !flag) {
        // Set before the routine starts, since the node can stay current for many frames and each
        // would start another sequence.
        flag = true;
        StartRoutine(StopSequence());
    }
}

namespace {
// The City's police; the hooks stand in for it where a test sets them.
PoliceObjectHandler* ScenePolice() {
    engine::World* world = engine::World::Current();
    return world ? world->FindObjectOfType<PoliceObjectHandler>() : nullptr;
}
}  // namespace

void EscapeCopController::Release(const Group& group, int k) {
    // Marked before the police are looked up, so a group that finds none is not tried again and
    // warns once. The const group still allows the write because the member is a reference.
    group.released = true;
    PoliceObjectHandler* police = ScenePolice();
    // Both hooks are needed: with only one set, officers and cars alike go to the scene's police.
    const bool hooked = EscapeCopHooks::setPoliceAtPoint && EscapeCopHooks::setPoliceCarAtPoint;
    if (!hooked && !police) {
        GT_CLOG_WARNING("no police to place: group " << k + 1 << " stays empty");
        return;
    }
    for (const auto& at : group.officers)
        if (const engine::Transform* t = at.Get()) {
            GT_CLOG_DEBUG("officer at " << t->GetPosition().x << ", " << t->GetPosition().z);
            if (hooked) EscapeCopHooks::setPoliceAtPoint(t->GetPosition(), t->GetRotation());
            else police->SetPoliceAtPoint(t->GetPosition(), t->GetRotation());
        }
    // Used by the hook only and null without a character; the scene's police take the character
    // reference instead.
    engine::Transform* target = character ? &character->GetTransform() : nullptr;
    for (const auto& at : group.cars)
        if (const engine::Transform* t = at.Get()) {
            if (hooked) EscapeCopHooks::setPoliceCarAtPoint(t->GetPosition(), t->GetRotation(), target);
            else police->SetPoliceCarAtPoint(t->GetPosition(), t->GetRotation(), character);
        }
}

void EscapeCopController::ClearPolice() {
    // Tested apart from the placing hooks, so clearing can go to a hook while placing went to the
    // scene, or the other way round.
    if (EscapeCopHooks::resetActiveList)
        EscapeCopHooks::resetActiveList();
    else if (PoliceObjectHandler* police = ScenePolice())
        police->ResetActiveList();
    else
        GT_CLOG_WARNING("no police to clear");
}

void EscapeCopController::ForbidInteraction() {
    if (Character* c = character.Get())
        if (auto* interactor = c->InteractorController()) {
            interactor->CanInteract = false;
            // Recorded only when an interactor was really switched off, so OnDestroy does not
            // enable one this controller left alone.
            interactionForbidden_ = true;
        }
}

// Driving, the exit comes 3 s after the stop, the cut starts at 4.5 s and ends at 7.5 s. On foot
// the first two waits are skipped and the cut runs from 0 to 3 s.
engine::Routine EscapeCopController::StopSequence() {
    if (Driving()) {
        // Read again because the player may have changed cars since Start.
        if (Entity* seat = characterControlEntity->CurrentSeatEntity()) currentCar = &seat->GetGameObject().GetTransform();
        if (PlayerCarController* control = CarControl()) {
            control->IsForceStop(true);
            forceStopped_ = true;
        }
        if (!EscapeCopHooks::tryPlayingLog || !EscapeCopHooks::tryPlayingLog("OutOfGas"))
            GT_CLOG_DEBUG("no tutorial director to play OutOfGas");
        co_await engine::WaitForSeconds(kBeforeExit);
        // Looked up afresh after the wait, as the controller held before it may be gone.
        if (PlayerCarController* control = CarControl()) control->ExitCar();
        co_await engine::WaitForSeconds(kBeforeCut);
    }
    if (engine::GameObject* cam = escapeCam.Get()) cam->SetActive(true);
    co_await engine::WaitForSeconds(kCut);
    if (engine::GameObject* cam = escapeCam.Get()) cam->SetActive(false);
    ClearPolice();
    ForbidInteraction();
    // The forced stop lasts through the cut and is lifted here, while interaction stays off until
    // OnDestroy.
    if (forceStopped_)
        if (PlayerCarController* control = CarControl()) control->IsForceStop(false);
    forceStopped_ = false;
    // Set last, so IsStopSequenceDone turns true only after the police are cleared and the forced
    // stop is lifted.
    stopDone_ = true;
}

void EscapeCopController::OnDestroy() {
    // Whatever the end, the player is not left unable to drive or to interact.
    if (forceStopped_)
        if (PlayerCarController* control = CarControl()) control->IsForceStop(false);
    if (interactionForbidden_)
        if (Character* c = character.Get())
            if (auto* interactor = c->InteractorController()) interactor->CanInteract = true;
}
