/*
 * Wraps an engine text so that screens can change it without testing for it: with no text, changes
 * do nothing.
 */
#include "game/minigames/shooting_range/TextUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

GT_DEFINE_TYPE(TextUI, "TextUI") {
    t.Field("text", &TextUI::text);
}

void TextUI::Awake() {
    // A text set in the data is kept; otherwise the one on the same object is used.
    if (!text) text = GetGameObject().GetComponent<engine::Text>();
}

void TextUI::UpdateText(const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

void TextUI::UpdateFontSize(float size) {
    // Cut to a whole number: 18.7 becomes 18.
    if (engine::Text* t = text.Get()) t->fontSize = static_cast<int>(size);
}

void TextUI::UpdateFontColor(const engine::Color& color) {
    if (engine::Text* t = text.Get()) t->SetColor(color);
}

std::string TextUI::Current() const {
    const engine::Text* t = text.Get();
    return t ? t->GetText() : std::string();
}

void TextUI::SetAlpha(float alpha) {
    if (engine::Text* t = text.Get()) t->SetAlpha(alpha);
}
