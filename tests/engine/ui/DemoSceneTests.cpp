/*
 * Loads the demo scene into a world with input, rendering and UI installed, replays a short list
 * of pointer events and checks the widgets they hit. The listeners are attached before the script
 * is handed to the input system, so that they hear the first click. The script's coordinates are
 * pixels of the 800 by 600 screen set at the start.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentScenes.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::testing {
namespace {

// Gives null for a missing object as well as for a missing component, so the one assertion on all
// six pointers covers both.
template <class T>
T* Find(World& w, const std::string& name) {
    GameObject* go = w.FindObjectByName(name);
    return go ? go->GetComponent<T>() : nullptr;
}

// The demo scene from content, clicked through scripted input as `--input` would.
TEST(UiDemoScene, ScriptedClicksDriveTheWidgets) {
    Screen::SetSize(800, 600);
    World world;
    ASSERT_TRUE(InstallContent(world));
    InputSystem* input = world.AddSystem(std::make_unique<InputSystem>());
    InstallRender(world);
    InstallUi(world);
    ASSERT_NE(world.Scenes().LoadScene("UiDemo"), nullptr);
    world.StepFrames(1);

    auto* button = Find<Button>(world, "Button");
    auto* easy = Find<Toggle>(world, "ToggleEasy");
    auto* hard = Find<Toggle>(world, "ToggleHard");
    auto* slider = Find<Slider>(world, "Slider");
    auto* meter = Find<Image>(world, "Meter");
    auto* status = Find<Text>(world, "Status");
    ASSERT_TRUE(button && easy && hard && slider && meter && status);
    EXPECT_TRUE(easy->IsOn());
    int clicks = 0;
    button->onClick.AddListener([&] {
        ++clicks;
        status->SetText("Pressed");
    });
    // Ties the meter to the slider, so the drag must show up in both values.
    slider->onValueChanged.AddListener([&](float v) { meter->fillAmount = v; });

    auto script = std::make_unique<ScriptedInput>();
    std::string error;
    // Frames 1 and 2 click the button, 3 and 4 the Hard toggle, and 5 to 7 drag the slider handle
    // from x = 450 to 480.
    ASSERT_TRUE(script->LoadText(R"([
        {"frame": 1, "pointer": "down", "x": 400, "y": 450},
        {"frame": 2, "pointer": "up", "x": 400, "y": 450},
        {"frame": 3, "pointer": "down", "x": 500, "y": 360},
        {"frame": 4, "pointer": "up", "x": 500, "y": 360},
        {"frame": 5, "pointer": "down", "x": 450, "y": 260},
        {"frame": 6, "pointer": "move", "x": 480, "y": 262},
        {"frame": 7, "pointer": "up", "x": 480, "y": 262}
    ])",
                                 "demo.json", error))
        << error;
    input->SetScript(std::move(script));
    // Ten frames are enough to play all seven scripted ones.
    world.StepFrames(10);

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(status->GetText(), "Pressed");
    EXPECT_TRUE(hard->IsOn());
    // Easy started on and was not clicked: turning Hard on must turn it off.
    EXPECT_FALSE(easy->IsOn());
    EXPECT_NEAR(slider->GetValue(), 0.9f, 1e-3f);
    EXPECT_NEAR(meter->fillAmount, 0.9f, 1e-3f);
    EXPECT_GE(CanvasSystem::Current()->LastFrameStats().graphics, 10);
}

}  // namespace
}  // namespace engine::testing
