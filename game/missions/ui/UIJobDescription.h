#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// One line of a job's description page: a heading and its text.
class UIJobDescription : public engine::Component {
    GT_TYPE(UIJobDescription, engine::Component)
public:
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Text> _explanationText;

    void SetContent(const std::string& description, const std::string& explanation);
};
