#pragma once
#include <string>

#include "engine/core/Component.h"

// Loads the named scene, replacing the loaded ones, when it starts.
class LoadInit : public engine::Component {
    GT_TYPE(LoadInit, engine::Component)
public:
    std::string NameSceneMainMenu;

    void Initialize();

protected:
    void Start() override { Initialize(); }
};
