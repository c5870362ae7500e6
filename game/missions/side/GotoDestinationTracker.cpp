/*
 * Runs a route mission by leading the player through a list of points in order, with a marker on
 * the current one. Init copies the points from the task and looks up the player's control and
 * health components, which the later checks rely on. FixedUpdate then gathers physics time and
 * runs a distance check at a set rate. Reaching the last point reports the task done, while death
 * or an empty route resets the mission; both endings set ended_ and destroy this object.
 */
#include "game/missions/side/GotoDestinationTracker.h"

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/missions/side/MoveToTargetTask.h"
#include "game/missions/side/RenderHUDController.h"

using MissionCore::ISystemOfMission;

GT_DEFINE_TYPE(GotoDestinationTracker, "GotoDestinationTracker") {
    t.Field("updateRate", &GotoDestinationTracker::updateRate)
        .Field("VehicleObject", &GotoDestinationTracker::VehicleObject)
        .Field("PositioningOfPoint", &GotoDestinationTracker::PositioningOfPoint)
        .Field("disInteractiveInCar", &GotoDestinationTracker::disInteractiveInCar)
        .Field("disInteractiveOutCar", &GotoDestinationTracker::disInteractiveOutCar)
        .Field("isHaveCar", &GotoDestinationTracker::isHaveCar);
}

void GotoDestinationTracker::Init(const MissionCore::TaskPtr& value) {
    auto task = std::dynamic_pointer_cast<MissionCore::MoveToTargetTask>(value);
    GT_CFAIL_IF(!task, "the go-to tracker was handed a task of another kind");
    listPointInMission = task->points;
    indexNode = 0;
    if (listPointInMission.empty()) {
        // Nothing to reach: the mission is given back rather than left current for ever.
        GT_CLOG_ERROR("go-to task '" << task->IdTask << "' has no points; the mission waits again");
        failAtStart_ = true;
        return;
    }
    currentPoint = listPointInMission.front();
    // The marker is optional: without a template, HUD and _hudController stay unset, and the
    // periodic check skips them while still tracking distance.
    if (!PositioningOfPoint.Empty())
        if (engine::GameObject* marker = engine::Instantiate(PositioningOfPoint, &GetTransform())) {
            HUD = &marker->GetTransform();
            _hudController = marker->GetComponent<RenderHUDController>();
            marker->GetTransform().SetPosition(currentPoint);
        }
    if (Character* local = EntityManager::Local()) {
        _characterControlEntity = local->GetGameObject().GetComponent<CharacterControlEntity>();
        _entityHealth = local->CharacterHealth();
    }
    if (isHaveCar) PhoneEvent::OnCallVehicle.Raise(5);
}

void GotoDestinationTracker::CallVehicle(float) {
    PhoneEvent::OnCallVehicle.Raise(5);
}

// Without a control component this returns false, so the on-foot radius applies.
bool GotoDestinationTracker::onCar() const {
    const CharacterControlEntity* control = _characterControlEntity.Get();
    return control && control->IsControlEntity();
}

void GotoDestinationTracker::MissionFailed() {
    // Set before the destroy request so that any further physics step returns at once and cannot
    // end the mission twice.
    ended_ = true;
    if (ISystemOfMission* service = ISystemOfMission::Instance()) service->ResetCurrentMissionStatus();
    engine::World::Destroy(&GetGameObject());
}

void GotoDestinationTracker::FixedUpdate() {
    if (ended_) return;
    // Ended on the first step: the registration that made this tracker is still under way.
    if (failAtStart_) {
        MissionFailed();
        return;
    }
    timeSinceLastUpdate += engine::Time::FixedDeltaTime();
    // With updateRate 4 and a 0.02 s step, the check runs on the 13th step, at about 0.26 s; the
    // excess over 0.25 s is dropped.
    if (timeSinceLastUpdate >= 1.0f / updateRate) {
        CustomUpdateFunction();
        timeSinceLastUpdate = 0;
    }
}

void GotoDestinationTracker::CustomUpdateFunction() {
    if (listPointInMission.empty()) return;
    if (EntityHealth* health = _entityHealth.Get(); health && !health->IsAlive()) MissionFailed();
    // Chosen anew on each check because the player may enter or leave a car between points.
    distanceInteraction = onCar() ? disInteractiveInCar : disInteractiveOutCar;
    if (RenderHUDController* hud = _hudController.Get()) hud->CustomUpdate(onCar());
    Character* local = EntityManager::Local();
    if (local && indexNode < static_cast<int>(listPointInMission.size()) &&
        glm::distance(local->GetTransform().GetPosition(), currentPoint) <= distanceInteraction) {
        // At most one point is passed per check, even if the next is already in range. With three
        // points the index goes 0, 1, 2, and reaching 3 completes the task.
        ++indexNode;
        if (indexNode >= static_cast<int>(listPointInMission.size())) {
            // After a reset in this same check there is no current mission and this does nothing.
            if (ISystemOfMission* service = ISystemOfMission::Instance()) service->SetDoneCurrentTask();
            ended_ = true;
            engine::World::Destroy(&GetGameObject());
        } else {
            currentPoint = listPointInMission[static_cast<size_t>(indexNode)];
        }
    }
    // Compares against currentPoint after any advance, so the marker jumps to the new point within
    // the same check.
    if (engine::Transform* hud = HUD.Get(); hud && glm::distance(hud->GetPosition(), currentPoint) > 0.1f)
        hud->SetPosition(currentPoint);
}
