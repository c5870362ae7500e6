#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Core::Test::UI {

// One row of the developer mission tab.
class TabMissionElementUI : public engine::Component {
    GT_TYPE(TabMissionElementUI, engine::Component)
public:
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Content;

    void SetContent(const std::string& title, const std::string& content);
};

}  // namespace Core::Test::UI
