#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace gridtown {

// The interim boot flow: starts, waits a moment, then loads a second scene additively.
class BootDemo : public engine::Component {
    GT_TYPE(BootDemo, engine::Component)
public:
    std::string additiveScene;
    float delaySeconds = 0.5f;
    bool loaded = false;

protected:
    void Start() override;

private:
    engine::Routine LoadAdditive();
};

// Turns its object about +Y; something visible for every frame.
class Spinner : public engine::Component {
    GT_TYPE(Spinner, engine::Component)
public:
    float degreesPerSecond = 45;

protected:
    void Update() override;
};

}  // namespace gridtown
