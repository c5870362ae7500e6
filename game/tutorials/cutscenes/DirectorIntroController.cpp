/*
 * Runs one timeline intro as two countdowns around a TimelinePlayer. PlayIntro shows the staged
 * objects and arms the first countdown; UpdateTime runs it down and plays the timeline. The
 * player's stopped event arms the second countdown, whose end calls OnEnd and then either resets
 * the intro or leaves it staged. The onIntro flag gates both UpdateTime and the stopped handler.
 */
#include "game/tutorials/cutscenes/DirectorIntroController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/framework/CameraManager.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/commands/CommandManager.h"
#include "game/minigames/MiniGameControlObject.h"
#include "game/world/AudioListenerFollowCommand.h"

GT_DEFINE_TYPE(DirectorIntroController, "DirectorIntroController") {
    t.Field("mainObject", &DirectorIntroController::mainObject)
        .Field("targetID", &DirectorIntroController::targetID)
        .Field("destinationID", &DirectorIntroController::destinationID)
        .Field("director", &DirectorIntroController::director)
        .Field("introTimer", &DirectorIntroController::introTimer)
        .Field("endTimer", &DirectorIntroController::endTimer);
}

bool DirectorIntroController::CanRun(std::string& reason) const {
    if (director) return true;
    reason = "no timeline player: its staged scene would never end";
    return false;
}

void DirectorIntroController::Start() {
    // Attached at once: an intro asked for before the teleport manager exists must still end.
    if (engine::TimelinePlayer* player = director.Get()) player->stopped.Add(this, &DirectorIntroController::Director_stopped);
    if (!targetID.empty()) StartRoutine(StartBody());
}

// targetObject stays null until this has found a row for targetID; until then ShowStaged switches
// mainObject alone.
engine::Routine DirectorIntroController::StartBody() {
    co_await engine::WaitUntil([] { return TeleportManager::Instance() != nullptr; });
    if (!targetID.empty()) {
        if (auto* controls = engine::World::Get().FindObjectOfType<MiniGameControlObject>(true))
            if (const MapObject* row = MapObject::Find(controls->controlObjects, targetID)) targetObject = row->ObjActive;
    }
}

void DirectorIntroController::ShowStaged(bool shown) {
    if (engine::GameObject* t = targetObject.Get()) t->SetActive(shown);
    if (engine::GameObject* m = mainObject.Get()) m->SetActive(shown);
}

void DirectorIntroController::PlayIntro(bool onSequence) {
    intro_support::SetCut(0);
    intro_support::ShowHud(false);
    intro_support::FadeInOut(introTimer);
    // Takes the same length as the fade call above, so the timeline starts when that time is up.
    currentIntroTimer = introTimer;
    introPending_ = true;
    endPending_ = false;
    ShowStaged(true);
    isOnSequence = onSequence;
    onIntro = true;
    CameraManager* cm = CameraManager::Instance();
    engine::Camera* cam = cm ? cm->mainCam() : nullptr;
    if (CommandManager* queue = CommandManager::Instance(); queue && cam) {
        auto follow = std::make_shared<AudioListenerFollowCommand>();
        follow->tfs = engine::Ref<engine::Transform>(&cam->GetTransform());
        queue->AddCommand(follow);
    }
}

void DirectorIntroController::Director_stopped(engine::TimelinePlayer*) {
    if (!onIntro) return;  // a Reset stopping the timeline
    intro_support::FadeInOut(endTimer);
    currentEndTimer = endTimer;
    endPending_ = true;
}

// Needs a call per frame while the intro runs. With introTimer 1 and frames of 0.4 s the countdown
// goes 0.6, 0.2, -0.2, so the timeline plays on the third call.
void DirectorIntroController::UpdateTime(float deltaTime, const std::function<void()>& OnEnd) {
    if (!onIntro) return;
    if (introPending_) {
        currentIntroTimer -= deltaTime;
        if (currentIntroTimer <= 0) {
            introPending_ = false;
            currentIntroTimer = 0;
            if (engine::TimelinePlayer* player = director.Get()) player->Play();
        }
    }
    if (endPending_) {
        currentEndTimer -= deltaTime;
        if (currentEndTimer <= 0) {
            endPending_ = false;
            // endPending_ is already cleared, so this fires once per end; onIntro is still true,
            // so IsRunning() reads true inside the callback.
            if (OnEnd) OnEnd();
            if (isOnSequence) {
                onIntro = false;
                currentEndTimer = 0;  // staged until Reset
            } else {
                Reset();
            }
        }
    }
}

void DirectorIntroController::Reset() {
    // Saved before onIntro is cleared, because Director_stopped must see false when Stop raises
    // the event, or it would start an end fade. A repeated Reset leaves the player alone and only
    // hides the staged objects and shows the HUD again.
    const bool wasRunning = onIntro;
    onIntro = false;
    introPending_ = false;
    endPending_ = false;
    currentEndTimer = 0;
    isOnSequence = false;
    if (engine::TimelinePlayer* player = director.Get(); player && wasRunning) player->Stop();
    ShowStaged(false);
    intro_support::ShowHud(true);
}
