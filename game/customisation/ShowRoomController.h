#pragma once
#include "engine/core/Event.h"

// The garage's show room, as far as the shops need it: its class-wide camera event. The shops
// never call the stage; they raise this and the shop controller's preview event.
class ShowRoomController {
public:
    enum class CameraProfileEnum : int {
        OVERVIEW = 0,
        FOCUS_VEHICLE = 1,
        FOCUS_CHARACTER = 2,
        VEHICE_CUSTOMIZE = 3,
        FOCUS_CHARACTER_WEAPON = 4
    };

    static inline engine::Event<CameraProfileEnum> LoadCamera;
};
