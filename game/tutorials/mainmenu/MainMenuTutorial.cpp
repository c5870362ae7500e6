/*
 * Drives the player through three shop flows, each a coroutine that alternates overlay lessons
 * with button presses made on the player's behalf. Start waits until the achievement store exists
 * and admits only a player whose record calls for the tutorial; the director then runs the flows
 * in order and saves a step number after each. TutorialSystem shows the lessons, and every flow
 * waits for one to end before it presses anything. Two flags, running_ and playPressed_, are
 * shared between the director and OnDestroy, so that a menu unloaded midway is either completed or
 * left to resume.
 */
#include "game/tutorials/mainmenu/MainMenuTutorial.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/customisation/CarUIElement.h"
#include "game/customisation/ItemUIElement.h"
#include "game/customisation/ShopUIElement.h"
#include "game/customisation/WeaponShopUIElement.h"
#include "game/framework/audio/SoundManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/tutorials/overlay/TutorialSystem.h"

// The quoted names are plain strings, so renaming a member does not rename its entry here.
GT_DEFINE_TYPE(TutorialStep, "TutorialStep") {
    t.Field("idStep", &TutorialStep::idStep)
        .Field("targetBtns", &TutorialStep::targetBtns)
        .Field("targetCommandBtns", &TutorialStep::targetCommandBtns)
        .Field("waitTime", &TutorialStep::waitTime);
}

GT_DEFINE_TYPE(MainMenuTutorial, "MainMenuTutorial") {
    using M = MainMenuTutorial;
    t.Field("idSoundClickBtn", &M::idSoundClickBtn)
        .Field("clickGarage", &M::clickGarage)
        .Field("purchaseVehicle", &M::purchaseVehicle)
        .Field("startCustomizeVehicle", &M::startCustomizeVehicle)
        .Field("pickFavColor", &M::pickFavColor)
        .Field("purchaseFavColor", &M::purchaseFavColor)
        .Field("clickSelectButton", &M::clickSelectButton)
        .Field("switchDecalMode", &M::switchDecalMode)
        .Field("pickDecalStyle", &M::pickDecalStyle)
        .Field("chooseDecalColorPallete", &M::chooseDecalColorPallete)
        .Field("purchaseDecal", &M::purchaseDecal)
        .Field("equipDecal", &M::equipDecal)
        .Field("exitCustomizeDecal", &M::exitCustomizeDecal)
        .Field("clickPlayButton", &M::clickPlayButton)
        .Field("backDecalButton", &M::backDecalButton)
        .Field("backShopCarButton", &M::backShopCarButton)
        .Field("playModeButton", &M::playModeButton)
        .Field("garageButton", &M::garageButton)
        .Field("purchaseButton", &M::purchaseButton)
        .Field("saveButton", &M::saveButton)
        .Field("startCustomizeButton", &M::startCustomizeButton)
        .Field("purchaseColorButton", &M::purchaseColorButton)
        .Field("equipColorButton", &M::equipColorButton)
        .Field("switchDecalButton", &M::switchDecalButton)
        .Field("purchaseDecalButton", &M::purchaseDecalButton)
        .Field("equipDecalButton", &M::equipDecalButton)
        .Field("VehicleTutorial", &M::VehicleTutorial)
        .Field("WeaponTutorial", &M::WeaponTutorial)
        .Field("ClothesTutorial", &M::ClothesTutorial)
        .Field("carUIElement", &M::carUIElement)
        .Field("shopUIElement", &M::shopUIElement)
        .Field("WeaponShopUIElement", &M::WeaponShopUIElement)
        .Field("keyCurrency", &M::keyCurrency)
        .Field("keyStep", &M::keyStep);
}

namespace {
template <class Cell>
engine::Button* CellButton(const std::vector<Cell*>& cells, size_t index) {
    // A short list or an empty cell gives null, so callers can ask for a fixed position without
    // knowing how many cells the shop has built.
    return index < cells.size() && cells[index] ? cells[index]->MainButton() : nullptr;
}

// Commits the profile and the tutorial keys together, so a killed game keeps both or neither.
void StoreProgress() {
    if (ProgressManager* progress = ProgressManager::Instance()) progress->Save();
    engine::Prefs::Save();
}
}  // namespace

void MainMenuTutorial::Start() {
    StartRoutine(StartWhenReady());
}

// Each condition here is tested once per menu start, so a record that changes later has no effect
// until the menu starts again.
engine::Routine MainMenuTutorial::StartWhenReady() {
    tutorialSystem = engine::Ref<TutorialSystem>(TutorialSystem::Instance());
    co_await engine::WaitUntil([] { return AchievementRewardManager::Instance() != nullptr; });
    const MissionTutorialProgress* record =
        AchievementRewardManager::Instance()->SubMissionTutorialProgress();
    // Leaves without touching the overlay or the stored keys when there is no record, when the
    // gameplay tutorial is still open, or when Finish has already marked this one done.
    if (!record || !record->FinishGameplayTutorial || record->FinishMainMenuTutorial) co_return;
    // The menu's layout runs with the first frame; a highlight placed before it points at the corner.
    co_await engine::WaitForEndOfFrame();
    co_await TutorialDirector();
}

