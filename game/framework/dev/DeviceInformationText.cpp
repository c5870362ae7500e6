/*
 * Composes the label from the system's uname data, the renderer's description and the main
 * camera's pixel size. Start finds the label on the same object, and Update rebuilds the text on a
 * timer.
 */
#include "game/framework/dev/DeviceInformationText.h"

#include <sys/utsname.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/framework/dev/DevTools.h"

GT_DEFINE_TYPE(DeviceInformationText, "DeviceInformationText") {
    t.Field("t", &DeviceInformationText::t);
}

std::string DeviceInformationText::OperatingSystem() {
    utsname name{};
    // uname returns nonzero on failure, and the fields would then hold nothing to show.
    if (uname(&name) != 0) return "unknown OS";
    return std::string(name.sysname) + " " + name.release + " (" + name.machine + ")";
}

std::string DeviceInformationText::GraphicsDevice() {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    return render ? render->Backend().Describe() : "no renderer";
}

void DeviceInformationText::Awake() {
    DevTools::Off(*this);
}

void DeviceInformationText::Start() {
    text = GetComponent<engine::Text>();
}

void DeviceInformationText::Update() {
    t += engine::Time::DeltaTime();
    // The timer starts at 1 by default, so a first frame of 0.016 s makes 1.016 and refreshes at
    // once.
    if (t <= 1) return;
    engine::Camera* camera = engine::Camera::Main();
    if (engine::Text* label = text.Get(); label && camera)
        label->SetText(OperatingSystem() + " / " + GraphicsDevice() + " / " +
                       std::to_string(camera->PixelWidth()) + "x" + std::to_string(camera->PixelHeight()));
    // The timer restarts even if the label or camera was missing, so the next attempt comes about
    // a second later.
    t = 0;
}
