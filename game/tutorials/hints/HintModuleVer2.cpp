/*
 * Runs one-time overlay lessons once both tutorials are finished, and remembers each in the
 * preferences. Initialize starts SetUpHints, which waits for the overlay system and the progress
 * record, then starts the healing and vehicle routines side by side. Both share one overlay, so
 * they switch it through a user count in OverlayOn and OverlayOff. Other code sees the navigation
 * result through the INavigationHint service, published in Awake.
 */
#include "game/tutorials/hints/HintModuleVer2.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/tutorials/overlay/TutorialSystem.h"

GT_DEFINE_TYPE(Hint, "Hint") {
    t.Field("key", &Hint::key).Field("targetBtn", &Hint::targetBtn).Field("data", &Hint::data);
}

GT_DEFINE_TYPE(HintModuleVer2, "HintModuleVer2") {
    t.Field("hintHealingFunction", &HintModuleVer2::hintHealingFunction)
        .Field("hintUsePhoneFunction", &HintModuleVer2::hintUsePhoneFunction)
        .Field("hintCallVehicleFunction", &HintModuleVer2::hintCallVehicleFunction)
        .Field("hintCheckDestinationFunction", &HintModuleVer2::hintCheckDestinationFunction)
        .Field("vehicleNavigationKey", &HintModuleVer2::vehicleNavigationKey);
}

namespace {
// A key that was never stored reads as 0 and so counts as not shown.
bool Shown(const std::string& key) { return !key.empty() && engine::Prefs::GetInt(key, 0) == 1; }
}  // namespace

void HintModuleVer2::Awake() { INavigationHint::SetInstance(this); }

void HintModuleVer2::Initialize() {
    if (!setup_.IsEmpty()) return;
    setup_ = StartRoutine(SetUpHints());
}

void HintModuleVer2::OverlayOn() {
    ++overlayUsers_;
    if (TutorialSystem* overlay = tutorialSystem.Get()) overlay->StartTutorial();
}

// With both routines active the count is 2: the first call lowers it to 1 and returns, the second
// reaches 0 and ends the overlay. Every OverlayOn therefore needs its own OverlayOff.
void HintModuleVer2::OverlayOff() {
    // The heal and phone hints can run at once: the first to end must not switch the overlay off
    // under the other's lesson, which would then wait for a click nobody can give.
    if (overlayUsers_ > 0 && --overlayUsers_ > 0) return;
    if (TutorialSystem* overlay = tutorialSystem.Get()) overlay->EndTutorial();
}

void HintModuleVer2::Press(const Hint& hint) {
    if (engine::Button* b = hint.targetBtn.Get()) b->onClick.Invoke();
}

// The hint is held by reference across the wait, so it must outlive the routine; callers pass
// members of this module. A missing lesson ends normally, and the caller still goes on to its next
// steps.
engine::Routine HintModuleVer2::Lesson(const Hint& hint) {
    TutorialSystem* overlay = tutorialSystem.Get();
    if (!overlay || !hint.data) {
        GT_CLOG_ERROR("hint '" << hint.key << "' has no lesson; it is skipped");
        co_return;
    }
    co_await overlay->LoadTutorial(hint.data);
}

engine::Routine HintModuleVer2::SetUpHints() {
    co_await engine::WaitUntil([] { return TutorialSystem::Instance() != nullptr; });
    tutorialSystem = engine::Ref<TutorialSystem>(TutorialSystem::Instance());
    // Loaded before the profile waits, so IsFinishVehicleNavigation gives the stored answer as
    // early as possible.
    isHintHealingFunctionDone = Shown(hintHealingFunction.key);
    isHintCallVehicleFunction = Shown(hintCallVehicleFunction.key);
    isFinishVehicleNavigation_ = Shown(kNavigationKey);
    co_await engine::WaitUntil([] { return AchievementRewardManager::Instance() != nullptr; });
    co_await engine::WaitUntil([] {
        AchievementRewardManager* store = AchievementRewardManager::Instance();
        // A store that disappears also ends the wait; otherwise the routine would never get past
        // this point. The null case is handled just below.
        return !store || store->SubMissionTutorialProgress() != nullptr;
    });
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    const MissionTutorialProgress* record = store ? store->SubMissionTutorialProgress() : nullptr;
    if (!record || !record->FinishMainMenuTutorial || !record->FinishGameplayTutorial) {
        // No hint runs in this scene, so nothing here could ever set the navigation flag:
        // withdraw, rather than keep the pre-game routine waiting on it.
        if (INavigationHint::Instance() == this) INavigationHint::SetInstance(nullptr);
        co_return;
    }
    StartRoutine(HealingTutorial());
    StartRoutine(CallVehicleTutorial());
}

