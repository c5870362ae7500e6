/*
 * Starts the tutorial for a scene: it either hands control to the director and waits until both
 * tutorials are finished, or marks them finished and gives the player a starter kit. The public
 * triggers all lead to Trigger, which starts TriggerRoutine. That routine first waits for the
 * profile, entity and character objects and stores them in members; PlaceAtFirstSpawn and
 * GiveStarterKit read those members, so they are called only after the waits. A skip for a player
 * who has already finished just teleports to the hideout.
 */
#include "game/tutorials/director/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterInventory.h"
#include "game/customisation/CharacterCustomize.h"
#include "game/framework/CameraManager.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/WeaponData.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/tutorials/director/CutsceneAndTutorialManager.h"
#include "game/tutorials/director/Popup.h"
#include "game/tutorials/hints/HintModuleVer2.h"
#include "game/ui/PhoneModuleUI.h"
#include "game/vehicles/PhoneContext.h"
#include "game/world/hideouts/HideoutManager.h"

// achievementRewardManager, progressManager, entityManager and player are left out of the list
// because TriggerRoutine fills them at run time.
GT_DEFINE_TYPE(TutorialManager, "TutorialManager") {
    using M = TutorialManager;
    t.Field("hintModule", &M::hintModule)
        .Field("cutsceneAndTutorialManager", &M::cutsceneAndTutorialManager)
        .Field("hideoutManager", &M::hideoutManager)
        .Field("phoneModuleUI", &M::phoneModuleUI)
        .Field("phoneContext", &M::phoneContext)
        .Field("popup", &M::popup)
        .Field("timeShowPopup", &M::timeShowPopup)
        .Field("dirCam", &M::dirCam)
        .Field("posFirstSpawn", &M::posFirstSpawn)
        .Field("dirLookFirstSpawn", &M::dirLookFirstSpawn)
        .Field("weapons", &M::weapons)
        .Field("clotherItems", &M::clotherItems)
        .Field("vehicleItems", &M::vehicleItems)
        .Field("colors", &M::colors)
        .Field("decals", &M::decals)
        .Field("colorDecals", &M::colorDecals)
        .Field("wheels", &M::wheels);
}

void TutorialManager::Awake() {
    // Without a director nothing could play the tutorial: the pre-game routine must not wait on
    // one, so the service is offered only with a director.
    if (cutsceneAndTutorialManager)
        ITutorialManager::SetInstance(this);
    else
        GT_CLOG_INFO("no gameplay tutorial director in this scene; the tutorial service is not offered");
}

void TutorialManager::Start() {
    if (CutsceneAndTutorialManager* director = cutsceneAndTutorialManager.Get()) director->SetupTutorial();
    if (HintModuleVer2* hints = hintModule.Get()) hints->Initialize();
    if (HideoutManager* hideouts = hideoutManager.Get()) {
        hideouts->Initialize();
        hideouts->Teleport();
    }
    if (PhoneContext* phone = phoneContext.Get()) phone->Initialize();
    if (developerSkip_) {
        GT_CLOG_INFO("developer switch: the tutorial is skipped");
        // This fills trigger_ during Start, so a later request to play finds it taken and is
        // ignored.
        TriggerTutorialByType(1);
    }
}

// With a director bound, its own answer counts; without one the static check answers, so the call
// needs no director.
bool TutorialManager::HasPlayerFinishTutorial() const {
    if (const CutsceneAndTutorialManager* director = cutsceneAndTutorialManager.Get())
        return director->IsCompletedTutorial();
    return CutsceneAndTutorialManager::BothTutorialsFinished();
}

void TutorialManager::TriggerTutorial() {
    isActived_ = true;
    Trigger(true);
}

// Type 0 plays and every other value skips: type 1 ends in Trigger(false).
void TutorialManager::TriggerTutorialByType(int type) {
    isActived_ = type == 0;
    Trigger(type == 0);
}

void TutorialManager::NoRunTutorial() {
    isActived_ = false;
    Trigger(false);
}

void TutorialManager::Trigger(bool play) {
    // The first trigger decides play or skip for this scene.
    if (!trigger_.IsEmpty()) return;
    trigger_ = StartRoutine(TriggerRoutine(play));
}

