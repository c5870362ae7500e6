/*
 * Turns a list of path corners into throttle, brake and steering inputs on a VehicleController,
 * then steps that controller itself. ManualFixedUpdate runs the whole chain in order: stop latch,
 * arrival test against the local player, timed path refresh, choice of corner, steering, speed.
 * The latch isFirstTimeReachedTarget_ ties it together: once set, later steps only write the stop
 * inputs until OnEnable or the setter clears it. OnEnable needs targetVehicle assigned beforehand,
 * because a step does nothing while vehicleTransform is null.
 */
#include "game/vehicles/TrafficVehicleAI.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/vehicles/VehicleController.h"

GT_DEFINE_TYPE(TrafficVehicleAI, "TrafficVehicleAI") {
    t.Field("targetVehicle", &TrafficVehicleAI::targetVehicle)
        .Field("maxSteerRequest", &TrafficVehicleAI::maxSteerRequest)
        .Field("maxFrameSlowdown", &TrafficVehicleAI::maxFrameSlowdown)
        .Field("defaultSlowdownDistance", &TrafficVehicleAI::defaultSlowdownDistance)
        .Field("transforms", &TrafficVehicleAI::transforms);
}

namespace {
void DefaultPathRequest(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& out) {
    out = engine::Navigation::FindPath(start, end).corners;
}
}  // namespace

// Clearing the latch lets a car that had stopped drive again when it is re-enabled. The path, its
// index and the timer are kept, so it resumes on the old corners until the next refresh.
void TrafficVehicleAI::OnEnable() {
    if (VehicleController* vc = targetVehicle.Get()) {
        vehicleTransform = &vc->GetTransform();
        vehicleRb = vc->GetComponent<engine::Rigidbody>();
    }
    isFirstTimeReachedTarget_ = false;
}

void TrafficVehicleAI::WriteStop() {
    VehicleController* vc = targetVehicle.Get();
    if (!vc) return;
    vc->throttleInput = 0;
    vc->steerInput = 0;
    vc->brakeInput = 1;
    vc->handbrakeInput = 1;
}

void TrafficVehicleAI::ForceStopVehicle() {
    WriteStop();
}

// The control component is cached and looked up again only when the local player is a different
// game object. The range depends on whether the player controls an entity: at 10 units a
// controlling player counts as reached (limit 15), one on foot does not (limit 5). Without a
// player or control component the answer is false.
bool TrafficVehicleAI::IsArrivedOnTarget() {
    Character* player = EntityManager::Local();
    if (!player) return false;
    CharacterControlEntity* control = cachedPlayerControlEntity.Get();
    if (!control || &control->GetGameObject() != &player->GetGameObject()) {
        control = player->GetComponent<CharacterControlEntity>();
        cachedPlayerControlEntity = control;
    }
    if (!control) return false;
    const float d = glm::distance(GetTransform().GetPosition(), player->GetTransform().GetPosition());
    return d <= (control->IsControlEntity() ? DistanceToStopInVehicle : DistanceToStopOnFoot);
}

// The goal is taken by value because its height is flattened to 0 before the request; the start
// keeps its own height.
void TrafficVehicleAI::RefreshPath(const glm::vec3& from, glm::vec3 to) {
    to.y = 0;
    std::vector<glm::vec3> path;
    (RequestNewPath ? RequestNewPath : PathRequest(DefaultPathRequest))(from, to, path);
    if (!path.empty()) {
        // Copied before the move below, which leaves path without its corners. The index restarts
        // because it belonged to the old list.
        currentPath = path;
        lastPath = std::move(path);
        currentIndex = 0;
    } else if (!lastPath.empty()) {
        // Keep following the previous path where the car is on it.
        currentPath = lastPath;
    } else {
        // With no path found so far, the empty list makes ManualFixedUpdate aim straight at the
        // player.
        currentPath.clear();
    }
}

