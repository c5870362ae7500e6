/*
 * Runs the new player's chapters as one coroutine that alternates cutscenes with playable lessons.
 * SetupTutorial comes first: it fills the track and log maps and finds the player, and
 * PlayTutorial then starts DirectorRoutine, which awaits the chapter routines in turn. PlayTrack
 * hides the world and starts a track; each chapter waits for it, fades out, stops it and shows the
 * world again. Lessons report through OnCallback into isPlaying, the flag the chapters wait on.
 * FinishStep stores progress so that a later run can skip the intro.
 */
#include "game/tutorials/director/CutsceneAndTutorialManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/CameraManager.h"
#include "game/framework/SceneLoader.h"
#include "game/framework/StoryMissionHooks.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/Entity.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/items/WeaponData.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/missions/story/MissionSystem.h"
#include "game/npc/police/PoliceManager.h"
#include "game/tutorials/cutscenes/CinematicManager.h"
#include "game/tutorials/cutscenes/CutSceneManager.h"
#include "game/tutorials/cutscenes/SubData.h"
#include "game/tutorials/cutscenes/SubUIController.h"
#include "game/tutorials/overlay/TutorialSystem.h"
#include "game/tutorials/popup/PopupReceivedController.h"
#include "game/tutorials/steps/TutorialNewPlayerSteps.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(IdMapping, "IdMapping") { t.Field("id", &IdMapping::id).Field("index", &IdMapping::index); }

GT_DEFINE_TYPE(CutsceneAndTutorialManager, "CutsceneAndTutorialManager") {
    using C = CutsceneAndTutorialManager;
    t.Field("_cinematicManager", &C::_cinematicManager)
        .Field("_subUIController", &C::_subUIController)
        .Field("_popupReceivedController", &C::_popupReceivedController)
        .Field("UIObj", &C::UIObj)
        .Field("MustTurnOffObj", &C::MustTurnOffObj)
        .Field("listLogData", &C::listLogData)
        .Field("listIdTrackCutscene", &C::listIdTrackCutscene)
        .Field("idSurival", &C::idSurival)
        .Field("idGotoHideOut", &C::idGotoHideOut)
        .Field("keyName", &C::keyName);
}

namespace {
constexpr const char* kFightWeapon = "Heavy_Pistol";
constexpr int kFightRounds = 300;

// Null while no mission system exists; the callers test for it and skip the mission part.
MissionSystem* Missions() { return engine::SceneSingleton<MissionSystem>::Instance(); }

// The HUD locks its tutorial-gated buttons only while a director is here to finish the tutorial.
bool TutorialPresent() { return engine::SceneSingleton<CutsceneAndTutorialManager>::Instance() != nullptr; }
// The comma expression installs the hook during static initialisation, before a director exists;
// the true merely gives the constant a value.
[[maybe_unused]] const bool kPresenceHook = (StoryMissionHooks::tutorialPresent = TutorialPresent, true);
}  // namespace

// A missing store or a record that has not arrived counts as unfinished. This reads the stored
// record, whereas isCompletedTutorial is the director's own flag.
bool CutsceneAndTutorialManager::BothTutorialsFinished() {
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    const MissionTutorialProgress* record = store ? store->SubMissionTutorialProgress() : nullptr;
    return record && record->FinishGameplayTutorial && record->FinishMainMenuTutorial;
}

int CutsceneAndTutorialManager::GetIndexBigStep() const { return engine::Prefs::GetInt(keyName, 0); }

// A held handle marks setup as started, so repeated calls do not launch a second routine.
void CutsceneAndTutorialManager::SetupTutorial() {
    if (!setup_.IsEmpty()) return;
    setup_ = StartRoutine(SetupRoutine());
}

