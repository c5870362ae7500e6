/*
 * Declares a list-row component with two text references, a title and a content, which SetText
 * takes together as strings.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// One row of the task list.
class TaskUI : public engine::Component {
    GT_TYPE(TaskUI, engine::Component)
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> content;

    void SetText(const std::string& titleSet, const std::string& contentSet);
};
