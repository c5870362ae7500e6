#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A popup whose close control works only once the caller allows it.
class Popup : public engine::Component {
    GT_TYPE(Popup, engine::Component)
public:
    engine::Ref<engine::GameObject> content;
    bool canActive = false;

    void SetStatusPopup(bool value);
    void TurnOffOverlay();

protected:
    void Start() override;
};
