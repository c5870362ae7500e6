#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// One selectable row of a job or workout list. A click reports the row's id once; the button
// stays off until ResetButton (or the next SetInfo) turns it on again.
class UIJobSlot : public engine::Component {
    GT_TYPE(UIJobSlot, engine::Component)
public:
    engine::Ref<engine::Text> jobNameText;
    engine::Ref<engine::Button> mainButton;
    engine::Ref<engine::GameObject> availableTag;
    engine::Ref<engine::GameObject> unavailableTag;
    std::string missionId;
    engine::Event<const std::string&> OnMissionSelectEvt;

    void SetInfo(const std::string& name, bool isAvailable, const std::string& id);
    void ResetButton();
    // What a click on mainButton does.
    void Click();

protected:
    void Start() override;
};
