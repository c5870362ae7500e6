#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/TowController.h"

// The tow button's behaviour: a click raises UIEvent::OnTowVehicle (and may show an
// interstitial), then the button rests for timeRelease seconds while its image fills.
class TowUIContext : public engine::Component {
    GT_TYPE(TowUIContext, engine::Component)
public:
    // The desktop key that presses the button.
    static constexpr const char* kTowKey = "Tow";

    engine::Ref<TowController> towController;
    bool isTowed = false;
    float timeRelease = 60;
    float currentTime = 0;

    // Called once by the HUD root.
    void Init();
    // Ends the cool-down at once.
    void Release();
    void OnClickTow();
    void OnActiveTow(bool active);
    // One frame of the cool-down.
    void Tick(float dt);

protected:
    void Update() override;

private:
    bool initialized_ = false;
};
