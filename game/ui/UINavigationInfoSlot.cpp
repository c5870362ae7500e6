/*
 * Fills one row of the navigation list and turns a press on its button into OnIntroEvt with the
 * place id. LoadData has to come before anyone subscribes, because it clears that event on a row
 * with a button.
 */
#include "game/ui/UINavigationInfoSlot.h"

#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(UINavigationInfoSlot, "UINavigationInfoSlot") {
    t.Field("IconImg", &UINavigationInfoSlot::IconImg)
        .Field("BackgroundSlotImg", &UINavigationInfoSlot::BackgroundSlotImg)
        .Field("Content", &UINavigationInfoSlot::Content)
        .Field("IntroButton", &UINavigationInfoSlot::IntroButton)
        .Field("idNav", &UINavigationInfoSlot::idNav);
}

void UINavigationInfoSlot::LoadData(const NavigationInfo& info) {
    if (engine::Image* icon = IconImg.Get()) icon->sprite = info.Icon;
    if (engine::Text* text = Content.Get()) text->SetText(info.Content);
    if (engine::Image* back = BackgroundSlotImg.Get()) back->color = info.BackgroundColor;
    // A row without a button stops here and keeps its old idNav, which nothing raises while the
    // button is hidden.
    if (!info.haveBtn) {
        IntroButton.SetActiveBtn(false);
        return;
    }
    idNav = info.id;
    // A copied row brings its template's listeners; each row keeps only its own.
    if (engine::Button* b = IntroButton.button.Get()) b->onClick.RemoveAllListeners();
    IntroButton.id = idNav;
    IntroButton.ClickButton([this] { OnPlayIntro(); });
    // Drops subscribers brought over from the template; the panel adds its own after this call.
    OnIntroEvt.Clear();
    IntroButton.SetActiveBtn(true);
}

void UINavigationInfoSlot::OnPlayIntro() {
    OnIntroEvt.Raise(idNav);
    if (ProgressManager* progress = ProgressManager::Instance()) progress->ClickNotification(IntroButton.id);
}