engine::Routine CutsceneAndTutorialManager::SetupRoutine() {
    co_await engine::WaitUntil([] { return AchievementRewardManager::Instance() != nullptr; });
    // The wait also ends if the store disappears; BothTutorialsFinished copes with that and
    // returns false.
    co_await engine::WaitUntil([] {
        AchievementRewardManager* store = AchievementRewardManager::Instance();
        return !store || store->SubMissionTutorialProgress();
    });
    isCompletedTutorial = BothTutorialsFinished();
    co_await engine::WaitUntil([] { return TutorialNewPlayerSteps::instance() != nullptr; });
    _tutorialNewPlayerSteps = engine::Ref<TutorialNewPlayerSteps>(TutorialNewPlayerSteps::instance());
    if (CinematicManager* cinema = _cinematicManager.Get()) {
        cinema->Init();
        cinema->SetSubUIController(_subUIController.Get());
    }
    // Assignment lets the last entry of a repeated track id win, the opposite of the log map
    // below.
    for (const IdMapping& m : listIdTrackCutscene) idTrackMapping[m.id] = m.index;
    isPlaying = false;
    for (const auto& log : listLogData)
        if (log) listLog.emplace(log->ID, log);  // the first log of an id wins
    // The player parts exist only once the local character does. The search includes inactive
    // children, so a disabled control entity is found too.
    co_await engine::WaitUntil([] { return EntityManager::Instance() && EntityManager::Instance()->LocalCharacter(); });
    Character* local = EntityManager::Instance()->LocalCharacter();
    player = engine::Ref<CharacterControlEntity>(local->GetGameObject().GetComponentInChildren<CharacterControlEntity>(true));
    playerHP = engine::Ref<EntityHealth>(local->CharacterHealth());
    // The normal maximum is kept before PlayTutorial raises it, so that SetOnCompleteTutorial can
    // put it back.
    if (EntityHealth* hp = playerHP.Get()) cacheMaxHP = hp->MaxHP;
    setupDone_ = true;
}

// Call this once SetupDone() is true. Before that playerHP may be unset, which skips the raised
// health, and the log and track maps may still be empty.
void CutsceneAndTutorialManager::PlayTutorial() {
    if (EntityHealth* hp = playerHP.Get()) hp->SetMaxHP(kTutorialMaxHP);
    StartRoutine(DirectorRoutine());
}

// False without a cinematic manager, so the waits built on it pass at once instead of hanging the
// chapters.
bool CutsceneAndTutorialManager::CutscenePlaying() const {
    const CinematicManager* cinema = _cinematicManager.Get();
    return cinema && cinema->isPlaying();
}

engine::Routine CutsceneAndTutorialManager::DirectorRoutine() {
    isCompletedTutorial = false;
    const int n = GetIndexBigStep();
    // A stored 0 or anything above 4 starts with the intro. A stored 1 to 4 skips it: after a
    // finished intro the value is 1, and the next run goes straight to the fight chapter.
    step1 = n <= 0 || n > 4;
    // A failed load ends this wait as well as a successful one, and so does having no manager;
    // either way the story continues.
    co_await engine::WaitUntil([this] {
        const CinematicManager* cinema = _cinematicManager.Get();
        return !cinema || cinema->isLoaded || cinema->loadFailed;
    });
    if (!_cinematicManager)
        GT_CLOG_ERROR("no cutscene player; the chapters go on without their cutscenes");
    else if (!_cinematicManager->isLoaded)
        GT_CLOG_ERROR("the cutscene scene did not load; the chapters go on without their cutscenes");
    if (EntityManager* registry = EntityManager::Instance(); registry && registry->LocalCharacter())
        characterPlayer = engine::Ref<Character>(registry->LocalCharacter());
    // The search repeats until the object turns up and has no time limit, so no chapter begins in
    // a world without a "TrafficHolder".
    co_await engine::WaitUntil([this] {
        if (engine::World* w = engine::World::Current())
            trafficHolder = engine::Ref<engine::GameObject>(w->FindObjectByName("TrafficHolder"));
        return static_cast<bool>(trafficHolder);
    });
    // Adding it to the list makes SetActiveObjsOnCutscenePlaying hide and show the traffic along
    // with the other objects.
    MustTurnOffObj.push_back(trafficHolder);
    if (step1) {
        co_await IntroChapter();
        FinishStep(1);
    } else {
        // With the intro skipped, the move, sprint and jump buttons are switched on here.
        ButtonTutorialStep1(true);
    }
    co_await DestroyAllEnemyChapter();
    FinishStep(4);
    SetOnCompleteTutorial();
    co_await engine::WaitForSeconds(3);
    OnTutorialCompleted.Raise();
}