engine::Routine HintModuleVer2::HealingTutorial() {
    if (isHintHealingFunctionDone) co_return;
    GameWorldEvent::OnHintPlayingEvt.Raise(true);
    co_await engine::WaitUntil([] {
        EntityManager* registry = EntityManager::Instance();
        return registry && registry->LocalCharacter() && registry->LocalCharacter()->CharacterHealth();
    });
    engine::Ref<EntityHealth> health(EntityManager::Instance()->LocalCharacter()->CharacterHealth());
    // A fall is needed: a character whose full health is 100 would otherwise get it at once.
    auto low = [health] { return !health || (health->currentHP() <= kLowHealth && health->currentHP() < health->MaxHP); };
    co_await engine::WaitUntil(low);
    if (!health) co_return;
    OverlayOn();
    co_await Lesson(hintHealingFunction);
    Press(hintHealingFunction);
    co_await engine::WaitForSeconds(0.5f);
    // Stored only after the lesson and the press, so a game closed halfway shows the hint again
    // next time.
    engine::Prefs::SetInt(hintHealingFunction.key, 1);
    isHintHealingFunctionDone = true;
    OverlayOff();
    OnFinishHinted.Raise("healing_tutorial");
    GameWorldEvent::OnHintPlayingEvt.Raise(false);
}

// Resumes from two stored flags: with neither set both lessons run, with only the vehicle flag set
// just the navigation lesson runs, and with both set nothing happens.
engine::Routine HintModuleVer2::CallVehicleTutorial() {
    if (isHintCallVehicleFunction) {
        // Closed during the navigation hint last time: show it alone, so the flag the pre-game
        // routine waits for is set at last.
        if (!isFinishVehicleNavigation_) {
            co_await CallNavigationTutorial();
            engine::Prefs::SetInt(kNavigationKey, 1);
            isFinishVehicleNavigation_ = true;
        }
        co_return;
    }
    GameWorldEvent::OnHintPlayingEvt.Raise(true);
    OverlayOn();
    co_await Lesson(hintUsePhoneFunction);
    PhoneEvent::OnPhoneOpen.Raise();
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(hintCallVehicleFunction);
    Press(hintCallVehicleFunction);
    PhoneEvent::OnPhoneClose.Raise();
    co_await engine::WaitForSeconds(0.5f);
    // Written before the navigation lesson starts, which is what lets the branch at the top resume
    // with navigation alone.
    engine::Prefs::SetInt(hintCallVehicleFunction.key, 1);
    isHintCallVehicleFunction = true;
    OverlayOff();
    // The navigation routine takes its own overlay use, so this one's is given back first.
    co_await CallNavigationTutorial();
    GameWorldEvent::OnHintPlayingEvt.Raise(false);
    OnFinishHinted.Raise("call_vehicle_tutorial");
    engine::Prefs::SetInt(kNavigationKey, 1);
    isFinishVehicleNavigation_ = true;
}

// Starts with the phone lesson again because the vehicle lesson closed the phone. Storing
// kNavigationKey is left to the callers, once this has finished.
engine::Routine HintModuleVer2::CallNavigationTutorial() {
    OverlayOn();
    co_await Lesson(hintUsePhoneFunction);
    PhoneEvent::OnPhoneOpen.Raise();
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(hintCheckDestinationFunction);
    Press(hintCheckDestinationFunction);
    OverlayOff();
    OnFinishHinted.Raise("call_navigation_tutorial");
}
