#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// The mission details panel.
class MissionDetailsUIController : public engine::Component {
    GT_TYPE(MissionDetailsUIController, engine::Component)
public:
    // Mission name, description.
    engine::Event<const std::string&, const std::string&> OnSetDetailsAndActiveDetails;
    engine::Event<> OnContinue;
    engine::Event<> OnExit;
};
