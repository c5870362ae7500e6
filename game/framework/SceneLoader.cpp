/*
 * Two routines do the work: one decides which scenes to boot into, the other loads a list of
 * scenes in order and feeds the loading panel. Any request, from the boot or from a later caller,
 * ends in the second routine. The panel and the reward store are looked up again after waits,
 * since either may have been replaced meanwhile. A failed scene load stops the sequence and ends
 * the application.
 */
#include "game/framework/SceneLoader.h"

#include <algorithm>

#include "engine/core/AppExit.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/framework/util/GameConstant.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(SceneLoader, "SceneLoader") {
    t.Field("sceneLoaderUI", &SceneLoader::sceneLoaderUI).Field("gameplayScene", &SceneLoader::gameplayScene);
}

SceneLoader* SceneLoader::Instance() {
    return engine::SceneSingleton<SceneLoader>::Instance();
}

void SceneLoader::Awake() {
    engine::World::DontDestroyOnLoad(&GetGameObject());
}

void SceneLoader::Start() {
    StartRoutine(StartRoutineBody());
}

void SceneLoader::LoadMainmenuScene() {
    LoadMulipleScene({GameConstant::Name_Scene_Mainmenu, GameConstant::NameGarage_Mainmenu});
}

void SceneLoader::LoadMulipleScene(std::vector<std::string> scenes) {
    StartRoutine(IELoadScene(std::move(scenes)));
}

engine::Routine SceneLoader::StartRoutineBody() {
    using engine::Time;
    const double deadline = Time::RealtimeSinceStartup() + RemoteValuesCapSeconds;
    std::shared_ptr<IRemoteConfig::LoadOperation> fetch;
    // Without a remote-config service fetch stays null, and the timed loop below ends after one
    // 0.1 s pause at most.
    if (IRemoteConfig* remote = ThirdPartyPlugin::RemoteConfig()) fetch = remote->LoadOnlineValues();

    co_await engine::WaitUntil([] { return AchievementRewardManager::Instance() != nullptr; });
    // The store alone is not enough: its progress record can still be null, so both are polled
    // before the choice is made.
    co_await engine::WaitUntil([] {
        AchievementRewardManager* store = AchievementRewardManager::Instance();
        return store && store->SubMissionTutorialProgress();
    });
    // The 3 s count from the loader's start, so waiting for the store uses them up.
    while (Time::RealtimeSinceStartup() < deadline) {
        // The pause comes before the test, so a fetch that is already done still costs one step.
        // The deadline is checked between steps and can be overrun by about one.
        co_await engine::WaitForSecondsRealtime(0.1f);
        if (!fetch || fetch->isDone) break;
    }

    AchievementRewardManager* store = AchievementRewardManager::Instance();
    const MissionTutorialProgress* progress = store ? store->SubMissionTutorialProgress() : nullptr;
    if (!progress) {
        // The store went away between the wait and now; wait for its successor.
        co_await engine::WaitUntil([] {
            AchievementRewardManager* s = AchievementRewardManager::Instance();
            return s && s->SubMissionTutorialProgress();
        });
        progress = AchievementRewardManager::Instance()->SubMissionTutorialProgress();
    }
    // Gameplay tutorial unfinished gives the gameplay scene; both finished gives it too. Only
    // finished gameplay with an unfinished main-menu tutorial leads to the menu.
    if (!progress->FinishGameplayTutorial || progress->FinishMainMenuTutorial) {
        if (gameplayScene.empty()) GT_LOG_ERROR("SceneLoader: gameplayScene is not set");
        bootChoice_ = {gameplayScene};
        LoadMulipleScene(bootChoice_);
    } else {
        bootChoice_ = {GameConstant::Name_Scene_Mainmenu, GameConstant::NameGarage_Mainmenu};
        LoadMainmenuScene();
    }
}

// The list is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine SceneLoader::IELoadScene(std::vector<std::string> scenes) {
    SceneLoaderUI* ui = sceneLoaderUI.Get();
    if (ui) ui->ActiveLoading();
    const int totalScene = static_cast<int>(scenes.size());
    float totalProgress = 0;
    for (int i = 0; i < totalScene; ++i) {
        // The first scene replaces what is loaded and the others are added to it, so the order of
        // the list matters.
        auto mainasync = engine::World::Get().Scenes().LoadSceneAsync(
            scenes[static_cast<size_t>(i)],
            i == 0 ? engine::LoadSceneMode::Single : engine::LoadSceneMode::Additive);
        while (!mainasync->IsDone()) {
            if ((ui = sceneLoaderUI.Get())) {
                // A scene counts for at most 0.9. With two scenes and the second at 0.45, the
                // target is (0.9 + 0.45) / 2 = 0.675. It never passes 0.9 here, so the fill cannot
                // run to the closing threshold while scenes are still loading.
                ui->MaxPercent = (totalProgress + std::clamp(mainasync->Progress(), 0.0f, 0.9f)) / totalScene;
                if (ui->Fill() == 1.0f) ui->Close();
            }
            co_await engine::WaitForEndOfFrame();
        }
        if (mainasync->Failed()) {
            // Nothing can be played without it: say why and end, rather than load for ever.
            const std::string message =
                "the scene '" + scenes[static_cast<size_t>(i)] + "' failed to load: " + mainasync->Error();
            GT_CLOG_ERROR(message << "; the game ends");
            // Without a window there is nobody to read the message, so a headless run asks to exit
            // at once.
            if (!engine::World::Get().Config().headless) {
                if ((ui = sceneLoaderUI.Get())) ui->ShowError(message);
                co_await engine::WaitForSecondsRealtime(FailureMessageSeconds);
            }
            engine::RequestAppExit(1);
            co_return;
        }
        totalProgress += 0.9f;
    }
    if ((ui = sceneLoaderUI.Get())) {
        // Only now may the fill run to the end; the panel then closes itself from its own update.
        ui->MaxPercent = 1.0f;
        if (ui->Fill() == 1.0f) ui->Close();
    }
}