// dirLookFirstSpawn holds Euler angles in degrees and is converted to a rotation here. Nothing
// happens when the character no longer exists.
void TutorialManager::PlaceAtFirstSpawn() {
    if (Character* p = player.Get())
        HideoutManager::PlaceCharacter(*p, posFirstSpawn, engine::math::FromEulerDegrees(dirLookFirstSpawn));
}

// Each singleton may appear some frames after this scene starts, so each is awaited before a
// reference to it is kept. The local character comes last because it is reached through the entity
// manager.
engine::Routine TutorialManager::TriggerRoutine(bool play) {
    co_await engine::WaitUntil([] { return AchievementRewardManager::Instance() != nullptr; });
    achievementRewardManager = engine::Ref<AchievementRewardManager>(AchievementRewardManager::Instance());
    co_await engine::WaitUntil([] { return ProgressManager::Instance() != nullptr; });
    progressManager = engine::Ref<ProgressManager>(ProgressManager::Instance());
    co_await engine::WaitUntil([] { return EntityManager::Instance() != nullptr; });
    entityManager = engine::Ref<EntityManager>(EntityManager::Instance());
    co_await engine::WaitUntil([] { return EntityManager::Instance() && EntityManager::Instance()->LocalCharacter(); });
    player = engine::Ref<Character>(EntityManager::Instance()->LocalCharacter());

    if (play) {
        CutsceneAndTutorialManager* director = cutsceneAndTutorialManager.Get();
        // Awake does not offer the service without a director, but TriggerTutorialByType(0) can
        // still be called directly on this component and would arrive here.
        if (!director) {
            GT_CLOG_ERROR("no gameplay tutorial director; the tutorial cannot play");
            co_return;
        }
        director->PlayTutorial();
        co_await engine::WaitUntil([] { return CutsceneAndTutorialManager::BothTutorialsFinished(); });
        // Placing the character first leaves it at the spawn point when no hideout manager is
        // bound; otherwise the teleport follows.
        PlaceAtFirstSpawn();
        if (HideoutManager* hideouts = hideoutManager.Get()) hideouts->Teleport();
        co_return;
    }

    // The instance awaited earlier may exist before its data is loaded, so this also waits for
    // initialisation and for the progress record, which is dereferenced below.
    co_await engine::WaitUntil([] {
        AchievementRewardManager* store = AchievementRewardManager::Instance();
        return store && store->IsInitialized() && store->SubMissionTutorialProgress();
    });
    // Tested before the flags are written: a player who finished earlier must not be given the
    // starter kit, the first spawn point or the popup again.
    if (CutsceneAndTutorialManager::BothTutorialsFinished()) {
        co_await engine::WaitUntil([] { return EntityManager::Instance() && EntityManager::Instance()->LocalCharacter(); });
        if (HideoutManager* hideouts = hideoutManager.Get()) hideouts->Teleport();
        co_return;
    }

    AchievementRewardManager* store = AchievementRewardManager::Instance();
    MissionTutorialProgress* record = store->SubMissionTutorialProgress();
    // HintModuleVer2 tests these same two flags and runs no hints unless both are set, so a skip
    // must write both.
    record->FinishMainMenuTutorial = true;
    record->FinishGameplayTutorial = true;
    store->Save();
    if (CutsceneAndTutorialManager* director = cutsceneAndTutorialManager.Get()) director->SetOnCompleteTutorial();
    co_await engine::WaitUntil([] { return TeleportManager::Instance() != nullptr; });
    TeleportManager::Instance()->OnCompleteTutorial.Raise();
    PlaceAtFirstSpawn();
    co_await engine::WaitUntil([] { return CameraManager::Instance() != nullptr; });
    CameraManager::Instance()->CustomSetPosCamTPS(dirCam.x, dirCam.y);
    GiveStarterKit();
    ShowPopup();
}

