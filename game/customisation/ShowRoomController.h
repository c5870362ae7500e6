#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

// The garage's show room. The shop screens reach it only through its class-wide camera event
// and the shop controller's preview event, so a menu without a stage still works.
class ShowRoomController : public engine::Component {
    GT_TYPE(ShowRoomController, engine::Component)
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
