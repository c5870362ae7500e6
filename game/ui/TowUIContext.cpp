/*
 * Runs the tow button's cool-down. A click, or the tow key pressing the same button, raises
 * OnTowVehicle and starts currentTime at 0. Update then feeds Tick, which fills the image until
 * timeRelease has passed and the button works again. Nothing runs until Init has found a
 * controller.
 */
#include "game/ui/TowUIContext.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControls.h"
#include "game/framework/UIEvent.h"
#include "game/services/IAds.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(TowUIContext, "TowUIContext") {
    t.Field("towController", &TowUIContext::towController).Field("timeRelease", &TowUIContext::timeRelease);
}

void TowUIContext::Init() {
    if (initialized_) return;
    TowController* controller = towController.Get();
    // Comes before initialized_ is set, so Init can be tried again once there is a controller.
    GT_CFAIL_IF(!controller, "no tow controller: the tow button does nothing");
    initialized_ = true;
    controller->Init();
    isTowed = false;
    controller->OnClickTowBtn.AddOnce(this, &TowUIContext::OnClickTow);
    UIEvent::OnActiveTow.AddOnce(this, &TowUIContext::OnActiveTow);
}

void TowUIContext::Release() {
    isTowed = false;
    currentTime = timeRelease;
}

void TowUIContext::OnClickTow() {
    if (isTowed) return;
    // The state is set before the event is raised, so a click that arrives from inside a handler
    // is ignored.
    currentTime = 0;
    isTowed = true;
    UIEvent::OnTowVehicle.Raise();
    if (IAds* ads = ThirdPartyPlugin::Ads(); ads && ads->IsInterstitialReady()) ads->ShowInterstitial();
    // No cool-down length means no cool-down.
    if (timeRelease <= 0) Tick(0);
}

void TowUIContext::OnActiveTow(bool active) {
    if (TowController* controller = towController.Get()) controller->ActiveButtonTow(active);
}

void TowUIContext::Tick(float dt) {
    if (!isTowed) return;
    currentTime += dt;
    // With timeRelease 10, 4 seconds give a fill of 0.4; once the time passes 10 it is held at 10,
    // the fill is 1 and towing is open again.
    if (currentTime > timeRelease || timeRelease <= 0) {
        isTowed = false;
        currentTime = std::max(timeRelease, 0.0f);
    }
    // Avoids dividing by zero when there is no cool-down; the image is simply full.
    const float fill = timeRelease > 0 ? currentTime / timeRelease : 1.0f;
    if (TowController* controller = towController.Get()) controller->TowUpdate(fill);
}

void TowUIContext::Update() {
    if (!initialized_) return;
    if (engine::TouchControls::GetKeyDown(kTowKey)) {
        TowController* controller = towController.Get();
        engine::Button* button = controller ? controller->TownBtn.button.Get() : nullptr;
        // The key is the button: only while it is shown and usable.
        if (button) button->Press();
    }
    Tick(engine::Time::DeltaTime());
}
