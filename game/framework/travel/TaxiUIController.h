#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// The taxi destination list on the HUD: each stand use and the close button toggle it.
class TaxiUIController : public engine::Component {
    GT_TYPE(TaxiUIController, engine::Component)
public:
    engine::Ref<engine::GameObject> UI;
    engine::Ref<engine::Button> closeBtn;
    engine::Event<> OnChooseLocation;

protected:
    void Start() override;

private:
    void Toggle();
};
