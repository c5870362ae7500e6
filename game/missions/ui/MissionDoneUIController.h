#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The side-mission result panel: a win or a lose page, and on a win the coins counted up.
class MissionDoneUIController : public engine::Component {
    GT_TYPE(MissionDoneUIController, engine::Component)
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> panelWin;
    engine::Ref<engine::GameObject> pannelLose;
    engine::Ref<engine::Text> money;
    std::vector<engine::Ref<engine::Button>> continueBtn;
    float lerpDuration = 1;

    engine::Event<bool> OnActive;
    engine::Event<> OnContinue;
    engine::Event<bool> OnIsWinner;
    engine::Event<int> OnShowMoneyClaim;

    // Replaces this panel's own handlers, wires the continue buttons and hides the panel.
    void Init();
    bool IsShown() const;
    // Developer check: the win page counting up to 600.
    void Test();

private:
    void SetActive(bool value);
    void SetWinner(bool isWin);
    void ShowMoney(int target);
    void Continue();
    engine::Routine CountUp(int target);

    engine::RoutineHandle moneyCounter;
};
