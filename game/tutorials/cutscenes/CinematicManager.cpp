/*
 * Brings the cutscene scene in beside the gameplay scene and plays cutscenes through the
 * CutSceneManager found there. Init leads to LoadScene, LoadRoutine and ReadyRoutine, which binds
 * cutSceneManager; until then that reference is empty and the other methods must allow for it.
 * PlayCutscene hands the screen over by switching the third-person camera off, then polls
 * isPlayingCutscene to learn when to switch it on again.
 */
#include "game/tutorials/cutscenes/CinematicManager.h"

#include "engine/cinema/BlendDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "game/framework/CameraManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/tutorials/cutscenes/CutSceneManager.h"
#include "game/tutorials/cutscenes/SubUIController.h"
#include "game/vehicles/ResetPosNDirectionCarModule.h"

GT_DEFINE_TYPE(CinematicManager, "CinematicManager") {
    t.Field("sceneCutscene", &CinematicManager::sceneCutscene);
}

CinematicManager* CinematicManager::Instance() {
    return engine::SceneSingleton<CinematicManager>::Instance();
}

bool CinematicManager::isPlaying() const {
    const CutSceneManager* m = cutSceneManager.Get();
    return m && m->isPlayingCutscene;
}

engine::GameObject* CinematicManager::TPScam() const {
    CameraManager* cm = CameraManager::Instance();
    return cm ? &cm->GetGameObject() : nullptr;
}

void CinematicManager::Start() {
    // The car HUD's reset button sits out cutscenes; vehicles cannot see this library.
    ResetPosNDirectionCarModule::IsCutscenePlaying = [] {
        const CinematicManager* cinema = Instance();
        return cinema && cinema->isPlaying();
    };
}

// The tutorial director calls this at its set-up, once the tutorial record is known.
void CinematicManager::Init() {
    isLoaded = false;
    LoadScene();
}

void CinematicManager::LoadScene() {
    if (sceneCutscene.empty()) return;
    // One cutscene scene per gameplay scene: a second Init must not stack another copy.
    if (loadStarted_) {
        // Init has just lowered isLoaded. After a finished load it goes straight back up; during a
        // running one LoadRoutine raises it later.
        if (loadedOnce_) isLoaded = true;
        return;
    }
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    const MissionTutorialProgress* record = store ? store->SubMissionTutorialProgress() : nullptr;
    // Without a store or record the tutorial counts as unfinished and the scene is loaded. When it
    // is finished, isLoaded stays false with no load under way.
    if (record && record->FinishGameplayTutorial) return;
    engine::World* world = engine::World::Current();
    if (!world) return;
    // Set only past the early returns, so an Init that found no world can try again. A failed load
    // does not lower it, so it is not retried.
    loadStarted_ = true;
    loadFailed = false;
    auto op = world->Scenes().LoadSceneAsync(sceneCutscene, engine::LoadSceneMode::Additive);
    StartRoutine(LoadRoutine(op));
}

engine::Routine CinematicManager::LoadRoutine(std::shared_ptr<engine::AsyncOperation> op) {
    while (op && !op->IsDone()) co_await engine::WaitForFrame();
    // Being done is not success: the operation can have failed or hold no scene.
    if (!op || op->Failed() || !op->GetScene()) {
        GT_CLOG_ERROR("cutscene scene '" << sceneCutscene << "' did not load"
                                         << (op && !op->Error().empty() ? ": " + op->Error() : std::string()));
        loadFailed = true;
        co_return;
    }
    GT_CLOG_INFO("Successfully loaded Scene.");
    loadedOnce_ = true;
    isLoaded = true;
    StartRoutine(ReadyRoutine());
}

engine::Routine CinematicManager::ReadyRoutine() {
    if (engine::World* w = engine::World::Current())
        cutSceneManager = engine::Ref<CutSceneManager>(w->FindObjectOfType<CutSceneManager>(true));
    if (CutSceneManager* m = cutSceneManager.Get()) m->Initialize();
    // Initialize above has already hidden the cutscene objects; only the blend mode depends on the
    // camera manager being ready. A cut of length 0 makes camera changes jump instead of glide.
    co_await engine::WaitUntil([] {
        CameraManager* cm = CameraManager::Instance();
        return cm && cm->isInit();
    });
    if (CameraManager* cm = CameraManager::Instance()) cm->SetBlendMode(engine::BlendDefinition(engine::BlendStyle::Cut, 0));
    isLoaded = true;
}

void CinematicManager::SetSubUIController(SubUIController* view) {
    StartRoutine(HandViewRoutine(engine::Ref<SubUIController>(view)));
}

// The view may arrive before the cutscene scene has loaded, so this waits for the manager. Holding
// a Ref rather than a pointer lets a view destroyed during the wait be skipped.
engine::Routine CinematicManager::HandViewRoutine(engine::Ref<SubUIController> view) {
    while (!cutSceneManager) co_await engine::WaitForFrame();
    if (view) {
        cutSceneManager->_subUIController = view;
        view->Initialize();
    }
}

void CinematicManager::PlayCutscene(int index) {
    if (playingCutscene.IsRunning()) return;
    playingCutscene = StartRoutine(PlayRoutine(index));
}

// ManualPlayCutScene raises isPlayingCutscene before it returns, so the loop's first test already
// sees it. The loop also ends if the manager disappears, so the third-person camera comes back in
// that case too.
engine::Routine CinematicManager::PlayRoutine(int index) {
    if (CameraManager* cm = CameraManager::Instance()) cm->EnableTPSCamera(false);
    if (CutSceneManager* m = cutSceneManager.Get()) m->ManualPlayCutScene(index);
    while (cutSceneManager && cutSceneManager->isPlayingCutscene) co_await engine::WaitForFrame();
    if (CameraManager* cm = CameraManager::Instance()) cm->EnableTPSCamera(true);
    playingCutscene = engine::RoutineHandle();
}
