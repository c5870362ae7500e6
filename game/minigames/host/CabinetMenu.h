#pragma once
#include <initializer_list>
#include <vector>

#include "engine/core/Component.h"
#include "game/minigames/host/ButtonArcade.h"

// The on-screen menu of a cabinet: the buttons now shown, the selected one pulsing, moved one
// button per stick tilt.
class CabinetMenu {
public:
    static constexpr float kTilt = 0.5f;

    std::vector<ButtonArcade*> buttons;
    int indexSelect = 0;
    bool onPress = false;

    // Replaces the menu; the first button of a non-empty list starts pulsing on `owner`.
    void Rebuild(engine::Component& owner, std::vector<ButtonArcade*> next);
    void Move(engine::Component& owner, int d);
    // One stick reading: past the tilt moves once until the stick comes back.
    void Stick(engine::Component& owner, float x);
    // Runs the selected button's action; nothing without a menu.
    void Choose();
    bool Empty() const { return buttons.empty(); }
    // Mouse clicks on these buttons' objects run their actions, as A does.
    static void BindClicks(engine::Component& owner, std::initializer_list<ButtonArcade*> all);

private:
    void Stop(engine::Component& owner);
    void Start(engine::Component& owner);
};
