#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

// The pause popup; the HUD root opens it with the time scale at 0.
class UIpopupPause : public engine::Component {
    GT_TYPE(UIpopupPause, engine::Component)
public:
    engine::Ref<engine::Button> BtnContinue;
    std::string NameSceneMainMenu;

    // Time scale back to 1; the popup hides.
    void Continue();

protected:
    void Start() override;
};
