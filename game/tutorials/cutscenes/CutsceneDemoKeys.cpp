/*
 * Turns key presses into cutscene and subtitle calls. PlaySection moves the timeline to the
 * section, hands the subtitle view over if it is not yet initialised, starts the matching log, and
 * only then asks CinematicManager to play.
 */
#include "game/tutorials/cutscenes/CutsceneDemoKeys.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/tutorials/cutscenes/CinematicManager.h"
#include "game/tutorials/cutscenes/CutSceneManager.h"
#include "game/tutorials/cutscenes/SubUIController.h"

GT_DEFINE_TYPE(CutsceneDemoKeys, "CutsceneDemoKeys") {
    t.Field("sectionLogs", &CutsceneDemoKeys::sectionLogs).Field("timedLog", &CutsceneDemoKeys::timedLog);
}

namespace {
// Searched anew on each call, so no reference can go stale when scenes change; null without a
// world or view.
SubUIController* View() {
    engine::World* w = engine::World::Current();
    return w ? w->FindObjectOfType<SubUIController>(true) : nullptr;
}
}  // namespace

void CutsceneDemoKeys::PlaySection(int index) {
    CinematicManager* cinematic = CinematicManager::Instance();
    CutSceneManager* manager = cinematic ? cinematic->cutSceneManager.Get() : nullptr;
    GT_CFAIL_IF(!manager, "no cutscene scene loaded (the tutorial is finished?)");
    // Must come before the seek below, which would otherwise move the timeline under a running
    // cutscene.
    if (cinematic->isPlaying()) return;
    // Sections lie end to end on one timeline: start this one at its beginning.
    if (engine::TimelinePlayer* director = manager->playable()) {
        // This seek is unconditional and so also goes backwards, which ManualPlayCutScene does not
        // do. It is what lets section 0 be replayed after section 2.
        if (!director->IsPlaying() && !director->IsPaused()) director->Play();
        director->Pause();
        director->SetTime(director->RootTrackStart(index));
    }
    SubUIController* view = View();
    if (view && !view->IsInitialized) cinematic->SetSubUIController(view);
    // An index without a log still plays its cutscene, just with no new subtitles.
    if (view && index >= 0 && index < static_cast<int>(sectionLogs.size()))
        view->PlayLog(engine::LoadAsset<SubData>(sectionLogs[static_cast<size_t>(index)]));
    cinematic->PlayCutscene(index);
}

void CutsceneDemoKeys::Skip() {
    if (SubUIController* view = View()) view->SkipCutscene();
}

void CutsceneDemoKeys::PlayTimedLog() {
    SubUIController* view = View();
    GT_CFAIL_IF(!view, "no subtitle view");
    view->PlayTimedLog(engine::LoadAsset<SubData>(timedLog));
}

void CutsceneDemoKeys::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Alpha1)) PlaySection(0);
    if (Input::GetKeyDown(KeyCode::Alpha2)) PlaySection(1);
    if (Input::GetKeyDown(KeyCode::Alpha3)) PlaySection(2);
    if (Input::GetKeyDown(KeyCode::Space)) Skip();
    if (Input::GetKeyDown(KeyCode::Alpha4)) PlayTimedLog();
}