void TrafficVehicleAI::ManualFixedUpdate() {
    Character* player = EntityManager::Local();
    if (!player) return;
    VehicleController* vc = targetVehicle.Get();
    engine::Transform* body = vehicleTransform.Get();
    if (!vc || !body) return;
    // Tested before the arrival check, so a player who moves away later does not set the car going
    // again.
    if (isFirstTimeReachedTarget_) {
        WriteStop();
        return;
    }
    if (IsArrivedOnTarget()) {
        isFirstTimeReachedTarget_ = true;
        return;
    }
    const glm::vec3 self = GetTransform().GetPosition();
    const glm::vec3 playerPos = player->GetTransform().GetPosition();
    const float step = engine::Time::FixedDeltaTime();
    elapsed += step;
    // Subtracting 1 instead of zeroing carries the remainder over: 1.01 leaves 0.01, so refreshes
    // keep averaging one per second. Until the first one the path is empty and the player's own
    // position is the target.
    if (elapsed > 1) {
        elapsed -= 1;
        RefreshPath(self, playerPos);
    }
    // Keeps the index inside the list. An empty list gives -1, raised to 0, and the next line then
    // avoids indexing at all.
    if (currentIndex >= static_cast<int>(currentPath.size())) currentIndex = std::max(0, static_cast<int>(currentPath.size()) - 1);
    targetPosition = currentPath.empty() ? playerPos : currentPath[static_cast<size_t>(currentIndex)];

    if (glm::distance(self, targetPosition) <= DistanceToSwitchNewPoint) {
        const int last = static_cast<int>(currentPath.size()) - 1;
        if (currentIndex < last) {
            const glm::vec3 from = currentPath[static_cast<size_t>(currentIndex)];
            int next = last;
            // Spacing is measured from the current corner, not from the car, to skip corners
            // bunched together. With corners at 0, 3, 4 and 9 along a line, leaving 0 passes over
            // 3 and 4 and picks 9; if none is more than 5 away, the last one is used.
            for (int i = currentIndex + 1; i <= last; ++i)
                if (glm::distance(currentPath[static_cast<size_t>(i)], from) > DistanceMinimumTarget) {
                    next = i;
                    break;
                }
            currentIndex = next;
            targetPosition = currentPath[static_cast<size_t>(next)];
        } else {
            // Reached at the last corner, and also near the player when there is no path, since
            // last is then -1. This step still drives; the stop inputs start with the next one.
            isFirstTimeReachedTarget_ = true;
        }
    }
    targetPosition.y = 0;
    debugPosition = targetPosition;

    const glm::vec3 position = body->GetPosition();
    glm::vec3 f = body->Forward();
    f.y = 0;
    glm::vec3 t = targetPosition - position;
    t.y = 0;
    // A flattened vector of almost no length has no usable direction, so the angle is taken as 0,
    // meaning straight ahead.
    const float angle =
        std::sqrt(glm::dot(f, f) * glm::dot(t, t)) < 1e-15f ? 0.0f : engine::math::SignedAngle(f, t, {0, 1, 0});
    float steer = 0;
    if (vc->maxSteerAngle > 0) {
        // Scales the angle to the controller's range: with maxSteerAngle 30, an angle of 15 gives
        // 0.5 and 60 is held at 1.
        steer = std::clamp(angle / vc->maxSteerAngle, -1.0f, 1.0f);
    } else if (!loggedSteerAngle_) {
        loggedSteerAngle_ = true;
        GT_CLOG_WARNING("maxSteerAngle " << vc->maxSteerAngle << " of the controller is not above 0; steering 0");
    }
    // Forward needs the target both in the front half and within maxSteerRequest. At the default
    // 50, a target 40 degrees off is driven at, while one 70 degrees off is backed away from with
    // the steering mirrored, which swings the nose towards it.
    const float direction = glm::dot(f, t) >= 0 && std::fabs(angle) <= maxSteerRequest ? 1.0f : -1.0f;
    if (direction < 0) steer = -steer;

    // The braking distance grows with speed: a step of 0.02 and 25 frames with m_speed 20 give 10,
    // while m_speed 4 gives 2 and the default of 5 wins.
    const float s = std::max(defaultSlowdownDistance, step * static_cast<float>(maxFrameSlowdown) * std::fabs(vc->m_speed));
    const float dist = glm::distance(position, targetPosition);
    float throttle = 0, brake = 0;
    // Written as a negation so that a NaN distance also ends up here and is never divided by.
    if (!(s > 0)) {
        // No braking distance to scale by: the corner counts as reached.
        if (!loggedSlowdown_) {
            loggedSlowdown_ = true;
            GT_CLOG_WARNING("braking distance " << s << " is not above 0; holding the brakes");
        }
        brake = 1;
    } else if (dist >= s) {
        vc->maxSpeedForward = kSpeedFar;
        throttle = direction;
    } else {
        // Braking rises linearly as the corner nears, with the throttle at 0: s = 10 and dist = 4
        // give 0.6.
        brake = 1 - std::max(dist, 0.01f) / s;
    }
    vc->throttleInput = throttle;
    vc->brakeInput = brake;
    vc->steerInput = steer;
    // Releases what an earlier WriteStop may have set. All inputs must be in place before the
    // controller's step below.
    vc->handbrakeInput = 0;
    vc->ManualFixedUpdate();
}

// Finds the point nearest to this object on the line through transforms. Null entries are dropped
// first, so their neighbours are joined directly; no points gives the object's own position, one
// point gives that point.
glm::vec3 TrafficVehicleAI::GetPositionOnPath() const {
    const glm::vec3 self = GetTransform().GetPosition();
    std::vector<glm::vec3> points;
    for (const auto& t : transforms)
        if (const engine::Transform* p = t.Get()) points.push_back(p->GetPosition());
    if (points.empty()) return self;
    if (points.size() == 1) return points[0];
    glm::vec3 best = points[0];
    float bestDistance = -1;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 a = points[i], ab = points[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        // Projects onto the segment and clamps to its ends; two coincident points have len2 0 and
        // use the first.
        const float u = len2 > 0 ? std::clamp(glm::dot(self - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 p = a + ab * u;
        const float d = glm::distance(p, self);
        // The -1 start marks that nothing is chosen yet; on a tie the earlier segment stays.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}
