#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// In the pause popup: shows the help panel of the HUD in use, on foot or driving, each time the
// popup opens.
class UIPanelInforButtonController : public engine::Component {
    GT_TYPE(UIPanelInforButtonController, engine::Component)
public:
    engine::Ref<engine::GameObject> panelPausePlayer;
    engine::Ref<engine::GameObject> panelPauseCar;
    engine::Ref<engine::GameObject> characterUICanvas;
    engine::Ref<engine::GameObject> carCanvas;

protected:
    void OnEnable() override;
};