void MainMenuTutorial::OnDestroy() {
    // running_ is false before the director starts and after Finish, so an ordinary menu unload
    // leaves the overlay alone.
    if (!running_) return;
    // The play press may unload the menu before the director's last wait is over: the garage
    // counts as done then, or the tutorial would come back on every start.
    if (playPressed_) {
        engine::Prefs::SetInt(keyStep, 3);
        StoreProgress();
        Finish();
        return;
    }
    // The overlay outlives the menu: a director cut short must not leave it covering the next scene.
    running_ = false;
    if (TutorialSystem* overlay = tutorialSystem.Get()) {
        // The flag releases a LoadTutorial still waiting in the overlay, and its next Update drops
        // the lesson. keyStep is not written here: a menu destroyed during the clothes flow keeps
        // 1, so the next start skips the weapons and begins with the clothes.
        overlay->markAsFinished = true;
        overlay->RemoveTutorial();
        overlay->EndTutorial();
    }
}

// Goes round the checks in StartWhenReady, so it runs even for a player who has finished, and the
// director has to find the overlay for itself.
void MainMenuTutorial::TestTut() {
    StartRoutine(TutorialDirector());
}

void MainMenuTutorial::PlaySoundClicked() const {
    if (idSoundClickBtn.empty()) return;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySound(idSoundClickBtn, 1, 0, 20, nullptr, 1);
}

// Checks the type before reading, so a key holding something else counts as no progress: the step
// becomes 0 and the flows start from the weapon shop.
int MainMenuTutorial::StoredInt(const std::string& key) const {
    if (!engine::Prefs::HasKey(key)) return 0;
    if (engine::Prefs::Current().TypeOf(key) != engine::PreferenceStore::Type::Int) {
        GT_CLOG_WARNING("stored \"" << key << "\" is not an integer; read as absent");
        return 0;
    }
    return engine::Prefs::GetInt(key, 0);
}

engine::Routine MainMenuTutorial::TutorialDirector() {
    if (!tutorialSystem) tutorialSystem = engine::Ref<TutorialSystem>(TutorialSystem::Instance());
    running_ = true;
    playPressed_ = false;
    // Read once, before any flow runs; the writes below do not change which branches are taken.
    // With 1 stored, the weapon shop is skipped while the clothes and the garage both run.
    const int step = StoredInt(keyStep);
    // The stored marker keeps a resumed tutorial from granting the coins a second time. It comes
    // ahead of the flows because their commands make purchases.
    if (StoredInt(keyCurrency) <= 0) {
        if (ProgressManager* progress = ProgressManager::Instance())
            progress->UpdateCurrency("COIN_TYPE", kCoinGrant);
        engine::Prefs::SetInt(keyCurrency, 1);
        StoreProgress();
    }
    if (TutorialSystem* overlay = tutorialSystem.Get()) overlay->StartTutorial();
    if (step <= 0) {
        co_await StartTutorialWeapon();
        // Written only after the flow has returned, so an interrupted shop is repeated from its
        // first lesson instead of being skipped.
        engine::Prefs::SetInt(keyStep, 1);
        StoreProgress();
        OnMainMenuTutorialFinish.Raise("1_weapon_shop");
    }
    if (step <= 1) {
        co_await StartTutorialClothes();
        engine::Prefs::SetInt(keyStep, 2);
        StoreProgress();
        OnMainMenuTutorialFinish.Raise("2_clothes_shop");
    }
    // 3 (the garage done) still runs the garage again.
    if (step <= 3) {
        co_await StartTutorialVehicle();
        engine::Prefs::SetInt(keyStep, 3);
        StoreProgress();
    }
    Finish();
}

// Reached from the director or from OnDestroy, whichever comes first. Clearing running_ at once
// makes a second call return early, so "3_final" is raised once per run.
void MainMenuTutorial::Finish() {
    if (!running_) return;
    running_ = false;
    if (TutorialSystem* overlay = tutorialSystem.Get()) overlay->EndTutorial();
    if (AchievementRewardManager* store = AchievementRewardManager::Instance()) {
        if (MissionTutorialProgress* record = store->SubMissionTutorialProgress()) {
            // This is the flag StartWhenReady tests, and it is saved before the event so that
            // listeners find the finished state already stored.
            record->FinishMainMenuTutorial = true;
            store->Save();
            engine::Prefs::Save();
        }
    }
    OnMainMenuTutorialFinish.Raise("3_final");
}

engine::Routine MainMenuTutorial::StartTutorialWeapon() {
    // ItemBtn must be set before ShowTutorial, which hands it to the commands that act on a shop
    // cell. The weapon flow uses the first cell, the clothes flow the second.
    ItemBtn = engine::Ref<engine::Button>(WeaponShopUIElement ? CellButton(WeaponShopUIElement->Cells(), 0)
                                                              : nullptr);
    co_await ShowTutorial(WeaponTutorial);
}

