#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/framework/entity/IAutoInteract.h"

// A cabinet's launcher: its walk-in trigger asks the host for its game, and it shows its props
// (and an optional control object) until the host's quit.
class MinigameInteractive : public engine::Component, public IAutoInteract {
    GT_TYPE(MinigameInteractive, engine::Component)
public:
    std::string idMinigame;
    std::vector<engine::Ref<engine::GameObject>> objects;
    engine::TemplateRef RefControlArcade;
    engine::Ref<engine::GameObject> currentControl;
    bool isInteract = false;

    void OnInteract(Interactor* interactor) override;
    // Told by the host while it quits this launcher's game.
    virtual void OnQuitMiniGame();
};
