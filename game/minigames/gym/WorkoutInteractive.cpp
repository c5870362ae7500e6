/*
 * Switches the scene between the street and the gym's workout list. Start subscribes to the list
 * canvas and the mini-game host; the local player's interaction then fills and opens the list and
 * hides the street. Closing the list or entering a workout shows the street again, and entering
 * also swaps the receptionist for the supporter NPC. When the host reports a quit, that swap is
 * undone, behind a fade if there is a HUD.
 */
#include "game/minigames/gym/WorkoutInteractive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/Interactor.h"
#include "game/minigames/host/IMinigameManager.h"
#include "game/ui/UIGamePlayManager.h"

GT_DEFINE_TYPE(WorkoutInteractive, "WorkoutInteractive") {
    t.Field("workoutData", &WorkoutInteractive::workoutData);
    t.Field("workoutCanvas", &WorkoutInteractive::workoutCanvas);
    t.Field("targetGymReceptionist", &WorkoutInteractive::targetGymReceptionist);
    t.Field("cameraView", &WorkoutInteractive::cameraView);
    t.Field("supporterNPC", &WorkoutInteractive::supporterNPC);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(shown);
}
}  // namespace

void WorkoutInteractive::Start() {
    SetShown(supporterNPC, false);
    if (UIWorkoutCanvas* canvas = workoutCanvas.Get()) {
        canvas->Init();
        canvas->OnEnterWorkout.Add(this, &WorkoutInteractive::OnEnterWorkout);
        canvas->OnCloseEvt.Add(this, &WorkoutInteractive::OnScreenClosed);
    }
    if (IMinigameManager* host = IMinigameManager::Instance()) {
        host->OnQuitGame().Add(this, &WorkoutInteractive::OnQuitGame);
        // Kept as a component Ref because the interface pointer alone could not tell OnDestroy
        // whether the host still exists; OnDestroy casts it back to unsubscribe.
        host_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(host));
    } else {
        GT_CLOG_WARNING("no mini-game host; the gym will not restore the street after a workout");
    }
}

void WorkoutInteractive::OnDestroy() {
    if (UIWorkoutCanvas* canvas = workoutCanvas.Get()) {
        canvas->OnEnterWorkout.RemoveAll(this);
        canvas->OnCloseEvt.RemoveAll(this);
    }
    if (host_)
        if (IMinigameManager* host = dynamic_cast<IMinigameManager*>(host_.Get())) host->OnQuitGame().RemoveAll(this);
}

void WorkoutInteractive::OnInteract(Interactor* interactor) {
    Character* local = EntityManager::Local();
    // Other characters can reach this point too; only the local player may open the screen.
    if (!interactor || !local || interactor->Entity() != local) return;
    UIWorkoutCanvas* canvas = workoutCanvas.Get();
    // Checked before ShowStreet(false), so a gym without its canvas does not leave the player
    // hidden with no list to close.
    GT_CFAIL_IF(!canvas, "field workoutCanvas: not set; the gym cannot open");
    std::vector<WorkoutDetail> details;
    if (workoutData) {
        workoutData->BuildWorkoutDetailData(details);
    } else {
        GT_CLOG_WARNING("field workoutData: not set; the list is empty");
    }
    canvas->SetData(std::move(details));
    canvas->Open();
    canvas->LoadWorkoutDetail();
    ShowStreet(false);
}

void WorkoutInteractive::ShowStreet(bool shown) {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->EnableGameplayUI(shown);
    if (Character* local = EntityManager::Local()) local->GetGameObject().SetActive(shown);
    // The gym camera is the inverse of the street: it is on exactly while the HUD and player are
    // requested off.
    SetShown(cameraView, !shown);
}

void WorkoutInteractive::OnScreenClosed() {
    ShowStreet(true);
}

void WorkoutInteractive::OnEnterWorkout() {
    // Undoes the hiding done by OnInteract before the NPCs are swapped, so the HUD and player are
    // back on when the workout begins.
    OnScreenClosed();
    SetShown(targetGymReceptionist, false);
    SetShown(supporterNPC, true);
}

void WorkoutInteractive::OnQuitGame() {
    engine::Ref<WorkoutInteractive> self(this);
    auto restore = [self] {
        // The fade receives this as a callback, so the component is tested again when it runs.
        if (!self) return;
        self->ShowStreet(true);
        SetShown(self->targetGymReceptionist, true);
        SetShown(self->supporterNPC, false);
    };
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) {
        hud->Fade(restore);
    } else {
        restore();
    }
}
