/*
 * Ties the heal button to the scene's HealingModule, which owns the cooldown; this component only
 * mirrors it. Start finds the module and wires the button, and a click or the heal key leads to
 * OnHealingPress, which starts the heal and the cooldown look. FixedUpdate then polls the module,
 * moving the fill until CanInteract is true and the ready look returns.
 */
#include "game/ui/UIHealing.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "game/characters/HealingModule.h"

GT_DEFINE_TYPE(UIHealing, "UIHealing") {
    t.Field("coolDown", &UIHealing::coolDown)
        .Field("healingBtn", &UIHealing::healingBtn)
        .Field("holyRing", &UIHealing::holyRing);
}

void UIHealing::Start() {
    if (engine::World* world = engine::World::Current()) _healingModule = world->FindObjectOfType<HealingModule>();
    if (!_healingModule) GT_CLOG_WARNING("no heal station in the scene: the heal button only reports presses");
    if (engine::Image* fill = coolDown.Get()) fill->SetEnabled(false);
    if (engine::Button* button = healingBtn.Get()) button->onClick.AddListener(this, [this] { OnHealingPress(); });
}

void UIHealing::OnHealingPress() {
    HealingModule* module = _healingModule.Get();
    if (module) module->Healing();
    // Raised after the module has been asked to heal, and also when there is none.
    OnHealingActivate.Raise();
    // Without a station nothing cools down, so the button keeps its ready look.
    if (!module) return;
    if (engine::Image* fill = coolDown.Get()) {
        // From empty at once, not the last cooldown's full fill until the next step.
        fill->fillAmount = std::clamp(module->CooldownProgress(), 0.0f, 1.0f);
        fill->SetEnabled(true);
    }
    // Blocks a second press at once; FixedUpdate re-enables the button.
    if (engine::Button* button = healingBtn.Get(); button && button->IsInteractable())
        button->SetInteractable(false);
}

void UIHealing::FixedUpdate() {
    HealingModule* module = _healingModule.Get();
    if (!module) return;
    engine::GameObject* ring = holyRing.Get();
    // The ActiveSelf and IsInteractable tests limit those setters to real changes, as this runs
    // every physics step.
    if (module->CanInteract()) {
        if (engine::Image* fill = coolDown.Get()) fill->SetEnabled(false);
        if (ring && !ring->ActiveSelf()) ring->SetActive(true);
        if (engine::Button* button = healingBtn.Get(); button && !button->IsInteractable())
            button->SetInteractable(true);
        return;
    }
    if (ring && ring->ActiveSelf()) ring->SetActive(false);
    if (engine::Image* fill = coolDown.Get()) fill->fillAmount = std::clamp(module->CooldownProgress(), 0.0f, 1.0f);
}

void UIHealing::Update() {
    if (!engine::TouchControls::GetKeyDown(kHealKey)) return;
    // The key calls the handler directly, so it must make the button's own checks here; otherwise
    // it could heal during the cooldown.
    engine::Button* button = healingBtn.Get();
    if (button && button->IsActiveAndEnabled() && button->IsInteractable()) OnHealingPress();
}
