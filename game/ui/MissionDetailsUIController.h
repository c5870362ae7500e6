#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The side-mission offer popup: the title, the description typed out letter by letter, Exit, and
// Continue, which unlocks after a countdown. Raising OnSetDetailsAndActiveDetails shows it.
class MissionDetailsUIController : public engine::Component {
    GT_TYPE(MissionDetailsUIController, engine::Component)
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> nameMission;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> textOfContinueBtn;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::Button> exitBtn;
    engine::Ref<engine::GameObject> touchControlsCanvas;
    float TimeWaitForActiveBtnCtn = 0;
    float delayTime = 3;

    // Mission name, description.
    engine::Event<const std::string&, const std::string&> OnSetDetailsAndActiveDetails;
    engine::Event<> OnContinue;
    engine::Event<> OnExit;

    // Wires the buttons and its own display handler, and hides the popup. Only this popup's own
    // handlers are replaced, so listeners that attached first (the HUD root) stay.
    void Init();
    bool IsShown() const;
    // Whole seconds the continue button stays locked; a negative or unreadable setting is 0.
    int WaitSeconds() const;

private:
    void SetDetails(const std::string& title, const std::string& text);
    void Show(bool value);
    void PressContinue();
    void PressExit();
    engine::Routine TypeWriter(std::string text);
    engine::Routine Countdown();

    engine::RoutineHandle countdown_;
    engine::RoutineHandle typing_;
    std::string typed_;
};
