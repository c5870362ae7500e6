#pragma once
#include <string>

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// An on-screen button that holds a touch-controls key (TouchControls::PressKey / ReleaseKey)
// while any pointer presses it; disabling releases it. Subclasses may hold something else
// through Hold.
class TouchButton : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
    GT_TYPE(TouchButton, UIBehaviour)
public:
    std::string keyName = "Fire";

    bool IsHeld() const { return pressed_ > 0; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnDisable() override;
    // Called when the first pointer goes down (true) and when the last one lifts or the button
    // is switched off (false).
    virtual void Hold(bool held);

private:
    int pressed_ = 0;
};

}  // namespace engine
