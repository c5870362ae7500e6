#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UITopGamePlay;
class UIHealing;
class TowUIContext;
class WheelOfFortuneMechanicsVerAutoSlide;

// Reports the gameplay HUD's buttons: heal, pause, tow, phone and the lucky-wheel sticker.
class LogInteractGameplayUI : public engine::Component {
    GT_TYPE(LogInteractGameplayUI, engine::Component)
public:
    engine::Ref<UITopGamePlay> uITopGamePlay;
    engine::Ref<UIHealing> uIHealing;
    // The tow is heard on the UI hub; the button itself is not needed.
    engine::Ref<TowUIContext> towUIContext;
    engine::Ref<WheelOfFortuneMechanicsVerAutoSlide> luckySpin;

    void OnHeal();
    void OnPause();
    void OnTow();
    void OnOpenPhone();
    void OnClickSticker();

protected:
    void Start() override;
    void OnDestroy() override;
};
