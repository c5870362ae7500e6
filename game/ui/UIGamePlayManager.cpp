/*
 * Acts as the hub of the in-game HUD. Initialize sets up the parts once and Register connects
 * their events, after which pause, settings, navigation, mission and currency events arrive at
 * small handlers that pass them to a part or switch the HUD through ShowHud. Weapon, ammo, health
 * and interact updates come in through the IGameplayHUD methods and go to the character HUD, the
 * death popup or the interact button. Parts are reached through their Refs at the moment of use
 * and skipped when absent. OnDestroy takes the handlers off the static phone hub and the progress
 * manager.
 */
#include "game/ui/UIGamePlayManager.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Sprite.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(UIGamePlayManager::DetectionUI, "UIGamePlayManager.DetectionUI") {
    t.Field("type", &UIGamePlayManager::DetectionUI::type)
        .Field("sprite", &UIGamePlayManager::DetectionUI::sprite);
}

// The strings are the keys under which the editor data is bound to the members. OnSettingOpen and
// OnBuyAmmo are left out because they are run-time hooks, not data.
GT_DEFINE_TYPE(UIGamePlayManager, "UIGamePlayManager") {
    t.Field("TopGamePlay", &UIGamePlayManager::TopGamePlay)
        .Field("PopupPause", &UIGamePlayManager::PopupPause)
        .Field("settingContext", &UIGamePlayManager::settingContext)
        .Field("characterUIController", &UIGamePlayManager::characterUIController)
        .Field("missionDetailsUIController", &UIGamePlayManager::missionDetailsUIController)
        .Field("uIPopupWasted", &UIGamePlayManager::uIPopupWasted)
        .Field("weaponGameplayContext", &UIGamePlayManager::weaponGameplayContext)
        .Field("navigationInfo", &UIGamePlayManager::navigationInfo)
        .Field("towUIContext", &UIGamePlayManager::towUIContext)
        .Field("PlayerHUDCanvas", &UIGamePlayManager::PlayerHUDCanvas)
        .Field("ObjInteract", &UIGamePlayManager::ObjInteract)
        .Field("spriteInteract", &UIGamePlayManager::spriteInteract)
        .Field("detectionUIs", &UIGamePlayManager::detectionUIs)
        .Field("ArcadeUI", &UIGamePlayManager::ArcadeUI)
        .Field("uIFade", &UIGamePlayManager::uIFade)
        .Field("_uICommandManager", &UIGamePlayManager::_uICommandManager);
}

namespace {
// The key UpdateCurrency looks up in the player's profile; it must match the stored currency's key
// exactly.
constexpr const char* kCoinType = "COIN_TYPE";

// Accepts null and skips a call that would change nothing, so callers can repeat the same state
// freely.
void SetActiveIfDifferent(engine::GameObject* obj, bool active) {
    if (obj && obj->ActiveSelf() != active) obj->SetActive(active);
}

// The weapon's icon, or null with one error line when its address holds no sprite.
std::shared_ptr<engine::Sprite> WeaponIcon(const WeaponData& weapon) {
    // A weapon without an icon address is a normal case and gives null without an error. Otherwise
    // an already loaded sprite is reused before anything is loaded.
    if (weapon.IconRef.empty()) return nullptr;
    engine::ContentDatabase& db = engine::ContentDatabase::Get();
    if (auto loaded = db.GetLoaded<engine::Sprite>(weapon.IconRef)) return loaded;
    std::string error;
    auto asset = db.LoadAsset(weapon.IconRef, engine::Sprite::StaticType(), error);
    // The cast gives null both when the load failed and when the asset is of another type, so one
    // check covers the two.
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(asset);
    if (!sprite)
        GT_LOG_ERROR("UIGamePlayManager: the icon of weapon '" << weapon.Id << "' ('" << weapon.IconRef
                                                               << "') is not a sprite: " << error);
    return sprite;
}
}  // namespace

UIGamePlayManager* UIGamePlayManager::Instance() {
    return engine::SceneSingleton<UIGamePlayManager>::Instance();
}

