#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// Shows "OS / graphics device / width x height" of the main camera on its label, refreshed
// every second from the first frame on.
class DeviceInformationText : public engine::Component {
    GT_TYPE(DeviceInformationText, engine::Component)
public:
    engine::Ref<engine::Text> text;
    float t = 1;

    // This machine's operating system and graphics device, as the label shows them.
    static std::string OperatingSystem();
    static std::string GraphicsDevice();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