engine::Routine MainMenuTutorial::StartTutorialClothes() {
    ItemBtn = engine::Ref<engine::Button>(shopUIElement ? CellButton(shopUIElement->Cells(), 1) : nullptr);
    co_await ShowTutorial(ClothesTutorial);
}

// The id is held by reference across the wait, so callers pass members or step fields, never a
// temporary.
engine::Routine MainMenuTutorial::Lesson(const std::string& id) {
    if (TutorialSystem* overlay = tutorialSystem.Get()) co_await overlay->LoadTutorial(id);
}

// A null command is tolerated and still makes the click sound; GarageFlowUsable does not check the
// purchase step's second command for null, so that case can reach here.
void MainMenuTutorial::Press(IButton* command) {
    if (command) command->Run();
    PlaySoundClicked();
}

// For each step the lesson ends first, then its commands run in list order, then waitTime passes
// before the next lesson opens.
engine::Routine MainMenuTutorial::ShowTutorial(std::vector<TutorialStep>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        co_await Lesson(steps[i].idStep);
        for (const std::shared_ptr<IButton>& command : steps[i].targetCommandBtns) {
            if (!command) continue;
            if (command->isRealBtn())
                command->Run(ItemBtn.Get());
            else
                command->Run();
            PlaySoundClicked();
        }
        co_await engine::WaitForSeconds(steps[i].waitTime);
    }
}

// Run before the first garage lesson, because the flow indexes its data directly. Steps 0 to 10
// are read, so a list of 10 would put C(10, 0) past the end.
bool MainMenuTutorial::GarageFlowUsable() const {
    if (VehicleTutorial.size() < kGarageSteps) {
        GT_CLOG_ERROR("the garage flow has " << VehicleTutorial.size() << " steps, " << kGarageSteps
                                             << " needed; it is skipped");
        return false;
    }
    if (VehicleTutorial[1].targetCommandBtns.size() < 2) {
        GT_CLOG_ERROR("the garage flow's purchase step has " << VehicleTutorial[1].targetCommandBtns.size()
                                                             << " commands, 2 needed; it is skipped");
        return false;
    }
    // Only command 0 is tested for null: pressCell calls it without a check of its own.
    for (size_t i = 0; i < kGarageSteps; ++i) {
        if (VehicleTutorial[i].targetCommandBtns.empty() || !VehicleTutorial[i].targetCommandBtns[0]) {
            GT_CLOG_ERROR("the garage flow's step " << i << " has no command; it is skipped");
            return false;
        }
    }
    return true;
}

engine::Routine MainMenuTutorial::StartTutorialVehicle() {
    // Unusable data ends the flow at once, and the director then stores step 3 and finishes as
    // usual, so the player is not held in the tutorial.
    if (!GarageFlowUsable()) co_return;
    auto C = [this](size_t step, size_t index) {
        return VehicleTutorial[step].targetCommandBtns[index].get();
    };
    auto click = [this](const engine::Ref<engine::Button>& b) {
        if (engine::Button* button = b.Get()) button->onClick.Invoke();
    };
    // A cell of the car screen as it is now, handed to the command.
    auto pressCell = [this](IButton* command, size_t cell) {
        engine::Button* target = carUIElement ? CellButton(carUIElement->CurrentItems(), cell) : nullptr;
        command->Run(target);
        PlaySoundClicked();
    };

    co_await Lesson(clickGarage);
    Press(C(0, 0));
    // The overlay measures its target once, when a lesson opens, so the pause after a press gives
    // the screen time to settle before the next highlight is placed.
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(purchaseVehicle);
    Press(C(1, 0));
    Press(C(1, 1));
    co_await Lesson(startCustomizeVehicle);
    Press(C(2, 0));
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(pickFavColor);
    // Looked up again after the customise press, so that the cell presses below read the car
    // screen present now. pressCell reads the member at each call and therefore picks up the new
    // reference.
    carUIElement = engine::Ref<CarUIElement>(engine::World::Get().FindObjectOfType<CarUIElement>(true));
    pressCell(C(3, 0), 1);
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(purchaseFavColor);
    Press(C(4, 0));
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(clickSelectButton);
    Press(C(5, 0));
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(switchDecalMode);
    Press(C(6, 0));
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(pickDecalStyle);
    pressCell(C(7, 0), 0);
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(chooseDecalColorPallete);
    pressCell(C(8, 0), 0);
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(purchaseDecal);
    Press(C(9, 0));
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(equipDecal);
    Press(C(10, 0));
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(exitCustomizeDecal);
    // From here on the buttons are clicked directly, not through step commands, and an unset
    // button is passed over.
    click(backDecalButton);
    co_await engine::WaitForSeconds(0.5f);
    click(backShopCarButton);
    co_await engine::WaitForSeconds(0.5f);
    co_await Lesson(clickPlayButton);
    // Set before the click, since the press itself may destroy the menu and OnDestroy must already
    // see it. If the menu survives the short wait, the director finishes the tutorial itself.
    playPressed_ = true;
    click(playModeButton);
    co_await engine::WaitForSeconds(0.1f);
}