// A missing log only costs the subtitles. With a missing track the world is already hidden and
// isPlaying already true, but no cutscene starts from here; the callers wait on CutscenePlaying()
// and then restore both themselves.
void CutsceneAndTutorialManager::PlayTrack(const std::string& track, const std::string& log) {
    if (auto it = listLog.find(log); it != listLog.end())
        if (SubUIController* view = _subUIController.Get()) view->PlayLog(it->second);
    isPlaying = true;
    SetActiveObjsOnCutscenePlaying(false);
    auto it = idTrackMapping.find(track);
    if (it == idTrackMapping.end()) {
        GT_CLOG_ERROR("no track '" << track << "' in listIdTrackCutscene; the cutscene is skipped");
        return;
    }
    if (CinematicManager* cinema = _cinematicManager.Get()) cinema->PlayCutscene(it->second);
}

// Completes when the fade tween stops playing, or at once without a cutscene manager. The lambda
// may hold the tween by reference because the tween lives in the coroutine frame across the wait.
engine::Routine CutsceneAndTutorialManager::FadeOut() {
    CinematicManager* cinema = _cinematicManager.Get();
    CutSceneManager* cut = cinema ? cinema->cutSceneManager.Get() : nullptr;
    if (!cut) co_return;
    engine::Tween fade = cut->FadeOut();
    co_await engine::WaitUntil([&fade] { return !fade.IsPlaying(); });
}

void CutsceneAndTutorialManager::FadeIn() {
    CinematicManager* cinema = _cinematicManager.Get();
    if (CutSceneManager* cut = cinema ? cinema->cutSceneManager.Get() : nullptr) cut->FadeIn();
}

void CutsceneAndTutorialManager::StopCutscene() {
    CinematicManager* cinema = _cinematicManager.Get();
    if (CutSceneManager* cut = cinema ? cinema->cutSceneManager.Get() : nullptr) cut->ManualStopCutScene();
}

// Ends with the view still faded out; the FadeIn that opens the next chapter brings it back.
engine::Routine CutsceneAndTutorialManager::IntroChapter() {
    PlayTrack("intro", "IntroLog");
    co_await engine::WaitUntil([this] { return !CutscenePlaying(); });
    co_await FadeOut();
    StopCutscene();
    isPlaying = false;
    SetActiveObjsOnCutscenePlaying(true);
}

// Empties the inventory before asking for a slot, so a refused weapon leaves the player with
// nothing. CanEquip fills slot, which EquipWeapon and SwitchIndex then share.
void CutsceneAndTutorialManager::EquipFightWeapon() {
    Character* c = characterPlayer.Get();
    if (!c) return;
    CharacterInventory* inventory = c->InventoryController();
    if (!inventory) return;
    inventory->ResetInventory();
    int slot = -1;
    if (!inventory->CanEquip(kFightWeapon, slot)) {
        GT_CLOG_ERROR("'" << kFightWeapon << "' cannot be equipped; the fight starts bare-handed");
        return;
    }
    DataManager* data = DataManager::Instance();
    const WeaponData* weapon = data ? data->GetWeaponById(kFightWeapon) : nullptr;
    GT_CFAIL_IF(!weapon, "no weapon data for '" << kFightWeapon << "'");
    // The first count is the smaller of the magazine size and 300: a magazine of 12 gives 12, one
    // of 400 gives 300.
    inventory->EquipWeapon(slot, kFightWeapon, std::min(weapon->MagSize, kFightRounds), kFightRounds, false);
    inventory->SwitchIndex(slot);
}

