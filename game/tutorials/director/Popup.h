#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// A popup whose close control works only once the caller allows it.
class Popup : public engine::Component {
    GT_TYPE(Popup, engine::Component)
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Button> closeButton;  // closes the popup once that is allowed
    bool canActive = false;

    void SetStatusPopup(bool value);
    void TurnOffOverlay();

protected:
    void Awake() override;
    void Start() override;
};
