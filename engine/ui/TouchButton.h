#pragma once
#include <memory>
#include <string>

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Sprite;

// An on-screen button that holds a touch-controls key (TouchControls::PressKey / ReleaseKey)
// while any pointer presses it; disabling releases it. Subclasses may hold something else
// through Hold. With state sprites it shows neutralSprite while up and pressedSprite (when set)
// while held on the Image of its object.
class TouchButton : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
    GT_TYPE(TouchButton, UIBehaviour)
public:
    std::string keyName = "Fire";
    std::shared_ptr<Sprite> neutralSprite;
    std::shared_ptr<Sprite> pressedSprite;

    // Replaces the sprite shown while up (the HUD's interact button shows the target's kind);
    // shown at once unless the button is held.
    void SetNeutralSprite(std::shared_ptr<Sprite> sprite);

    bool IsHeld() const { return pressed_ > 0; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Start() override;
    void OnDisable() override;
    // Called when the first pointer goes down (true) and when the last one lifts or the button
    // is switched off (false).
    virtual void Hold(bool held);

private:
    void ShowState();
    int pressed_ = 0;
    bool spritesSet_ = false;
};

}  // namespace engine
