#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TimelinePlayer;
}

// Starts its timeline when its scene starts (staged interiors).
class TimelineController : public engine::Component {
    GT_TYPE(TimelineController, engine::Component)
public:
    engine::Ref<engine::TimelinePlayer> timelinePlayer;

protected:
    void Start() override;
};
