#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// The fail table: Quit and Restart.
class TableFailStunt : public engine::Component {
    GT_TYPE(TableFailStunt, engine::Component)
public:
    engine::Ref<engine::Button> BtnQuit;
    engine::Ref<engine::Button> BtnRestart;

    engine::Event<> QuitEvt;
    engine::Event<> RestartEvt;

    // Attaches the buttons once.
    void Wire();

protected:
    void Start() override;

private:
    bool wired_ = false;
};
