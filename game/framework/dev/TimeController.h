#pragma once
#include "engine/core/Component.h"

// Developer keys for the game's time scale: A slows it, S speeds it up, D puts it back to 1.
class TimeController : public engine::Component {
    GT_TYPE(TimeController, engine::Component)
public:
    static constexpr float kMaxTimeScale = 100;

    float difference = 0.01f;

protected:
    void Awake() override;
    void Update() override;
};