void UIGamePlayManager::Initialize() {
    // The spawner may call again; a second pass would set the parts up and add the handlers twice.
    if (initialized_) return;
    initialized_ = true;
    if (UITopGamePlay* top = TopGamePlay.Get()) top->Initialize();
    // Shows the starting balance now, since the handler added in Register runs only when
    // OnUpdateCurrency is next raised.
    UpdateCurrency();
    if (TableSettingContext* settings = settingContext.Get()) settings->Initialize();
    if (IWeaponGameplayContext* shop = weaponGameplayContext.Get()) shop->Initialize();
    if (UINavigationInfo* nav = navigationInfo.Get()) nav->Init();
    if (TowUIContext* tow = towUIContext.Get()) tow->Init();
    Register();
    engine::Ref<UIGamePlayManager> self(this);
    // Only a request to open is acted on. The phone is told to close first, then the settings
    // screen opens. The Ref covers a call made after this component is gone, as the function is a
    // public member that others may have copied.
    OnSettingOpen = [self](bool open) {
        if (!open || !self) return;
        PhoneEvent::OnPhoneClose.Raise();
        if (TableSettingContext* settings = self->settingContext.Get()) settings->OpenSetting();
    };
    if (engine::GameObject* arcade = ArcadeUI.Get()) arcade->SetActive(false);
}

// Expects the parts to have been set up by Initialize. Both ways of leaving the mission details,
// continue and exit, share one handler because the HUD returns in either case.
void UIGamePlayManager::Register() {
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Add(this, &UIGamePlayManager::UpdateCurrency);
    if (UITopGamePlay* top = TopGamePlay.Get()) {
        top->OnBtnPauseEvt.Add(this, &UIGamePlayManager::OpenPopupPauseEvt);
        top->OnbtnSettingEvt.Add(this, &UIGamePlayManager::OpenSettingEvt);
    }
    if (TableSettingContext* settings = settingContext.Get())
        settings->OnSettingOpenEvt.Add(this, &UIGamePlayManager::SettingContext_OnSettingOpenEvt);
    if (IWeaponGameplayContext* shop = weaponGameplayContext.Get())
        shop->OnBuyEmmo.Add(this, &UIGamePlayManager::OnBuyAmmoEvt);
    PhoneEvent::OnNavigationOpen.Add(this, &UIGamePlayManager::OnNavigationCallback);
    if (MissionDetailsUIController* mission = missionDetailsUIController.Get()) {
        mission->OnContinue.Add(this, &UIGamePlayManager::OnMissionClosed);
        mission->OnExit.Add(this, &UIGamePlayManager::OnMissionClosed);
        mission->OnSetDetailsAndActiveDetails.Add(this, &UIGamePlayManager::OnMissionOpen);
    }
}

void UIGamePlayManager::Unregister() {
    // Handlers are bound to this component, so the rest end with it; the static hub is cleared
    // by hand so a later scene's HUD starts clean.
    PhoneEvent::OnNavigationOpen.Remove(this, &UIGamePlayManager::OnNavigationCallback);
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Remove(this, &UIGamePlayManager::UpdateCurrency);
}

void UIGamePlayManager::OnDestroy() {
    Unregister();
}

void UIGamePlayManager::Update() {
    if (!initialized_) return;
    // Escape pauses, and continues when the pause popup is up.
    if (engine::TouchControls::GetKeyDown("Pause")) {
        // One press does exactly one thing, taking the first case that applies: close settings,
        // continue, pause through the top bar, or open the popup directly when there is no top
        // bar.
        UIpopupPause* pause = PopupPause.Get();
        TableSettingContext* settings = settingContext.Get();
        // An open settings screen closes first (it hides the HUD while open).
        if (settings && settings->IsOpen())
            settings->CloseSetting();
        else if (pause && pause->GetGameObject().ActiveSelf())
            pause->Continue();
        else if (UITopGamePlay* top = TopGamePlay.Get())
            top->ClickPause();
        else
            OpenPopupPauseEvt();
    }
}

// The current count comes first: 12 and 90 give "12/90".
std::string UIGamePlayManager::AmmoText(int current, int total) {
    return std::to_string(current) + "/" + std::to_string(total);
}

void UIGamePlayManager::InventoryController_OnWeaponChangeEvt(const std::string& id, int currentAttack,
                                                              int totalAttack) {
    CharacterUIController* hud = characterUIController.Get();
    if (!hud) return;
    // Bare hands first: no icon, no ammo, the melee controls.
    if (id.empty()) {
        hud->SetAmmoText("");
        hud->SwitchRegion(true);
        hud->SetWeaponImage(nullptr);
        return;
    }
    // An unknown id or a missing DataManager costs only the icon: ammo and the armed controls are
    // still set, and the null icon replaces the previous weapon's.
    std::shared_ptr<engine::Sprite> icon;
    DataManager* data = DataManager::Instance();
    if (const WeaponData* weapon = data ? data->GetWeaponById(id) : nullptr)
        icon = WeaponIcon(*weapon);
    else
        GT_CLOG_WARNING("no weapon '" << id << "' in the weapon library; no icon");
    hud->SetAmmoText(AmmoText(currentAttack, totalAttack));
    hud->SwitchRegion(false);
    hud->SetWeaponImage(std::move(icon));
}

