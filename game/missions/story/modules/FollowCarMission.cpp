/*
 * Moves a lead car along a list of points and ends the mission when car and player have both
 * arrived. The mission controller runs the mover: each frame it sets isMove from the player's
 * distance, calls CustomUpdate and then reads isCame. Init must come before the first
 * CustomUpdate, because it builds the point list. The exit and interaction locks are taken early,
 * tracked by two flags and given back by Unlock after the end, on failure or on destruction.
 */
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/VehicleInput.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/FollowCarMissionController.h"
#include "game/missions/story/modules/MissionModuleEnd.h"
#include "game/missions/story/modules/PathCarController.h"
#include "game/vehicles/PlayerCarController.h"

GT_DEFINE_TYPE(PathCarController, "PathCarController") {
    t.Field("autoCar", &PathCarController::autoCar)
        .Field("speedRun", &PathCarController::speedRun)
        .Field("speedRotate", &PathCarController::speedRotate)
        .Field("HUD", &PathCarController::HUD)
        .Field("path", &PathCarController::path);
}
GT_DEFINE_TYPE(FollowCarMissionController, "FollowCarMissionController") {
    t.Field("_pathCarController", &FollowCarMissionController::_pathCarController)
        .Field("distanceConditionStop", &FollowCarMissionController::distanceConditionStop)
        .Field("finalPoint", &FollowCarMissionController::finalPoint)
        .Field("finalObj", &FollowCarMissionController::finalObj);
}

bool PathCarController::HasPath() const {
    for (const auto& p : path)
        if (p) return true;
    return false;
}

void PathCarController::Init() {
    // Leaves the earlier state untouched when there is nothing to drive; past this test the
    // filtered list has at least one point, which front() below needs.
    if (!HasPath()) return;
    listPoint.clear();
    for (const auto& p : path)
        if (p) listPoint.push_back(p);
    currentPoint = listPoint.front();
    isCame_ = false;
    isMove = false;
    isDone = false;
    index = 0;
}

bool PathCarController::IsCameCurrentPoint() const {
    const engine::Transform* car = autoCar.Get();
    const engine::Transform* point = currentPoint.Get();
    return car && point && glm::distance(car->GetPosition(), point->GetPosition()) <= kReachPoint;
}

void PathCarController::CustomUpdate(engine::Transform* finalPoint) {
    engine::Transform* car = autoCar.Get();
    engine::Transform* marker = HUD.Get();
    // The marker is required for driving too: without one the car stays where it is.
    if (!car || listPoint.empty() || !marker) return;
    marker->SetPosition(car->GetPosition() + glm::vec3(0, kMarkerHeight, 0));
    AutoMoveToPath(finalPoint);
}

void PathCarController::AutoMoveToPath(engine::Transform* finalPoint) {
    // Arrival is judged further down, so it too waits while the player is too far behind the car.
    if (!isMove || isCame_) return;
    engine::Transform* car = autoCar.Get();
    if (!car || !currentPoint) return;
    const int count = static_cast<int>(listPoint.size());
    // index counts arrivals, not the point being driven to. With points A, B, C, reaching A keeps
    // A and makes index 1, the next frame takes B with 2, and reaching B takes C with 3, after
    // which this branch is closed.
    if (IsCameCurrentPoint() && index < count) {
        // The first arrival takes the first point again; each later one takes the next.
        if (engine::Transform* next = listPoint[static_cast<size_t>(index)].Get()) currentPoint = next;
        index += 1;
    }
    const glm::vec3 target = currentPoint->GetPosition();
    // index reaches count as soon as the last point becomes the target, so the distance test is
    // what tells driving there from being there.
    if (index == count && glm::distance(car->GetPosition(), target) <= kLastPoint) isDone = true;
    const float dt = engine::Time::DeltaTime();
    // Scaling by the frame time makes speedRun a speed per second: at 10, a frame of 0.02 s moves
    // the car up to 0.2.
    car->SetPosition(engine::math::MoveTowards(car->GetPosition(), target, speedRun * dt));
    const glm::vec3 toPoint = target - car->GetPosition();
    // At the point there is no direction to face; the car keeps its heading.
    if (glm::length(toPoint) > 1e-4f)
        car->SetRotation(engine::math::Slerp(car->GetRotation(), engine::math::LookRotation(toPoint), dt * speedRotate));
    const MissionSystem* service = StoryService::Find();
    const engine::Transform* player = service ? service->player() : nullptr;
    // isDone stays set once the car has arrived, so the player may come later. Setting isCame_
    // ends the movement for good.
    if (isDone && player && finalPoint &&
        glm::distance(player->GetPosition(), finalPoint->GetPosition()) <= kPlayerAtFinal)
        isCame_ = true;
}

