/*
 * Writes a heading and its explanation into two text references, skipping whichever is unset;
 * UIJobCentreManager shows and hides the row itself.
 */
#include "game/missions/ui/UIJobDescription.h"

GT_DEFINE_TYPE(UIJobDescription, "UIJobDescription") {
    t.Field("_descriptionText", &UIJobDescription::_descriptionText)
        .Field("_explanationText", &UIJobDescription::_explanationText);
}

void UIJobDescription::SetContent(const std::string& description, const std::string& explanation) {
    if (engine::Text* text = _descriptionText.Get()) text->SetText(description);
    if (engine::Text* text = _explanationText.Get()) text->SetText(explanation);
}
