#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// A label of the range's screens.
class TextUI : public engine::Component {
    GT_TYPE(TextUI, engine::Component)
public:
    engine::Ref<engine::Text> text;

    engine::Text* Text() const { return text.Get(); }
    void UpdateText(const std::string& value);
    void UpdateFontSize(float size);
    void UpdateFontColor(const engine::Color& color);
    // The label's text; empty without a label.
    std::string Current() const;
    void SetAlpha(float alpha);

protected:
    void Awake() override;
};
