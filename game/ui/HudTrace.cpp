// The HUD's member of the frame trace:
//   "hud": {"shown", "paused", "phoneOpen", "ammo", "coins", "healthFill", "interact",
//           "fadeAlpha", "timeScale", "wasted", "notices": [..]} or null without a HUD root.
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/FrameTrace.h"
#include "game/ui/GenericNotificationUI.h"
#include "game/ui/UIGamePlayManager.h"

namespace {

bool ObjectShown(const engine::GameObject* obj) {
    return obj && obj->ActiveInHierarchy();
}

engine::Value HudValue() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (!hud) return {};
    engine::Value v = engine::Value::MakeObject();
    v.Set("shown", ObjectShown(hud->PlayerHUDCanvas.Get()));
    v.Set("paused", ObjectShown(hud->PopupPause ? &hud->PopupPause->GetGameObject() : nullptr));
    const CharacterUIController* ui = hud->characterUIController.Get();
    v.Set("phoneOpen", ui && ui->isPhoneOpen);
    v.Set("ammo", ui && ui->AmmoText ? engine::Value(ui->AmmoText->GetText()) : engine::Value());
    v.Set("melee", ui && ui->MeleeRegion ? engine::Value(ui->MeleeRegion->ActiveSelf()) : engine::Value());
    const UITopGamePlay* top = hud->TopGamePlay.Get();
    v.Set("coins",
          top && top->CoinUI.textCount ? engine::Value(top->CoinUI.textCount->GetText()) : engine::Value());
    v.Set("healthFill",
          ui && ui->CurrentHealUI ? engine::Value(ui->CurrentHealUI->fillAmount) : engine::Value());
    v.Set("interact", hud->ShownInteractKind());
    const UIFade* fade = hud->GetUIFade();
    v.Set("fadeAlpha", fade ? fade->Alpha() : 0.0f);
    v.Set("timeScale", engine::Time::TimeScale());
    const UIPopupWasted* wasted = hud->uIPopupWasted.Get();
    v.Set("wasted", wasted && wasted->GetGameObject().ActiveInHierarchy() && wasted->wasted
                        ? engine::Value(wasted->wasted->GetAlpha())
                        : engine::Value());
    engine::Value notices = engine::Value::MakeArray();
    if (const auto* notes = engine::SceneSingleton<GenericNotificationUI>::Instance())
        for (const std::string& text : notes->VisibleNotices()) notices.Push(text);
    v.Set("notices", std::move(notices));
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("hud", HudValue), true);

}  // namespace
