/*
 * Leads an NPC along a ring of waypoints and then off it to a destination. Each update chooses
 * targetPos from aboutReachTarget and WaypointIndex, which persist between updates, and sends the
 * body there. The distance to Destination is tested only on reaching a waypoint, so a walking NPC
 * leaves the ring there and not between two points.
 */
#include "game/npc/hub/DestinationWaypointCommand.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "game/characters/BotCharacterMovement.h"
#include "game/npc/hub/CommandBody.h"
#include "game/npc/hub/CommandCountdown.h"

void DestinationWaypointCommand::EndCommand(Core::AI::ICommandSystem& behaviour) {
    const CommandBody body = CommandBody::Of(behaviour);
    if (!body.move || !body.move->IsAtDestination(Destination)) return;
    body.Halt();
    isComplete_ = true;
}

void DestinationWaypointCommand::UpdateCommand(Core::AI::ICommandSystem& behaviour, float delta) {
    if (isComplete_) return;
    const CommandBody body = CommandBody::Of(behaviour);
    engine::Transform* target = behaviour.Target();
    if (!body.move || !body.navigation || !target) return;
    // The wrap below adds count because % keeps the sign of a negative index: with 4 waypoints, -1
    // becomes (-1 + 4) % 4 = 3, and 5 becomes 1.
    const int count = static_cast<int>(Waypoints.size());
    // No ring: straight for the destination. An index outside the ring wraps into it.
    if (count == 0) aboutReachTarget = true;
    else WaypointIndex = ((WaypointIndex % count) + count) % count;

    // Testing the flag first keeps an empty ring from being indexed, since count 0 has just set
    // it.
    if (!aboutReachTarget && body.move->IsAtDestination(Waypoints[static_cast<size_t>(WaypointIndex)])) {
        WaypointIndex = (WaypointIndex + 1) % count;
        if (glm::distance(target->GetPosition(), Destination) <= SafeDistance) aboutReachTarget = true;
    }
    if (Core::AI::CountDown(BlinkTime, delta)) {
        body.Blink(Destination);
        BlinkTime = 0;
        isComplete_ = true;
        // Put at the destination, it must not be sent back to the ring below.
        aboutReachTarget = true;
    }
    if (aboutReachTarget) {
        targetPos = Destination;
        if (body.move->IsAtDestination(targetPos)) {
            body.Halt();
            isComplete_ = true;
        }
    } else {
        targetPos = Waypoints[static_cast<size_t>(WaypointIndex)];
    }
    body.Enable(true);
    body.MoveTo(targetPos, Speed, IsSprint);
}
