/*
 * Fills and shows a place's popup and turns its button presses into events. The buttons do nothing
 * until Init has bound them, and its flag keeps a second call from binding them twice. ShowPopup
 * sets the content first, then activates the object and raises OnOpenEvt. Fast travel and close
 * both hide the popup; intro leaves it open.
 */
#include "game/ui/PopupNavigation.h"

GT_DEFINE_TYPE(PopupNavigation, "PopupNavigation") {
    t.Field("UnavailableText", &PopupNavigation::UnavailableText)
        .Field("IntroBtn", &PopupNavigation::IntroBtn)
        .Field("FastTravelBtn", &PopupNavigation::FastTravelBtn)
        .Field("CloseBtn", &PopupNavigation::CloseBtn)
        .Field("textTitle", &PopupNavigation::textTitle)
        .Field("imgIntro", &PopupNavigation::imgIntro)
        .Field("playIcon", &PopupNavigation::playIcon);
}

void PopupNavigation::Init() {
    if (initialized_) return;
    initialized_ = true;
    IntroBtn.ClickButton([this] { IntroBtnCallback(); });
    FastTravelBtn.ClickButton([this] { FastTravelBtnCallback(); });
    CloseBtn.ClickButton([this] { CloseBtnCallback(); });
}

void PopupNavigation::ShowPopup(const std::string& title, std::shared_ptr<engine::Sprite> img, bool hasIntro,
                                bool adsReady) {
    if (engine::Text* t = textTitle.Get()) t->SetText(title);
    // Without a picture for this place, the image keeps the sprite it already had.
    if (engine::Image* picture = imgIntro.Get(); picture && img) picture->sprite = std::move(img);
    FastTravelBtn.SetActiveBtn(adsReady);
    if (engine::Text* t = UnavailableText.Get()) t->GetGameObject().SetActive(!adsReady);
    if (engine::GameObject* icon = playIcon.Get()) icon->SetActive(hasIntro);
    GetGameObject().SetActive(true);
    OnOpenEvt.Raise();
}

void PopupNavigation::Close() {
    GetGameObject().SetActive(false);
}

void PopupNavigation::IntroBtnCallback() {
    OnIntroEvt.Raise();
}

void PopupNavigation::FastTravelBtnCallback() {
    // Listeners run while the popup is still active; CloseBtnCallback hides it first and raises
    // afterwards.
    OnFastTravelEvt.Raise();
    Close();
}

void PopupNavigation::CloseBtnCallback() {
    Close();
    OnCloseEvt.Raise();
}

void PopupNavigation::OnDestroy() {
    OnIntroEvt.Clear();
    OnFastTravelEvt.Clear();
}