PlayerCarController* FollowCarMissionController::CarControl() const {
    VehicleInput* input = vehicleInput.Get();
    if (!input) return nullptr;
    if (auto* control = dynamic_cast<PlayerCarController*>(input->GetPlayerCarController())) return control;
    return input->GetComponent<PlayerCarController>();
}

void FollowCarMissionController::LockExit() {
    // After the end the lock is still renewed while exitLocked_ is set; once Unlock clears it,
    // this test keeps the next frame from locking again.
    if (failed_ || (isMissionDone && !exitLocked_)) return;
    // Held every frame until the release: a driving controller that starts later clears it.
    if (PlayerCarController* control = CarControl()) {
        control->LockExitCar(true);
        exitLocked_ = true;
    }
}

void FollowCarMissionController::Awake() {
    GT_CLOG_DEBUG("Finding...");
    if (engine::World* world = engine::World::Current()) vehicleInput = world->FindObjectOfType<VehicleInput>();
    LockExit();
    GT_CLOG_DEBUG("Found");
}

void FollowCarMissionController::Update() {
    // Without a vehicle input nothing below runs, the setup included.
    if (!vehicleInput) return;
    // The driving controller may be made only when the player first drives.
    LockExit();
    PathCarController* mover = _pathCarController.Get();
    if (!flagInit) {
        MissionSystem* service = StoryService::Find();
        if (!service) return;
        _missionSystem = service;
        player = service->player();
        if (Character* character = StoryService::PlayerCharacter(service))
            characterInteractor = character->InteractorController();
        if (CharacterInteractor* interactor = characterInteractor.Get()) {
            interactor->CanInteract = false;
            interactLocked_ = true;
        }
        // Set before the content check, so a failed check is reported once and not every frame.
        flagInit = true;
        if (!mover || !mover->HasPath() || !mover->targetCar()) {
            // Must be set before Unlock, or the next Update would lock the exit again.
            failed_ = true;
            Unlock();
            MissionModuleEnd::FailForContent(*service, GetGameObject().GetName() + " has no lead car or path points");
            return;
        }
        mover->Init();
        if (engine::GameObject* marker = finalObj.Get()) marker->SetActive(false);
    }
    if (failed_ || !mover) return;
    const engine::Transform* car = mover->targetCar();
    const engine::Transform* follower = player.Get();
    // Decided anew each frame: at the default 25 the car drives with the player 24 away and waits
    // at 26. Without a player it does not move.
    mover->isMove = follower && car && glm::distance(car->GetPosition(), follower->GetPosition()) <= distanceConditionStop;
    mover->CustomUpdate(finalPoint.Get());
    if (mover->IsThisPoint(finalPoint.Get()))
        if (engine::GameObject* marker = finalObj.Get()) marker->SetActive(true);
    if (mover->isCame() && !isMissionDone) EndMission();
}

void FollowCarMissionController::EndMission() {
    if (isMissionDone) return;
    MissionSystem* service = _missionSystem.Get();
    if (!service) service = StoryService::Find();
    // isMissionDone is still false here, so Update can try again on a later frame.
    if (!service) return;
    isMissionDone = true;
    StartRoutine(Release());
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    service->allCompleted = true;
}

engine::Routine FollowCarMissionController::Release() {
    co_await engine::WaitForSeconds(kReleaseDelay);
    Unlock();
}

void FollowCarMissionController::Unlock() {
    if (interactLocked_)
        if (CharacterInteractor* interactor = characterInteractor.Get()) interactor->CanInteract = true;
    // Clearing the flags makes a second call harmless, as when OnDestroy follows the delayed
    // release.
    interactLocked_ = false;
    if (exitLocked_)
        if (PlayerCarController* control = CarControl()) control->LockExitCar(false);
    exitLocked_ = false;
}

void FollowCarMissionController::OnDestroy() {
    // The scene may close before the release delay is over: the player is never left locked.
    Unlock();
}
