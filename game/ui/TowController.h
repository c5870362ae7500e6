#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/ButtonUI.h"

// The tow button and its cool-down image.
class TowController : public engine::Component {
    GT_TYPE(TowController, engine::Component)
public:
    engine::Event<> OnClickTowBtn;
    ButtonUI TownBtn;
    engine::Ref<engine::Image> CoolDown;

    // Binds the button's click to OnClickTowBtn (once).
    void Init();
    void TowUpdate(float percent);
    void ActiveButtonTow(bool active);

private:
    bool bound_ = false;
};
