#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/minigames/gym/WorkoutGameBase.h"

// A key button of the race: a click or the key printed on it (a KeyCode name) presses it.
class WorkoutKeyButton : public engine::Component {
    GT_TYPE(WorkoutKeyButton, engine::Component)
public:
    engine::Ref<WorkoutGameBase> game;
    engine::Ref<engine::Button> button;
    int index = 0;
    std::string key;

    void Press();

protected:
    void Start() override;
    void Update() override;
};
