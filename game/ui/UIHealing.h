#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class HealingModule;

// The HUD's round heal button over the city's heal station: heals when ready, then wipes its
// cooldown fill round while the ready ring is hidden. The Heal key presses it.
class UIHealing : public engine::Component {
    GT_TYPE(UIHealing, engine::Component)
public:
    static constexpr const char* kHealKey = "Heal";

    engine::Ref<engine::Image> coolDown;
    engine::Ref<engine::Button> healingBtn;
    engine::Ref<engine::GameObject> holyRing;
    engine::Ref<HealingModule> _healingModule;
    engine::Event<> OnHealingActivate;

    void OnHealingPress();

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
};