// Plays the accident cutscene, runs the fight, plays the call cutscene, runs the hideout lesson
// and then asks for the main menu. World changes between the parts happen after a fade-out and
// before the next FadeIn, so keep new ones inside those spans.
engine::Routine CutsceneAndTutorialManager::DestroyAllEnemyChapter() {
    FadeIn();
    PlayTrack("q4b", "AccidentLog");
    engine::Ref<engine::GameObject> hiddenCar;
    // The car the player is driving is not in MustTurnOffObj, so it is hidden separately. The Ref
    // is tested again afterwards because the car may be gone by then.
    if (CharacterControlEntity* p = player.Get(); p && p->IsControlEntity() && p->currentCar())
        if (Entity* seat = p->currentCar()->SeatEntity()) {
            hiddenCar = engine::Ref<engine::GameObject>(&seat->GetGameObject());
            hiddenCar->SetActive(false);
        }
    // The chapter spends at least 3 s here, even when no cutscene is playing.
    co_await engine::WaitForSeconds(3);
    co_await engine::WaitUntil([this] { return !CutscenePlaying(); });
    co_await FadeOut();
    StopCutscene();
    isPlaying = false;
    SetActiveObjsOnCutscenePlaying(true);
    if (hiddenCar) hiddenCar->SetActive(true);
    if (SubUIController* view = _subUIController.Get()) view->DisableLog();
    // The car is looked up afresh after the cutscene. Control is released and the routine waits
    // until the player has let go; destroying the car sooner would remove an entity still under
    // control.
    if (CharacterControlEntity* p = player.Get(); p && p->IsControlEntity() && p->currentCar()) {
        if (Entity* seat = p->currentCar()->SeatEntity()) {
            engine::Ref<engine::GameObject> car(&seat->GetGameObject());
            if (auto* seatCtl = car->GetComponentInChildren<VehicleInteractive>(true)) seatCtl->ForceReleaseControl();
            co_await engine::WaitUntil([this] { return !player || !player->IsControlEntity(); });
            if (car) engine::World::Destroy(car.Get());
        }
    }
    EquipFightWeapon();
    // This must follow SetActiveObjsOnCutscenePlaying(true), which has just switched the traffic
    // back on as part of its list.
    if (trafficHolder) trafficHolder->SetActive(false);
    RegisterStoryMission(idSurival, true);
    // The callback holds a bare this, so the director must outlive the lesson.
    if (TutorialNewPlayerSteps* steps = _tutorialNewPlayerSteps.Get())
        steps->StepShootAllEnemy([this](bool v) { OnCallback(v); });
    // Police are switched off for the fight and again for the hideout lesson; RestartSystem and
    // IsActive bring them back once both are over.
    if (PoliceManager* police = PoliceManager::Instance()) police->IsActive = false;
    FadeIn();
    // isPlaying was cleared above, so the lesson has to report true before this wait begins;
    // otherwise it passes at once. A later false ends the fight.
    co_await engine::WaitUntil([this] { return !isPlaying; });

    SetStatusInput(false);
    co_await FadeOut();
    SetStatusInput(true);
    // Raised while the view is faded out, and before the next mission is registered, so the fight
    // mission is closed before the hideout one begins.
    if (MissionSystem* ms = Missions()) ms->OnCancelMissionScene.Raise(MissionEndType::COMPLETED);
    FadeIn();
    PlayTrack("q4c", "CallShadowLog");
    co_await engine::WaitUntil([this] { return !CutscenePlaying(); });
    // The popup is awaited before the fade, so the call cutscene is stopped only after Show has
    // finished.
    if (PopupReceivedController* popup = _popupReceivedController.Get()) co_await popup->Show();
    co_await FadeOut();
    StopCutscene();
    if (SubUIController* view = _subUIController.Get()) view->DisableLog();
    isPlaying = false;
    SetActiveObjsOnCutscenePlaying(true);
    if (trafficHolder) trafficHolder->SetActive(true);
    RegisterStoryMission(idGotoHideOut, false);
    if (TutorialNewPlayerSteps* steps = _tutorialNewPlayerSteps.Get())
        steps->StepGotoHideOut([this](bool v) { OnCallback(v); });
    if (PoliceManager* police = PoliceManager::Instance()) police->IsActive = false;
    if (CameraManager* cam = CameraManager::Instance()) cam->CustomSetPosCamTPS(-1, 0.3f);
    FadeIn();
    // The same handshake as in the fight: the hideout lesson sets isPlaying true, then false when
    // it is done.
    co_await engine::WaitUntil([this] { return !isPlaying; });
    if (PoliceManager* police = PoliceManager::Instance()) {
        police->RestartSystem();
        police->IsActive = true;
    }
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadMainmenuScene();
}

