#pragma once
#include <functional>
#include <string>

// One destination intro, run by DestinationIntroController.
class IDestinationIntro {
public:
    virtual ~IDestinationIntro() = default;
    virtual const std::string& DestinationID() const = 0;
    // onSequence: another intro follows in the same request.
    virtual void PlayIntro(bool onSequence) = 0;
    // One frame; calls OnEnd once, when the intro has finished.
    virtual void UpdateTime(float deltaTime, const std::function<void()>& OnEnd) = 0;
    // Puts back everything it changed and stops.
    virtual void Reset() = 0;
    // False (with the reason) for data it cannot run; such an intro is not registered.
    virtual bool CanRun(std::string& reason) const { return true; }
    virtual bool IsRunning() const = 0;
};

// What both intro kinds do to the rest of the game.
namespace intro_support {
// The camera fade on the camera manager's target camera; a missing one is logged.
void FadeInOut(float seconds);
// Shows or hides the gameplay HUD's object.
void ShowHud(bool shown);
void SetCut(float seconds);
}  // namespace intro_support
