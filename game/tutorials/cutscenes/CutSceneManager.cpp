/*
 * Plays one section of a shared timeline by unmuting its root track and muting the others.
 * Initialize must come first: it builds the tracks map that playing and muting look sections up
 * in. The timeline reports back through OnTimelineSignal, and its "StopCutScene" signal lowers
 * isPlayingCutscene, which CinematicManager polls to end the cutscene.
 */
#include "game/tutorials/cutscenes/CutSceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/render/Camera.h"
#include "game/render_tools/CustomRenderingFixedSize.h"
#include "game/tutorials/cutscenes/FadeEffectCameraController.h"
#include "game/tutorials/cutscenes/SubUIController.h"

GT_DEFINE_TYPE(CutSceneManager::TrackData, "CutSceneManager.TrackData") {
    t.Field("index", &CutSceneManager::TrackData::index).Field("obj", &CutSceneManager::TrackData::obj);
}

GT_DEFINE_TYPE(CutSceneManager, "CutSceneManager") {
    t.Field("camCutScene", &CutSceneManager::camCutScene)
        .Field("timelinePlayer", &CutSceneManager::timelinePlayer)
        .Field("objOfCutscene", &CutSceneManager::objOfCutscene)
        .Field("_fadeEffectCameraController", &CutSceneManager::_fadeEffectCameraController)
        .Field("turnOnOffObjs", &CutSceneManager::turnOnOffObjs);
}

void CutSceneManager::Initialize() {
    SecActiveObjsOfCutscene(false);
    currentIndex = 0;
    engine::TimelinePlayer* director = playable();
    timelineAsset = director ? director->timeline : nullptr;
    tracks.clear();
    // Without a timeline the count is 0, so every record is rejected below and timelineAsset is
    // not dereferenced.
    const int rootCount = timelineAsset ? timelineAsset->RootTrackCount() : 0;
    for (size_t i = 0; i < turnOnOffObjs.size(); ++i) {
        TrackData record = turnOnOffObjs[i];
        if (record.index < 0 || record.index >= rootCount) {
            GT_CLOG_ERROR("turnOnOffObjs[" << i << "] names root track " << record.index << " of " << rootCount
                                           << "; skipped");
            continue;
        }
        // The map key is the list position, while the record keeps the root track number. A record
        // at position 0 naming track 2 is stored under 0, so MuteTrack(0) mutes root track 2.
        if (record.index != static_cast<int>(i))
            GT_CLOG_ERROR("turnOnOffObjs[" << i << "] names root track " << record.index
                                           << ": muting goes by position, so list the records in index order");
        // Points into the asset's own track list, which the timelineAsset member keeps alive. Only
        // the copy stored in tracks gets the pointer; the entry in turnOnOffObjs is unchanged.
        record.trackAsset = &timelineAsset->tracks[static_cast<size_t>(record.index)];
        tracks[static_cast<int>(i)] = record;
    }
    if (FadeEffectCameraController* fade = _fadeEffectCameraController.Get())
        fade->SetAlpha(fade->startFadedOut ? 1.0f : 0.0f);
    // The gameplay scene draws through one fixed-size target; the cutscene camera draws into it too.
    if (engine::Camera* c = cam())
        if (auto* fixed = engine::SceneSingleton<CustomRenderingFixedSize>::Instance()) fixed->AddCustomCamera(c);
}

// Switches the cutscene camera and the object root as a pair. The test uses the state in the
// hierarchy, so a root under an inactive parent counts as hidden, as does a missing one.
void CutSceneManager::SecActiveObjsOfCutscene(bool value) {
    engine::GameObject* root = objOfCutscene.Get();
    const bool shown = root && root->ActiveInHierarchy();
    if (value == shown) return;
    if (engine::Camera* c = cam()) c->SetEnabled(value);
    if (root) root->SetActive(value);
}

