/*
 * Runs the developer screen from setup to button presses. Awake keeps a single screen alive across
 * scene loads, Start connects whichever controls are set, and the handlers do the work from there.
 * Hiding the interface fades canvases through their groups instead of deactivating them. Play
 * stores the tutorial record and the coins before it loads the test scene, so both are in place
 * when that scene starts.
 */
#include "game/framework/dev/DevOnlyScreen.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/framework/dev/DevTools.h"
#include "game/framework/profile/MissionTutorialProgress.h"
#include "game/framework/profile/PlayerProfile.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/profile/SavedRecord.h"

GT_DEFINE_TYPE(DevScreenTab, "DevScreenTab") {
    t.Field("button", &DevScreenTab::button).Field("page", &DevScreenTab::page);
}

// canvasGroups is not registered because ToggleUI fills it at run time.
GT_DEFINE_TYPE(DevOnlyScreen, "DevOnlyScreen") {
    t.Field("isActive", &DevOnlyScreen::isActive)
        .Field("HasTutorial", &DevOnlyScreen::HasTutorial)
        .Field("panel", &DevOnlyScreen::panel)
        .Field("toggleUIButton", &DevOnlyScreen::toggleUIButton)
        .Field("resetDataButton", &DevOnlyScreen::resetDataButton)
        .Field("playButton", &DevOnlyScreen::playButton)
        .Field("hasTutorialToggle", &DevOnlyScreen::hasTutorialToggle)
        .Field("statusText", &DevOnlyScreen::statusText)
        .Field("tabs", &DevOnlyScreen::tabs);
}

namespace {
bool Blank(const std::string& text) {
    // The unsigned char parameter matters: isspace is undefined for negative values, which a plain
    // char can hold. Empty text counts as blank, since all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void DevOnlyScreen::Awake() {
    // Off disables just this component, so the whole object is deactivated here too. Returning
    // early leaves instance unclaimed.
    if (DevTools::Off(*this)) {
        GetGameObject().SetActive(false);
        return;
    }
    // Loading the boot scene again brings a second screen. The first one stays, with its switch
    // state and collected groups, and the newcomer destroys itself.
    if (DevOnlyScreen* other = instance.Get(); other && other != this) {
        engine::World::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    engine::World::DontDestroyOnLoad(&GetGameObject());
}

void DevOnlyScreen::OnDestroy() {
    // A duplicate rejected by Awake also ends here, and the comparison stops it from clearing the
    // reference to the surviving screen.
    if (instance.Get() == this) instance = nullptr;
}

void DevOnlyScreen::Start() {
    if (engine::Button* b = toggleUIButton.Get()) b->onClick.AddListener(this, [this] { ToggleUI(); });
    if (engine::Button* b = resetDataButton.Get()) b->onClick.AddListener(this, [this] { ResetData(); });
    if (engine::Button* b = playButton.Get()) b->onClick.AddListener(this, [this] { Play(); });
    if (engine::Toggle* toggle = hasTutorialToggle.Get()) {
        // The switch takes the current value silently and before its listener exists, so setup
        // does not count as a user's change.
        toggle->SetIsOnWithoutNotify(HasTutorial);
        toggle->onValueChanged.AddListener(this, [this](bool on) { HasTutorial = on; });
    }
    // The index is captured by value, so each button keeps its own tab number after the loop
    // variable is gone.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (engine::Button* b = tabs[i].button.Get())
            b->onClick.AddListener(this, [this, i] { ShowTab(int(i)); });
    if (!tabs.empty()) ShowTab(0);
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
}

void DevOnlyScreen::ShowTab(int index) {
    // Each page is set on or off, so no earlier page stays visible. With three tabs, index 1 turns
    // pages 0 and 2 off; an index outside the list hides them all.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (engine::GameObject* page = tabs[i].page.Get()) page->SetActive(int(i) == index);
}

void DevOnlyScreen::ToggleUI() {
    // The flag flips first and the alpha follows it: true gives 1, false gives 0.001.
    isActive = !isActive;
    // Canvases made since the last call are collected now.
    for (engine::Canvas* canvas : engine::World::Get().FindObjectsOfType<engine::Canvas>(true)) {
        engine::GameObject& go = canvas->GetGameObject();
        engine::CanvasGroup* group = go.GetComponent<engine::CanvasGroup>();
        // The alpha is set through a group, so a canvas without one gets it here.
        if (!group) group = go.AddComponent<engine::CanvasGroup>();
        // Groups stay listed between calls, so this search keeps a canvas from being added again
        // at each press.
        const bool known =
            std::any_of(canvasGroups.begin(), canvasGroups.end(),
                        [&](const engine::Ref<engine::CanvasGroup>& g) { return g.Get() == group; });
        if (!known) canvasGroups.emplace_back(group);
    }
    // A group destroyed with its scene reads null and is skipped.
    for (const engine::Ref<engine::CanvasGroup>& g : canvasGroups)
        if (engine::CanvasGroup* group = g.Get()) group->SetAlpha(isActive ? 1.0f : kHiddenAlpha);
}

void DevOnlyScreen::ResetData() {
    // The erasure is committed before writes are stopped, because the commit is itself a write. A
    // failed commit is logged, and writes are stopped all the same.
    engine::Prefs::DeleteAll();
    if (!engine::Prefs::Save()) GT_CLOG_ERROR("erasing the stored preferences did not commit");
    // Whatever still runs (the profile's periodic and quit writes, settings) must not put back
    // what was just erased.
    engine::Prefs::StopWrites();
    SetStatus("Data erased: restart the game");
}

void DevOnlyScreen::Play() {
    MissionTutorialProgress record;
    // The record stores what is finished, the opposite of the switch: HasTutorial true writes both
    // flags as false, so the tutorials are still to be done.
    record.FinishMainMenuTutorial = !HasTutorial;
    record.FinishGameplayTutorial = !HasTutorial;
    SavedRecord::Write(kRecordKey, engine::ToJson(record));
    GiveTestCoins();
    engine::World::Get().Scenes().LoadScene(kTestScene);
}

void DevOnlyScreen::GiveTestCoins() {
    // A running manager owns the profile: written behind its back, its next write would put the
    // old balance back.
    if (ProgressManager* progress = ProgressManager::Instance(); progress && progress->IsLoaded()) {
        progress->SetCurrenccy(kCoinCurrency, kTestCoins);
        progress->ForceSave();
        return;
    }
    // With no loaded manager, the stored text is edited directly. Blank text means there is no
    // profile yet, and none is created for the coins.
    const std::string text = engine::Prefs::GetString(ProgressManager::PLAYER_DATA);
    if (Blank(text)) return;
    PlayerProfile profile;
    std::string why;
    // Text that fails to parse is not overwritten, so the stored profile survives for whoever can
    // still read it.
    if (!engine::FromJson(text, profile, &why)) {
        GT_CLOG_WARNING("the stored profile does not parse (" << why << "); left as it is, no coins given");
        return;
    }
    PlayerCurrency* coins = profile.GetCurrency(kCoinCurrency);
    if (!coins) {
        GT_CLOG_WARNING("the stored profile holds no " << kCoinCurrency << "; no coins given");
        return;
    }
    // The balance is replaced, not added to, so repeated presses give the same amount. The pointer
    // leads into profile, which is then written back whole.
    coins->Ammount = kTestCoins;
    SavedRecord::Write(ProgressManager::PLAYER_DATA, engine::ToJson(profile));
}

void DevOnlyScreen::SetStatus(const std::string& line) {
    GT_CLOG_INFO(line);
    if (engine::Text* label = statusText.Get()) label->SetText(line);
}
