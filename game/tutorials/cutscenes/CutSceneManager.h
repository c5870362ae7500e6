/*
 * Declares the player for the sections of one timeline. The references and turnOnOffObjs are
 * authored data; Initialize derives timelineAsset and tracks from them, and the playing calls work
 * on that derived state.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
}
class FadeEffectCameraController;
class SubUIController;

// Plays the tutorial's cutscenes: one root track (section) of one timeline each, the others
// muted. Each section ends on a "StopCutScene" signal, which pauses the timeline there.
class CutSceneManager : public engine::Component, public engine::ITimelineSignalReceiver {
    GT_TYPE(CutSceneManager, engine::Component)
public:
    struct TrackData {
        GT_RECORD(TrackData)
    public:
        int index = 0;
        // Deactivated whenever this section is muted.
        engine::Ref<engine::GameObject> obj;
        // Filled only in the copies held by tracks; entries of turnOnOffObjs keep it null.
        const engine::TimelineGroup* trackAsset = nullptr;  // run time
    };

    engine::Ref<engine::Camera> camCutScene;
    engine::Ref<engine::TimelinePlayer> timelinePlayer;
    engine::Ref<engine::GameObject> objOfCutscene;
    engine::Ref<FadeEffectCameraController> _fadeEffectCameraController;
    std::vector<TrackData> turnOnOffObjs;
    int currentIndex = 0;
    std::shared_ptr<engine::TimelineAsset> timelineAsset;
    engine::Ref<SubUIController> _subUIController;
    // Keyed by position in turnOnOffObjs, which is the cutscene index callers pass. Rejected
    // records leave gaps, so look keys up instead of assuming them.
    std::map<int, TrackData> tracks;
    // Raised by the play and resume calls, lowered by PauseCutScene and StopCutScene.
    bool isPlayingCutscene = false;

    engine::Camera* cam() const { return camCutScene.Get(); }
    engine::TimelinePlayer* playable() const { return timelinePlayer.Get(); }

    void Initialize();
    void ManualPlayCutScene(int index);
    void MuteTrack(int index);
    void PlayCutScene();
    void PauseCutScene();
    void ResumeCutScene();
    void StopCutScene();
    void ManualStopCutScene();
    engine::Tween FadeIn();
    engine::Tween FadeOut();
    void SecActiveObjsOfCutscene(bool value);
    void SetSubUIController(SubUIController* view);
    void NextSub() {}

    void OnTimelineSignal(const std::string& name) override;
};
