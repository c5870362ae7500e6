/*
 * Turns a click on the button or its keyboard key into the same call, passing this button's index
 * to the race.
 */
#include "game/minigames/gym/WorkoutKeyButton.h"

#include "engine/input/Input.h"

GT_DEFINE_TYPE(WorkoutKeyButton, "WorkoutKeyButton") {
    t.Field("game", &WorkoutKeyButton::game);
    t.Field("button", &WorkoutKeyButton::button);
    t.Field("index", &WorkoutKeyButton::index);
    t.Field("key", &WorkoutKeyButton::key);
}

void WorkoutKeyButton::Start() {
    if (engine::Button* b = button.Get()) b->onClick.AddListener(this, [this] { Press(); });
}

void WorkoutKeyButton::Update() {
    // An empty key leaves the button click-only, and GetKeyDown fires once per press, so holding
    // the key does not repeat the input.
    if (!key.empty() && engine::Input::GetKeyDown(key)) Press();
}

void WorkoutKeyButton::Press() {
    if (WorkoutGameBase* race = game.Get()) race->TriggerInput(index);
}
