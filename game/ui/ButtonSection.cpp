/*
 * Runs the win and lose sections of a result board. ShowTableSection calls Init, which clears the
 * clicked flag and hooks the buttons once, then shows one section; a win also starts the ShowWin
 * countdown that keeps the leave button locked. The click handlers share isClicked, so after one
 * has been carried through the others do nothing until the next showing.
 */
#include "game/ui/ButtonSection.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(ButtonSection, "ButtonSection") {
    t.Field("BtnAds", &ButtonSection::BtnAds)
        .Field("BtnLeave", &ButtonSection::BtnLeave)
        .Field("BtnClose", &ButtonSection::BtnClose)
        .Field("recieve", &ButtonSection::recieve)
        .Field("iconCoin", &ButtonSection::iconCoin)
        .Field("WinSection", &ButtonSection::WinSection)
        .Field("LoseSection", &ButtonSection::LoseSection)
        .Field("root", &ButtonSection::root);
}

// Prints without trailing zeros: 5 gives 5 and 2.5 gives 2.5.
std::string GeneralNumberText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

namespace {
void SetShown(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
}  // namespace

void ButtonSection::Init() {
    isClicked = false;
    if (isInit) return;
    BtnAds.ClickButton([this] { BtnAdsEvt(); });
    BtnLeave.ClickButton([this] { BtnLeaveEvt(); });
    BtnClose.ClickButton([this] { BtnCloseEvt(); });
    isInit = true;
}

void ButtonSection::ShowTableSection(bool isWin, float clamb, float clambAds, bool haveAds) {
    Init();
    GetGameObject().SetActive(true);
    if (!isWin) {
        SetShown(LoseSection.Get(), true);
        return;
    }
    SetShown(WinSection.Get(), true);
    BtnAds.SetActiveBtn(haveAds);
    if (haveAds) BtnAds.ChangeText(GeneralNumberText(clambAds));
    // An earlier countdown must stop first, or two would write to the same leave label.
    StopRoutine(countdown_);
    countdown_ = StartRoutine(ShowWin(5, GeneralNumberText(clamb)));
}

engine::Routine ButtonSection::ShowWin(float time, std::string leaveText) {
    SetShown(recieve.Get(), false);
    SetShown(iconCoin.Get(), false);
    if (engine::Button* b = BtnLeave.button.Get()) b->SetInteractable(false);
    // Started with 5, this shows 5, 4, 3, 2, 1 for a second each; the leave text follows.
    while (time > 0) {
        BtnLeave.ChangeText(GeneralNumberText(time));
        Refresh();
        co_await engine::WaitForSeconds(1);
        time -= 1;
    }
    SetShown(recieve.Get(), true);
    SetShown(iconCoin.Get(), true);
    BtnLeave.ChangeText(leaveText);
    Refresh();
    BtnLeave.SetActiveBtn(false);
    co_await engine::WaitForSeconds(0.1f);
    BtnLeave.SetActiveBtn(true);
    if (engine::Button* b = BtnLeave.button.Get()) b->SetInteractable(true);
}

void ButtonSection::Refresh() {
    if (engine::RectTransform* r = root.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*r);
}

void ButtonSection::BtnAdsEvt() {
    // With no listener for the ad the click is ignored and the board stays usable.
    if (isClicked || OnAdsEvt.Count() == 0) return;
    engine::Ref<ButtonSection> self(this);
    // The listener decides when to call this, possibly after the component is gone, hence the Ref
    // and its check. The click counts only then, so an ad that is not confirmed does not block
    // leaving.
    OnAdsEvt.Raise([self] {
        if (!self) return;
        SetShown(self->WinSection.Get(), false);
        self->isClicked = true;
    });
}

// Raises the leave event, then shows an interstitial if one is ready, then hides the section; with
// no ad service the middle step is skipped.
void ButtonSection::Handled(engine::GameObject* section) {
    if (isClicked) return;
    // Marked first: a leave handler that shows the board again starts a fresh showing.
    isClicked = true;
    OnLeaveEvt.Raise();
    if (IAds* ads = ThirdPartyPlugin::Ads(); ads && ads->IsInterstitialReady()) ads->ShowInterstitial();
    SetShown(section, false);
}

void ButtonSection::BtnLeaveEvt() {
    Handled(WinSection.Get());
}

void ButtonSection::BtnCloseEvt() {
    Handled(LoseSection.Get());
}