// A failed registration is only a warning, since the chapters wait on the lesson's callback and
// not on the mission.
void CutsceneAndTutorialManager::RegisterStoryMission(const std::string& id, bool closesSceneItself) {
    MissionSystem* ms = Missions();
    if (!ms || !ms->RegisterMission(id, closesSceneItself))
        GT_CLOG_WARNING("story mission '" << id << "' could not be registered; its step waits for the goal alone");
}

void CutsceneAndTutorialManager::FinishStep(int stepId) {
    // Progress is stored before anyone hears of it, so a failing listener cannot lose it.
    engine::Prefs::SetInt(keyName, stepId);
    GT_CLOG_INFO("Saved");
    // DirectorRoutine calls this between chapters, so an exception from a listener is caught here
    // rather than ending the remaining story.
    try {
        OnCutSceneCompleteBigStep.Raise(stepId);
    } catch (const std::exception& e) {
        GT_CLOG_INFO("Error on finishing step " << stepId << ": " << e.what());
    } catch (...) {
        GT_CLOG_INFO("Error on finishing step " << stepId << ": unknown error");
    }
}

// Marks this run as finished and restores the health maximum saved during setup. The flag is set
// first, so listeners that ask statusTutorial() already get true.
void CutsceneAndTutorialManager::SetOnCompleteTutorial() {
    isCompletedTutorial = true;
    if (MissionSystem* ms = Missions()) ms->StepTutorialCompleted();
    if (EntityHealth* hp = playerHP.Get()) hp->SetMaxHP(cacheMaxHP);
    if (TeleportManager* teleports = TeleportManager::Instance()) teleports->OnCompleteTutorial.Raise();
}

// Plays a log with no cutscene behind it, hence the timed variant. False means the id is unknown,
// setup has not filled listLog yet, or there is no view.
bool CutsceneAndTutorialManager::TryPlayingLog(const std::string& logId) {
    auto it = listLog.find(logId);
    SubUIController* view = _subUIController.Get();
    if (it == listLog.end() || !view) return false;
    view->PlayTimedLog(it->second);
    return true;
}

void CutsceneAndTutorialManager::Test02() {
    SetActiveObjsOnCutscenePlaying(true);
    if (auto it = listLog.find("LastPhoneLog"); it != listLog.end())
        if (SubUIController* view = _subUIController.Get()) view->PlayLog(it->second);
}

// True shows and false hides the listed objects, the HUD and the player together; unset references
// are skipped.
void CutsceneAndTutorialManager::SetActiveObjsOnCutscenePlaying(bool value) {
    for (const auto& o : MustTurnOffObj)
        if (engine::GameObject* go = o.Get()) go->SetActive(value);
    if (engine::GameObject* hud = UIObj.Get()) hud->SetActive(value);
    if (CharacterControlEntity* p = player.Get()) p->GetGameObject().SetActive(value);
}

// Touches the HUD alone. It compares the state in the hierarchy, so a HUD under an inactive parent
// counts as hidden.
void CutsceneAndTutorialManager::SetStatusInput(bool value) {
    if (engine::GameObject* hud = UIObj.Get(); hud && hud->ActiveInHierarchy() != value) hud->SetActive(value);
}

void CutsceneAndTutorialManager::ButtonTutorialStep1(bool active) {
    TutorialNewPlayerSteps* steps = _tutorialNewPlayerSteps.Get();
    if (!steps) return;
    // Pointers to the step ids avoid copying the strings into the list.
    for (const std::string* id : {&steps->ClickMove, &steps->SprintToggle, &steps->ClickJump}) steps->SetActiveBtn(*id, active);
}
