#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// Runs the stand-ins' completions on the main thread, once a frame whatever the time scale.
class SdkDispatcherPump : public engine::Component {
    GT_TYPE(SdkDispatcherPump, engine::Component)
protected:
    void Update() override;
};

// Adds the publisher set to the services object before its entry point binds the interfaces.
void InstallPublisherServices(engine::GameObject& services);

// "fallback" (the do-nothing services) or "publisher"; false for any other name.
bool SelectServices(const std::string& name);