// Items go into the profile first and onto the character second, so a missing character or
// inventory costs only the equipping. Entries that are null or have no ItemId are passed over
// throughout.
void TutorialManager::GiveStarterKit() {
    ProgressManager* progress = progressManager.Get();
    // The code below uses progress without another check and relies on this line to leave the
    // function when it is null.
    GT_CFAIL_IF(!progress, "no profile for the starter kit");
    std::vector<std::string> weaponIds;
    for (const auto& w : weapons) {
        if (!w || w->ItemId.empty()) continue;
        progress->AddInventory(w->ItemId);
        // Only ids that were added to the profile are collected, in list order, so earlier weapons
        // get the first chance at a slot.
        weaponIds.push_back(w->ItemId);
    }
    for (const auto& c : clotherItems)
        if (c && !c->ItemId.empty()) progress->AddInventory(c->ItemId);
    for (const auto& v : vehicleItems) {
        if (!v || v->ItemId.empty()) continue;
        progress->AddInventory(v->ItemId);
        progress->UpdateCustomize(v->ItemId);
    }
    if (PhoneModuleUI* phone = phoneModuleUI.Get())
        if (engine::Button* tank = phone->TankBtn.button.Get()) tank->SetInteractable(true);

    Character* p = player.Get();
    CharacterInventory* inventory = p ? p->InventoryController() : nullptr;
    if (inventory) {
        // The inventory is reset before the loop so that what the character already carried does
        // not take slots from the starter weapons.
        inventory->ResetInventory();
        DataManager* data = DataManager::Instance();
        for (const std::string& id : weaponIds) {
            int slot = -1;
            // CanEquip receives slot by reference, and the value is used only when the call
            // succeeds; -1 is just the starting value.
            if (!inventory->CanEquip(id, slot)) {
                GT_CLOG_INFO("no free slot for starter weapon '" << id << "'; it stays in the profile");
                continue;
            }
            const WeaponData* weapon = data ? data->GetWeaponById(id) : nullptr;
            if (!weapon) {
                GT_CLOG_WARNING("starter weapon '" << id << "' is not in the weapon data; not equipped");
                continue;
            }
            // A weapon with a MagSize of 30 is passed 30 and kStarterRounds, which is 100.
            inventory->EquipWeapon(slot, id, weapon->MagSize, kStarterRounds, false);
        }
    }
    CharacterCustomize* look = p ? p->GetGameObject().GetComponentInChildren<CharacterCustomize>(true) : nullptr;
    // A second pass over the clothes: all of them are in the profile by now, and each is recorded
    // as worn before the visible model, if there is one, is updated.
    for (const auto& c : clotherItems) {
        if (!c || c->ItemId.empty()) continue;
        progress->UpdateCustomize(c->ItemId);
        if (look) look->UpdateGraphic(c->ItemId);
    }
    BuyAndEquipCustomizeForCar(colors);
    // A vector of DecalData pointers does not convert to a vector of ItemData pointers, so a
    // temporary vector is built element by element.
    BuyAndEquipCustomizeForCar({decals.begin(), decals.end()});
    BuyAndEquipCustomizeForCar(wheels);
    BuyAndEquipCustomizeForCar(colorDecals);
}

// Uses the singleton rather than the progressManager member, so this public method does not depend
// on TriggerRoutine having run. Each item is added before it is applied, and with several items
// the last one is applied last.
void TutorialManager::BuyAndEquipCustomizeForCar(const std::vector<std::shared_ptr<ItemData>>& items) {
    ProgressManager* progress = ProgressManager::Instance();
    if (!progress) return;
    for (const auto& item : items) {
        if (!item || item->ItemId.empty()) continue;
        progress->AddToCarCustomize(item->ItemId);
        progress->UpdateCarCustomize(item->ItemId);
    }
}

void TutorialManager::ShowPopup() { StartRoutine(PopupRoutine()); }

engine::Routine TutorialManager::PopupRoutine() {
    if (!popup) co_return;
    popup->SetStatusPopup(true);
    co_await engine::WaitForSeconds(timeShowPopup);
    // The popup may have been destroyed during the wait, so the reference is resolved again. With
    // the default timeShowPopup the close control is allowed after 1.5 seconds.
    if (Popup* p = popup.Get()) p->canActive = true;
}
