#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/framework/CameraManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/tutorials/cutscenes/CinematicManager.h"
#include "game/tutorials/cutscenes/CutSceneManager.h"
#include "game/tutorials/cutscenes/CutsceneDemoKeys.h"
#include "game/tutorials/cutscenes/SubUIController.h"
#include "game/tutorials/director/CutsceneAndTutorialManager.h"
#include "game/ui/CameraFade.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/world/AudioListenerFollow.h"
#include "tests/support/BootToCity.h"
#include "tests/support/EventTape.h"

namespace {

class CutsceneScenario : public gridtown::testing::BootToCity {
protected:
    CutsceneScenario() { newProfile = true; }  // the cutscene scene loads for an unfinished tutorial
    bool SceneLoaded(const std::string& name) { return World().Scenes().GetSceneByName(name) != nullptr; }
    CameraFade* Fade() {
        engine::Camera* cam = CameraManager::Instance() ? CameraManager::Instance()->mainCam() : nullptr;
        return cam ? cam->GetComponent<CameraFade>() : nullptr;
    }
};

}  // namespace

// A new player's city holds the tutorial's cutscenes; each section plays with its subtitles and
// stops on its own end, also when its last line is skipped.
TEST_F(CutsceneScenario, TheCityPlaysTheTutorialCutscenesWithSubtitles) {
    // The tutorial director stands aside after its intro: the sections are played by hand here.
    auto* director = World().FindObjectOfType<CutsceneAndTutorialManager>();
    ASSERT_NE(director, nullptr);
    director->StopAllRoutines();
    ASSERT_TRUE(SceneLoaded("Cutscene"));
    CinematicManager* cinematic = CinematicManager::Instance();
    ASSERT_NE(cinematic, nullptr);
    ASSERT_TRUE(cinematic->isLoaded);
    ASSERT_NE(cinematic->cutSceneManager.Get(), nullptr);
    auto& keys = *CreateObject("Keys")->AddComponent<CutsceneDemoKeys>();  // the demo's key actions
    keys.sectionLogs = {"data/logs/IntroLog.json", "data/logs/AccidentLog.json", "data/logs/CallShadowLog.json"};
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE(section);
        keys.PlaySection(section);
        std::vector<std::string> lines;
        int frames = 0;
        for (; frames < 800 && (frames < 2 || cinematic->isPlaying()); ++frames) {
            StepFrames(1);
            const std::string shown = cinematic->cutSceneManager->_subUIController
                                          ? cinematic->cutSceneManager->_subUIController->ShownLine()
                                          : std::string();
            if (!shown.empty() && (lines.empty() || lines.back() != shown)) lines.push_back(shown);
            if (frames == 100) keys.Skip();  // skipping a line never skips the section's end
        }
        EXPECT_LT(frames, 800) << "the section never ended";
        EXPECT_GE(lines.size(), 2u);
        EXPECT_EQ(cinematic->cutSceneManager->currentIndex, section);
        EXPECT_TRUE(cinematic->cutSceneManager->playable()->IsPaused());
    }
}

// Asking for the arcade from the phone: the outside flight, then the staged interior with its
// additive scene; the HUD hides, the listener follows the intro camera, and everything comes back.
TEST_F(CutsceneScenario, TheArcadeIntroHidesTheHudAndGivesItAllBack) {
    gridtown::testing::EventTape tape;
    tape.Watch(GameWorldEvent::OnIntroPlaying, [](bool on) { return std::string(on ? "true" : "false"); });
    tape.Watch(GameWorldEvent::OnStopIntro, [](const std::string& nav) { return "stop " + nav; });
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    ASSERT_NE(hud, nullptr);
    engine::Transform* cameraTf = &CameraManager::Instance()->mainCam()->GetTransform();
    engine::Transform* playerTf = &Local()->GetTransform();

    GameWorldEvent::OnPlayIntroEvent.Raise({"arcade_destination_outside", "arcade_interior"}, "arcade");
    GameWorldEvent::OnLoadTargetAddictiveScene.Raise("ArcadeInterior");
    bool hudHidden = false, listenerOnCamera = false, interiorLoaded = false, covered = false;
    int frames = 0;
    for (; frames < 1500 && tape.entries.size() < 3; ++frames) {
        StepFrames(1);
        hudHidden |= !hud->GetGameObject().ActiveSelf();
        AudioListenerFollow* listener = AudioListenerFollow::Instance();
        listenerOnCamera |= listener && listener->follow.Get() == cameraTf;
        interiorLoaded |= SceneLoaded("ArcadeInterior");
        covered |= Fade() && Fade()->alpha >= 1.0f;
    }
    StepFrames(3);  // the queued listener command runs
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"true", "stop arcade", "false"}));
    EXPECT_TRUE(hudHidden);
    EXPECT_TRUE(hud->GetGameObject().ActiveSelf());
    EXPECT_TRUE(listenerOnCamera);
    EXPECT_EQ(AudioListenerFollow::Instance()->follow.Get(), playerTf);
    EXPECT_TRUE(interiorLoaded);
    EXPECT_FALSE(SceneLoaded("ArcadeInterior"));
    EXPECT_TRUE(covered);
}

// The gym's flight along its front: one true, one false, the HUD back, the fade clear at the end.
TEST_F(CutsceneScenario, TheGymIntroFliesAndEnds) {
    gridtown::testing::EventTape tape;
    tape.Watch(GameWorldEvent::OnIntroPlaying, [](bool on) { return std::string(on ? "true" : "false"); });
    GameWorldEvent::OnPlayIntroEvent.Raise({"gym_destination"}, "gym");
    int frames = 0;
    for (; frames < 1000 && tape.entries.size() < 2; ++frames) StepFrames(1);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"true", "false"}));
    EXPECT_TRUE(UIGamePlayManager::Instance()->GetGameObject().ActiveSelf());
    StepSeconds(2.5f);
    ASSERT_NE(Fade(), nullptr);
    EXPECT_EQ(Fade()->alpha, 0.0f);
}
