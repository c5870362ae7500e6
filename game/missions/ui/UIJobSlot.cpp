/*
 * Shows one job's name and availability and reports its mission id when clicked. Start connects
 * the button to Click, and SetInfo can refill the same slot at any time.
 */
#include "game/missions/ui/UIJobSlot.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(UIJobSlot, "UIJobSlot") {
    t.Field("jobNameText", &UIJobSlot::jobNameText);
    t.Field("mainButton", &UIJobSlot::mainButton);
    t.Field("availableTag", &UIJobSlot::availableTag);
    t.Field("unavailableTag", &UIJobSlot::unavailableTag);
    t.Field("missionId", &UIJobSlot::missionId);
}

void UIJobSlot::Start() {
    if (engine::Button* button = mainButton.Get()) button->onClick.AddListener(this, [this] { Click(); });
}

void UIJobSlot::SetInfo(const std::string& name, bool isAvailable, const std::string& id) {
    if (engine::Text* text = jobNameText.Get()) text->SetText(name);
    missionId = id;
    if (engine::GameObject* tag = availableTag.Get()) tag->SetActive(isAvailable);
    if (engine::GameObject* tag = unavailableTag.Get()) tag->SetActive(!isAvailable);
    if (engine::Button* button = mainButton.Get()) {
        // Two separate switches: interactable follows availability, while enabled is the one Click
        // turns off, so a refilled slot starts with it on.
        button->SetInteractable(isAvailable);
        button->SetEnabled(true);
    }
}

void UIJobSlot::ResetButton() {
    if (engine::Button* button = mainButton.Get()) button->SetEnabled(true);
}

// Listeners run before the button is turned off, so a ResetButton called from inside a listener
// would be undone here.
void UIJobSlot::Click() {
    if (OnMissionSelectEvt.Count() > 0) OnMissionSelectEvt.Raise(missionId);
    if (engine::Button* button = mainButton.Get()) button->SetEnabled(false);
}