void CutSceneManager::ManualPlayCutScene(int index) {
    engine::TimelinePlayer* director = playable();
    auto it = tracks.find(index);
    if (it != tracks.end() && director) director->UnmuteRootTrack(it->second.index);
    const int rootCount = director ? director->RootTrackCount() : 0;
    // MuteTrack ignores numbers without a record, so root tracks that no record lists keep their
    // mute state.
    for (int n = 0; n < rootCount; ++n)
        if (n != index) MuteTrack(n);
    currentIndex = index;
    SecActiveObjsOfCutscene(true);
    if (director && it != tracks.end()) {
        // Sections lie end to end and a stopped director stands at 0: start a later section at
        // its own beginning instead of sitting through the muted ones before it.
        const double start = director->RootTrackStart(it->second.index);
        // Seeks forward only. With sections starting at 0, 12 and 30, playing index 1 from time 0
        // jumps to 12; a director already at 12, as CutsceneDemoKeys leaves it, is not moved.
        if (director->Time() < start) {
            // A director that is neither playing nor paused is stopped, so it is started and
            // paused at once. SetTime then acts on a paused director, and the Play below goes on
            // from the new time.
            if (!director->IsPlaying() && !director->IsPaused()) director->Play();
            director->Pause();
            director->SetTime(start);
        }
    }
    if (director) director->Play();
    isPlayingCutscene = true;
}

// Takes a list position, not a root track number, and also deactivates the object tied to that
// section.
void CutSceneManager::MuteTrack(int index) {
    auto it = tracks.find(index);
    if (it == tracks.end()) return;
    if (engine::TimelinePlayer* director = playable()) director->MuteRootTrack(it->second.index);
    if (engine::GameObject* obj = it->second.obj.Get()) obj->SetActive(false);
}

// Leaves muting, currentIndex and the timeline's position as they are; ManualPlayCutScene is the
// call that selects a section.
void CutSceneManager::PlayCutScene() {
    SecActiveObjsOfCutscene(true);
    if (engine::TimelinePlayer* director = playable()) director->Play();
    isPlayingCutscene = true;
}

// Lowering the flag also ends the wait in CinematicManager::PlayRoutine, which then switches the
// third-person camera back on.
void CutSceneManager::PauseCutScene() {
    SecActiveObjsOfCutscene(false);
    if (engine::TimelinePlayer* director = playable()) director->Pause();
    isPlayingCutscene = false;
}

void CutSceneManager::ResumeCutScene() {
    SecActiveObjsOfCutscene(true);
    if (engine::TimelinePlayer* director = playable()) director->Resume();
    isPlayingCutscene = true;
}

// Pauses instead of stopping, so the director keeps its time at the end of the section. Unlike
// PauseCutScene, it leaves the camera and objects as they are.
void CutSceneManager::StopCutScene() {
    isPlayingCutscene = false;
    if (engine::TimelinePlayer* director = playable()) director->Pause();
}

void CutSceneManager::ManualStopCutScene() {
    MuteTrack(currentIndex);
    if (engine::TimelinePlayer* director = playable()) director->Stop();
    GT_CLOG_ERROR("Run");
}

// With no fade controller the result is an empty tween, so callers get a value either way.
engine::Tween CutSceneManager::FadeOut() {
    GT_CLOG_INFO("Fadeout");
    FadeEffectCameraController* fade = _fadeEffectCameraController.Get();
    return fade ? fade->FadeOut() : engine::Tween();
}

engine::Tween CutSceneManager::FadeIn() {
    GT_CLOG_INFO("FadeIn");
    FadeEffectCameraController* fade = _fadeEffectCameraController.Get();
    return fade ? fade->FadeIn() : engine::Tween();
}

void CutSceneManager::SetSubUIController(SubUIController* view) {
    _subUIController = engine::Ref<SubUIController>(view);
    if (view) view->Initialize();
}

// Names must match the timeline's signals exactly, case included. The tweens returned by the fades
// are dropped here.
void CutSceneManager::OnTimelineSignal(const std::string& name) {
    if (name == "StopCutScene") {
        StopCutScene();
    } else if (name == "ManualStopCutScene") {
        ManualStopCutScene();
    } else if (name == "FadeOut") {
        FadeOut();
    } else if (name == "FadeIn") {
        FadeIn();
    } else {
        GT_CLOG_WARNING("unknown signal '" << name << "'");
    }
}
