#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/framework/entity/DetectionType.h"
#include "game/framework/entity/Entity.h"

// What to control next: VEHICLE (the seat in TargetSwitch) or CHARACTER (the person in it).
struct RequestSwitchControl {
    ::DetectionType DetectionType = ::DetectionType::CHARACTER;
    engine::Ref<Entity> TargetSwitch;
};

// Raised by a character's vehicle entry on entering and by a vehicle seat on leaving; the player
// controllers turn it into an input switch.
using OnSwitchControlRequest = engine::Event<const RequestSwitchControl&>;
