/*
 * Hooks up the continue button at Start; a press sets the time scale to 1, whatever it was before,
 * and hides the popup.
 */
#include "game/ui/UIpopupPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(UIpopupPause, "UIpopupPause") {
    t.Field("BtnContinue", &UIpopupPause::BtnContinue)
        .Field("NameSceneMainMenu", &UIpopupPause::NameSceneMainMenu);
}

void UIpopupPause::Start() {
    if (engine::Button* b = BtnContinue.Get()) b->onClick.AddListener(this, [this] { Continue(); });
}

void UIpopupPause::Continue() {
    engine::Time::SetTimeScale(1);
    GetGameObject().SetActive(false);
}