void UIGamePlayManager::CombatController_OnUpdateWeaponStatEvent(int current, int total) {
    if (CharacterUIController* hud = characterUIController.Get()) hud->SetAmmoText(AmmoText(current, total));
}

void UIGamePlayManager::SetHealUI(float currentHeal, float maxHeal) {
    if (CharacterUIController* hud = characterUIController.Get()) hud->SetHealUI(currentHeal, maxHeal);
}

void UIGamePlayManager::ShowPopupDeath() {
    if (UIPopupWasted* popup = uIPopupWasted.Get()) popup->ShowPopup();
}

void UIGamePlayManager::ShowInteract(bool active, DetectionType type) {
    // While the switch is off, reports are dropped rather than remembered.
    if (!enableInteractionUI_) return;
    SetActiveIfDifferent(ObjInteract.Get(), active);
    // Recorded even when the kind has no sprite, so the trace follows the button and not its
    // picture.
    shownInteractKind_ = active ? static_cast<int>(type) : 0;
    if (!active) return;
    // Only on a change: the interactor reports every check.
    std::shared_ptr<engine::Sprite> sprite = GetDetectionUI(type);
    if (engine::TouchButton* button = spriteInteract.Get(); button && button->neutralSprite != sprite)
        button->SetNeutralSprite(std::move(sprite));
}

std::shared_ptr<engine::Sprite> UIGamePlayManager::GetDetectionUI(DetectionType type) const {
    // Rows are tried in list order, so of two rows with the same type the later is never reached.
    for (const DetectionUI& row : detectionUIs)
        if (row.type == type) return row.sprite;
    return nullptr;
}

// Switching off hides the button at once. Switching on shows nothing by itself; the button returns
// with the next ShowInteract(true, ...).
void UIGamePlayManager::SetEnableInteractButtonUI(bool enable) {
    enableInteractionUI_ = enable;
    if (!enable) {
        engine::GameObject* button = ObjInteract.Get();
        if (button && button->ActiveSelf()) button->SetActive(false);
        shownInteractKind_ = 0;
    }
}

// The last call wins: settings, mission details and EnableGameplayUI all set the same two objects.
void UIGamePlayManager::ShowHud(bool show) {
    if (UITopGamePlay* top = TopGamePlay.Get()) SetActiveIfDifferent(&top->GetGameObject(), show);
    SetActiveIfDifferent(PlayerHUDCanvas.Get(), show);
}

void UIGamePlayManager::EnableGameplayUI(bool isEnabled) {
    ShowHud(isEnabled);
}

void UIGamePlayManager::Fade(std::function<void()> callback) {
    // A missing fade component is handled in this method; a component without an image is handled
    // inside UIFade. The callback runs either way, so an action wrapped in a fade still happens.
    if (::UIFade* fade = uIFade.Get()) {
        fade->FadeUI(std::move(callback));
        return;
    }
    GT_CLOG_WARNING("no fade; the fade's callback runs at once");
    if (callback) callback();
}

void UIGamePlayManager::UpdateCurrency() {
    UITopGamePlay* top = TopGamePlay.Get();
    ProgressManager* progress = ProgressManager::Instance();
    // Without a top bar or a progress manager the shown count stays as it was. A profile with no
    // coin entry, by contrast, shows 0.
    if (!top || !progress) return;
    const PlayerCurrency* coins = progress->CurrentProfile().GetCurrency(kCoinType);
    top->CoinUI.ShowCount(coins ? coins->Ammount : 0.0f);
}

void UIGamePlayManager::OpenPopupPauseEvt() {
    // Scale 0 stops scaled game time; UIFade's tweens use unscaled time and keep running.
    engine::Time::SetTimeScale(0);
    if (UIpopupPause* pause = PopupPause.Get()) pause->GetGameObject().SetActive(true);
}

void UIGamePlayManager::OpenSettingEvt() {
    // The function is empty until Initialize assigns it, so an earlier call does nothing.
    if (OnSettingOpen) OnSettingOpen(true);
}

void UIGamePlayManager::SettingContext_OnSettingOpenEvt(bool isOpen) {
    // Inverted on purpose: the HUD is visible exactly when the settings screen is not.
    ShowHud(!isOpen);
}

void UIGamePlayManager::OnNavigationCallback() {
    if (UINavigationInfo* nav = navigationInfo.Get()) nav->Open();
}

// The mission's name and description are not needed here, as only the HUD's visibility changes.
void UIGamePlayManager::OnMissionOpen(const std::string&, const std::string&) {
    ShowHud(false);
}

void UIGamePlayManager::OnMissionClosed() {
    ShowHud(true);
}
