// The HUD's member of the frame trace:
//   "hud": {"shown", "paused", "phoneOpen", "ammo", "coins", "healthFill", "interact",
//           "fadeAlpha", "timeScale", "wasted", "notices": [..], "healFill", "healReady",
//           "help", "review"} or null without a HUD root.
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/FrameTrace.h"
#include "game/ui/GenericNotificationUI.h"
#include "game/ui/UIGameReview.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/ui/UIHealing.h"
#include "game/ui/UIPanelInforButtonController.h"

namespace {

// Accepts null, so callers can pass unset references and get false. It also asks for active
// parents, not just the object's own flag.
bool ObjectShown(const engine::GameObject* obj) {
    return obj && obj->ActiveInHierarchy();
}

// Builds a fresh snapshot from the live HUD objects on each call and changes none of them. Text,
// fill and alpha values become null when their widget is missing, while plain yes/no members fall
// back to false.
engine::Value HudValue() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (!hud) return {};
    engine::Value v = engine::Value::MakeObject();
    v.Set("shown", ObjectShown(hud->PlayerHUDCanvas.Get()));
    // The popup is a component, so its reference is tested before its game object is asked for.
    v.Set("paused", ObjectShown(hud->PopupPause ? &hud->PopupPause->GetGameObject() : nullptr));
    const CharacterUIController* ui = hud->characterUIController.Get();
    v.Set("phoneOpen", ui && ui->isPhoneOpen);
    v.Set("ammo", ui && ui->AmmoText ? engine::Value(ui->AmmoText->GetText()) : engine::Value());
    // This is the region's own flag, so it can be true even while a parent is hidden.
    v.Set("melee", ui && ui->MeleeRegion ? engine::Value(ui->MeleeRegion->ActiveSelf()) : engine::Value());
    const UITopGamePlay* top = hud->TopGamePlay.Get();
    v.Set("coins",
          top && top->CoinUI.textCount ? engine::Value(top->CoinUI.textCount->GetText()) : engine::Value());
    v.Set("healthFill",
          ui && ui->CurrentHealUI ? engine::Value(ui->CurrentHealUI->fillAmount) : engine::Value());
    v.Set("interact", hud->ShownInteractKind());
    const UIFade* fade = hud->GetUIFade();
    // No fade object reads as 0, the same as a fully clear screen.
    v.Set("fadeAlpha", fade ? fade->Alpha() : 0.0f);
    v.Set("timeScale", engine::Time::TimeScale());
    const UIPopupWasted* wasted = hud->uIPopupWasted.Get();
    // The alpha counts only while the popup is active in the hierarchy; otherwise the member is
    // null, which keeps "not shown" apart from "shown at alpha 0".
    v.Set("wasted", wasted && wasted->GetGameObject().ActiveInHierarchy() && wasted->wasted
                        ? engine::Value(wasted->wasted->GetAlpha())
                        : engine::Value());
    // Stays an empty array, not null, when there is no notification component or no notice on
    // screen.
    engine::Value notices = engine::Value::MakeArray();
    if (const auto* notes = engine::SceneSingleton<GenericNotificationUI>::Instance())
        for (const std::string& text : notes->VisibleNotices()) notices.Push(text);
    v.Set("notices", std::move(notices));
    // The heal button: its cooldown fill while it shows, and whether the ready ring is up.
    const UIHealing* heal = engine::SceneSingleton<UIHealing>::Instance();
    const engine::Image* cool = heal ? heal->coolDown.Get() : nullptr;
    // A disabled cooldown image gives null, so a leftover fillAmount is not reported as a running
    // cooldown.
    v.Set("healFill", cool && cool->IsEnabled() ? engine::Value(cool->fillAmount) : engine::Value());
    v.Set("healReady", heal && ObjectShown(heal->holyRing.Get()));
    // The pause popup's help panel: "foot", "car" or null.
    const auto* help = engine::SceneSingleton<UIPanelInforButtonController>::Instance();
    // Stays null unless the help object and one of its panels are active. If both panels are
    // active, "car" is written last and wins.
    engine::Value panel;
    if (help && help->GetGameObject().ActiveInHierarchy()) {
        if (ObjectShown(help->panelPausePlayer.Get())) panel = engine::Value("foot");
        if (ObjectShown(help->panelPauseCar.Get())) panel = engine::Value("car");
    }
    v.Set("help", std::move(panel));
    const UIGameReview* review = engine::SceneSingleton<UIGameReview>::Instance();
    v.Set("review", review && review->IsShown());
    return v;
}

// Registration runs as the initialiser of this constant, so no other code has to call it. The
// comma expression drops AddValue's result and yields true.
[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("hud", HudValue), true);

}  // namespace
