/*
 * Flies a virtual camera along a dolly path in three timed phases: a lead-in under the fade, the
 * flight, and a tail before the end callback. PlayIntro only arms timers and flags; progress comes
 * from UpdateTime, which the owner must call with its frame time. SetupTarget has to find the cart
 * beforehand, or the phases pass without the camera travelling. Outside a sequence Reset undoes
 * the intro at the end; inside one, camera and HUD stay as they are until Reset is called.
 */
#include "game/tutorials/cutscenes/TrackIntroController.h"

#include "engine/cinema/DollyCart.h"
#include "engine/cinema/DollyTrack.h"
#include "engine/cinema/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/npc/pedestrians/DestinationController.h"
#include "game/render_tools/GameplayCullingSystem.h"

GT_DEFINE_TYPE(TrackIntroController, "TrackIntroController") {
    t.Field("host", &TrackIntroController::host)
        .Field("destinationID", &TrackIntroController::destinationID)
        .Field("virtualCamera", &TrackIntroController::virtualCamera)
        .Field("introTimer", &TrackIntroController::introTimer)
        .Field("totalTimer", &TrackIntroController::totalTimer)
        .Field("endTimer", &TrackIntroController::endTimer);
}

// Each pointer stays null once an earlier link is missing, so the reason names the first gap; on
// success it is left untouched. The last message covers an unset track, a path that is not smooth
// and one without waypoints.
bool TrackIntroController::CanRun(std::string& reason) const {
    const engine::VirtualCamera* vc = virtualCamera.Get();
    const engine::DollyCart* cart = vc ? vc->GetGameObject().GetComponent<engine::DollyCart>() : nullptr;
    const engine::DollyTrack* track = cart ? cart->track.Get() : nullptr;
    if (track && track->smooth && !track->waypoints.empty()) return true;
    reason = !vc ? "no virtual camera" : !cart ? "its camera has no dolly body" : "its camera's dolly has no smooth path";
    return false;
}

void TrackIntroController::Start() {
    SetupTarget(&GetTransform());
}

void TrackIntroController::SetupTarget(engine::Transform* Target) {
    engine::VirtualCamera* vc = virtualCamera.Get();
    if (!vc) return;
    vc->lookAt = engine::Ref<engine::Transform>(Target);
    trackDollyController = engine::Ref<engine::DollyCart>(vc->GetGameObject().GetComponent<engine::DollyCart>());
    engine::DollyCart* cart = trackDollyController.Get();
    if (!cart || !cart->track) return;
    totalPoint = static_cast<int>(cart->track->waypoints.size());
    // Path units let the position count waypoints, and speed 0 leaves the movement to UpdateTime.
    cart->positionUnits = engine::PathUnits::PathUnits;
    cart->speed = 0;
    cart->SetCartPosition(0);
}

void TrackIntroController::ShowCamera(bool shown) {
    if (engine::VirtualCamera* vc = virtualCamera.Get()) vc->GetGameObject().SetActive(shown);
}

void TrackIntroController::HoldCrowd(bool held) {
    if (DestinationController* crowd = host.Get()) crowd->SetOnUpdate(held);
}

void TrackIntroController::PlayIntro(bool onSequence) {
    // Returning before onIntro is set means that UpdateTime has nothing to run and does not call
    // OnEnd.
    if (!virtualCamera) return;
    intro_support::SetCut(1);
    currentIntroTimer = introTimer;
    introPending_ = true;
    flying_ = false;
    endPending_ = false;
    intro_support::ShowHud(false);
    intro_support::FadeInOut(introTimer);
    onIntro = true;
    HoldCrowd(true);
    isOnSequence = onSequence;
    if (GameplayCullingSystem* culling = GameplayCullingSystem::Instance()) culling->SetTargetTrackPoint(&GetTransform());
}

void TrackIntroController::UpdateTime(float deltaTime, const std::function<void()>& OnEnd) {
    if (!onIntro) return;
    if (introPending_) {
        currentIntroTimer -= deltaTime;
        if (currentIntroTimer <= 0) {
            introPending_ = false;
            ShowCamera(true);
            currentIntroTimer = 0;
            currentTimer = totalTimer;
            flying_ = true;
        }
    }
    // The phases are separate ifs, so the frame that ends one also counts its full deltaTime
    // against the next.
    if (flying_) {
        currentTimer -= deltaTime;
        // With totalTimer 4 and currentTimer 3, done is 0.25, and 8 waypoints put the cart at 2. A
        // totalTimer of 0 gives 1 at once instead of dividing by zero.
        const float done = totalTimer > 0 ? (totalTimer - currentTimer) / totalTimer : 1.0f;
        if (engine::DollyCart* cart = trackDollyController.Get())
            cart->SetCartPosition(std::min(done, 1.0f) * static_cast<float>(totalPoint));
        if (currentTimer <= 0) {
            flying_ = false;
            if (!isOnSequence) intro_support::FadeInOut(endTimer);
            currentTimer = 0;
            currentEndTimer = endTimer;
            endPending_ = true;
        }
    }
    if (endPending_) currentEndTimer -= deltaTime;
    if (DestinationController* crowd = host.Get()) crowd->UpdateAgentDistance(&GetTransform());
    if (!endPending_ || currentEndTimer > 0) return;
    endPending_ = false;
    // OnEnd still sees onIntro true. Outside a sequence Reset follows, so an intro restarted on
    // this object from the callback would be cancelled.
    if (OnEnd) OnEnd();
    if (!isOnSequence) {
        Reset();
    } else {
        onIntro = false;
        currentEndTimer = 0;
        HoldCrowd(false);
    }
}

void TrackIntroController::Reset() {
    intro_support::SetCut(0);
    intro_support::ShowHud(true);
    onIntro = false;
    introPending_ = false;
    flying_ = false;
    endPending_ = false;
    currentEndTimer = 0;
    ShowCamera(false);
    HoldCrowd(false);
    isOnSequence = false;
}
