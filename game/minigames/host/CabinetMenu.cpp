/*
 * Keeps one button of a list selected and pulsing. Moves and rebuilds call Stop, change the index
 * or list, then call Start, so the old button is back at scale 1 before another begins. Stick
 * turns an analog reading into single moves, and Choose runs the selected action.
 */
#include "game/minigames/host/CabinetMenu.h"

#include <functional>

#include "engine/ui/Button.h"

void CabinetMenu::Stop(engine::Component& owner) {
    if (indexSelect < 0 || indexSelect >= static_cast<int>(buttons.size())) return;
    ButtonArcade* b = buttons[indexSelect];
    b->Release();
    owner.StopRoutine(b->pulseRoutine);
    b->pulseRoutine = {};
}

void CabinetMenu::Start(engine::Component& owner) {
    if (indexSelect < 0 || indexSelect >= static_cast<int>(buttons.size())) return;
    ButtonArcade* b = buttons[indexSelect];
    b->pulseRoutine = owner.StartRoutine(b->AnimEffect());
}

void CabinetMenu::Rebuild(engine::Component& owner, std::vector<ButtonArcade*> next) {
    Stop(owner);
    indexSelect = 0;
    buttons = std::move(next);
    Start(owner);
}

void CabinetMenu::Move(engine::Component& owner, int d) {
    if (buttons.empty()) return;
    Stop(owner);
    const int n = static_cast<int>(buttons.size());
    indexSelect += d;
    // Wraps at both ends: with 3 buttons, +1 from index 2 gives 0 and -1 from index 0 gives 2.
    if (indexSelect >= n) indexSelect = 0;
    if (indexSelect < 0) indexSelect = n - 1;
    Start(owner);
}

void CabinetMenu::Stick(engine::Component& owner, float x) {
    if (x > kTilt) {
        // One latch serves both directions, so swinging from right to left without a reading
        // inside the tilt does not move again.
        if (!onPress) {
            onPress = true;
            Move(owner, +1);
        }
    } else if (x < -kTilt) {
        if (!onPress) {
            onPress = true;
            Move(owner, -1);
        }
    } else {
        onPress = false;
    }
}

void CabinetMenu::BindClicks(engine::Component& owner, std::initializer_list<ButtonArcade*> all) {
    for (ButtonArcade* b : all)
        if (engine::GameObject* go = b->btn.Get())
            if (auto* button = go->GetComponent<engine::Button>())
                button->onClick.AddListener(&owner, [b] {
                    // Read at click time, so an Init after the binding still counts.
                    if (std::function<void()> action = b->funcfion) action();
                });
}

void CabinetMenu::Choose() {
    if (indexSelect < 0 || indexSelect >= static_cast<int>(buttons.size())) return;
    // A copy: the action may rebuild this menu.
    std::function<void()> action = buttons[indexSelect]->funcfion;
    if (action) action();
}
