// Frame-trace fields of the taxi job and the job HUD:
//   "taxiJob": {"completed", "fares", "trip", "boarding", "exitLocked", "timer"} of the running
//   taxi job, or null when none runs;
//   "jobHud": {"instruction", "standing", "timer" (texts on screen, "" when hidden), "reward",
//   "banner" (panels shown)}, or null without a job HUD.
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "game/characters/VehicleInput.h"
#include "game/missions/side/EscortPersonWithVehicleTracker.h"
#include "game/missions/ui/UIJobNotificationManager.h"
#include "game/player/FrameTrace.h"
#include "game/vehicles/PlayerCarController.h"

namespace {

engine::Value TaxiJobValue() {
    EscortPersonWithVehicleTracker* job = engine::SceneSingleton<EscortPersonWithVehicleTracker>::Instance();
    if (!job) return {};
    engine::Value v = engine::Value::MakeObject();
    v.Set("completed", job->completed);
    v.Set("fares", static_cast<int>(job->PassengerTripStatusList.size()));
    v.Set("trip", job->currentTrip);
    v.Set("boarding", job->_waitForPassengerEnter);
    const VehicleInput* input = job->_vehicleInput.Get();
    const auto* car = input ? dynamic_cast<const PlayerCarController*>(input->GetPlayerCarController()) : nullptr;
    v.Set("exitLocked", car && car->BlockExitCar);
    v.Set("timer", job->_timerFlag ? engine::Value(job->currentTimePerTrip) : engine::Value());
    return v;
}

bool Shown(const engine::CanvasGroup* group) {
    return group && group->GetGameObject().ActiveInHierarchy() && group->GetAlpha() > 0;
}

engine::Value JobHudValue() {
    UIJobNotificationManager* hud = engine::SceneSingleton<UIJobNotificationManager>::Instance();
    if (!hud) return {};
    engine::Value v = engine::Value::MakeObject();
    const engine::Text* line = hud->notifTxt.Get();
    v.Set("instruction", line && Shown(hud->notifCanvasGroup.Get()) ? line->GetText() : std::string());
    const engine::Text* standing = hud->staticNotifText.Get();
    v.Set("standing", standing && Shown(hud->staticNotifCanvasGroup.Get()) ? standing->GetText() : std::string());
    const engine::Text* timer = hud->timerText.Get();
    v.Set("timer", timer && Shown(hud->timerCanvas.Get()) ? timer->GetText() : std::string());
    v.Set("reward", Shown(hud->mainRewardCanvas.Get()));
    v.Set("banner", Shown(hud->bannerFailedCanvas.Get()));
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("taxiJob", TaxiJobValue),
                                           FrameTrace::AddValue("jobHud", JobHudValue), true);

}  // namespace
