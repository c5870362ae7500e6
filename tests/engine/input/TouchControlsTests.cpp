/*
 * Checks the virtual keys and axes that on-screen widgets and desktop bindings drive together.
 * Widget writes wait for the next Step, where they are merged with the keyboard and mouse state,
 * while switching the rig shows or hides controls at once. A control listed by some rig is live
 * only while a rig listing it is active, and one that no rig lists stays live. Most tests use the
 * built-in table, and the last one loads its own to check scaling and ties.
 */
#include <gtest/gtest.h>

#include "InputTestUtil.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"

using namespace engine;
using engine::testing::InputFixture;

namespace {

class TouchControlsTest : public InputFixture {
protected:
    // Same letters as for raw keys, but read through the virtual key, where widget and binding are
    // already merged.
    std::string KeyFlags(const char* name) {
        return Flags(TouchControls::GetKey(name), TouchControls::GetKeyDown(name),
                     TouchControls::GetKeyUp(name));
    }
};

TEST_F(TouchControlsTest, ScriptDrivesVirtualKeysAndAxesFrameByFrame) {
    // Actions need not be listed in frame order: the release on frame 3 stands before the axis
    // change on frame 2, and both run on time.
    Script(R"([{"frame": 1, "virtualKey": "Jump", "down": true},
               {"frame": 3, "virtualKey": "Jump", "down": false},
               {"frame": 2, "axis": "Horizontal", "value": 0.5},
               {"frame": 4, "axis": "Horizontal", "value": 0},
               {"frame": 5, "virtualKey": "Fire", "down": true},
               {"frame": 5, "virtualKey": "Fire", "down": false}])");
    std::vector<std::string> jump, fire;
    std::vector<float> horizontal;
    for (int i = 0; i < 7; ++i) {
        Step();
        jump.push_back(KeyFlags("Jump"));
        fire.push_back(KeyFlags("Fire"));
        horizontal.push_back(TouchControls::GetAxis("Horizontal"));
    }
    EXPECT_EQ(jump, (std::vector<std::string>{"-", "HD", "H", "U", "-", "-", "-"}));
    EXPECT_EQ(fire, (std::vector<std::string>{"-", "-", "-", "-", "-", "DU", "-"}));
    // A virtual axis keeps its last value until it is written again, so 0.5 holds through frames 2
    // and 3.
    EXPECT_EQ(horizontal, (std::vector<float>{0, 0, 0.5f, 0.5f, 0, 0, 0}));
}

TEST_F(TouchControlsTest, WidgetWritesLandWholeFrames) {
    // A widget pressing during a frame's updates: every component of the next frame sees the
    // press, and it is down for exactly that frame.
    Step();
    TouchControls::PressKey("Sprint");
    EXPECT_FALSE(TouchControls::GetKey("Sprint"));
    auto tape = Tape(3, [&] { return KeyFlags("Sprint"); });
    EXPECT_EQ(tape, (std::vector<std::string>{"HD", "H", "H"}));
    TouchControls::ReleaseKey("Sprint");
    // The second release has nothing left to do and must not cause another U on the following
    // frame.
    TouchControls::ReleaseKey("Sprint");
    tape = Tape(2, [&] { return KeyFlags("Sprint"); });
    EXPECT_EQ(tape, (std::vector<std::string>{"U", "-"}));
}

TEST_F(TouchControlsTest, BindingAndWidgetTogether) {
    // The key stays held while either source holds it; the binding's axis value wins while non-zero.
    TouchControls::PressKey("Jump");
    Step();
    // Space goes down in the same frame as the widget lets go, so the hold passes over without a
    // gap: H alone, with no U and no new D.
    Input::OnKey(KeyCode::Space, true);
    TouchControls::ReleaseKey("Jump");
    EXPECT_EQ(Tape(1, [&] { return KeyFlags("Jump"); }), std::vector<std::string>{"H"});
    Input::OnKey(KeyCode::Space, false);
    EXPECT_EQ(Tape(1, [&] { return KeyFlags("Jump"); }), std::vector<std::string>{"U"});

    TouchControls::SetAxis("Vertical", -0.25f);
    Step();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Vertical"), -0.25f);
    Input::OnKey(KeyCode::W, true);
    Step();
    // The binding wins because it is non-zero, not because it is larger: 0.06 replaces -0.25.
    EXPECT_NEAR(TouchControls::GetAxis("Vertical"), 0.06f, 1e-5) << "smoothed Input axis";
    Input::OnKey(KeyCode::W, false);
    // The key axis needs a frame or so to fall back to zero, and the stick's value counts again
    // from then on.
    Step(20);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Vertical"), -0.25f) << "back to the stick once the keys let go";
}

TEST_F(TouchControlsTest, RigsGateControls) {
    ASSERT_EQ(TouchControls::ActiveRig(), "OnFoot");
    std::vector<std::string> switched;
    auto token = TouchControls::RigSwitched.Add([&](const std::string& rig) { switched.push_back(rig); });

    Input::OnKey(KeyCode::W, true);
    Input::OnKey(KeyCode::Space, true);
    Input::OnKey(KeyCode::Escape, true);
    Step();
    EXPECT_TRUE(TouchControls::GetKeyDown("Jump"));
    // W and Space are also bound to Throttle and Handbrake, as the Car checks below show, so it is
    // the rig that holds these at zero.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Throttle"), 0) << "a car control on foot";
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Handbrake"), 0);
    EXPECT_TRUE(TouchControls::GetKey("Pause")) << "no rig lists it: always live";

    EXPECT_TRUE(TouchControls::SwitchRig("Car"));
    // No Step lies in between: hiding applies to reads straight away, while newly live bindings
    // are read after the next Step.
    EXPECT_FALSE(TouchControls::GetKey("Jump")) << "hidden at once";
    EXPECT_TRUE(TouchControls::IsAxisLive("Throttle"));
    EXPECT_FALSE(TouchControls::IsAxisLive("Vertical"));
    Step();
    // Throttle is at its full 1 after two frames of W, so it is not smoothed. Horizontal and
    // Vertical would climb by 0.06 a frame.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Throttle"), 1);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Handbrake"), 1);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Vertical"), 0);
    EXPECT_TRUE(TouchControls::GetKey("Pause"));

    // An unknown rig is refused: the current one stays, no switch is announced, and one line is
    // logged.
    EXPECT_FALSE(TouchControls::SwitchRig("Boat"));
    EXPECT_EQ(TouchControls::ActiveRig(), "Car");
    EXPECT_EQ(switched, std::vector<std::string>{"Car"});
    // The handler refers to a local vector, so it has to be removed before the test returns.
    TouchControls::RigSwitched.Remove(token);
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(TouchControlsTest, HiddenWidgetsLetGo) {
    // All three writes are still queued when the rig changes, so they land with Car active, where
    // Steering is live.
    TouchControls::SetAxis("Steering", 0.7f);
    TouchControls::SetAxis("Mouse X", 0.2f);
    TouchControls::PressKey("Interact");
    TouchControls::SwitchRig("Car");
    Step();
    ASSERT_FLOAT_EQ(TouchControls::GetAxis("Steering"), 0.7f);
    // Away and back without a Step: the stick's value must be dropped when it is hidden, not at
    // the next input phase.
    TouchControls::SwitchRig("OnFoot");
    TouchControls::SwitchRig("Car");
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Steering"), 0) << "the car stick was hidden in between";
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 0.2f) << "both rigs show the look pad";
    EXPECT_TRUE(TouchControls::GetKey("Interact"));
    // With no rig active, a control that belongs to rigs goes dead, while Pause, which belongs to
    // none, stays live.
    TouchControls::SwitchRig("");
    EXPECT_FALSE(TouchControls::GetKey("Interact"));
    EXPECT_TRUE(TouchControls::IsKeyLive("Pause"));
}

TEST_F(TouchControlsTest, MouseLooksWhileRightButtonHeldOrLocked) {
    // Plays one frame with the given button and lock state. The same motion is sent on every call,
    // so a different result can come only from the gate.
    auto look = [&](bool right, bool locked) {
        Input::SetCursorLocked(locked);
        Input::OnMouseButton(1, right);
        Input::OnMouseMotion(10, -4);
        Step();
        return glm::vec2(TouchControls::GetAxis("Mouse X"), TouchControls::GetAxis("Mouse Y"));
    };
    EXPECT_EQ(look(false, false), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1) << "the Input axis is not gated";
    // Motion scaled by 0.1: 10 gives 1 and -4 gives -0.4.
    EXPECT_EQ(look(true, false), glm::vec2(1, -0.4f));
    EXPECT_EQ(look(false, true), glm::vec2(1, -0.4f));
    Step();
    EXPECT_EQ(glm::vec2(TouchControls::GetAxis("Mouse X"), TouchControls::GetAxis("Mouse Y")),
              glm::vec2(0, 0))
        << "no motion, no look";
}

TEST_F(TouchControlsTest, CustomTableRigScopedBindings) {
    DesktopBindings table;
    std::string error;
    // Go is bound once per rig with different scales, while Any has two bindings without a rig, so
    // both of them compete at the same time.
    ASSERT_TRUE(DesktopBindings::FromText(R"({
        "lookMode": "Always", "defaultRig": "A",
        "rigs": [{"name": "A", "axes": ["Go"], "keys": []}, {"name": "B", "axes": ["Go"], "keys": []}],
        "virtualAxes": [{"name": "Go", "positive": ["G"], "rig": "A", "scale": 0.5},
                        {"name": "Go", "positive": ["G"], "negative": ["N"], "rig": "B", "scale": -2},
                        {"name": "Any", "positive": ["G"]}, {"name": "Any", "negative": ["N"]}],
        "virtualKeys": [{"name": "Hit", "keys": ["Mouse0", "Return"]}]})",
                                          "table", table, error))
        << error;
    input->SetBindings(table);
    // Installing a table also activates its default rig.
    EXPECT_EQ(TouchControls::ActiveRig(), "A");
    Input::OnKey(KeyCode::G, true);
    Input::OnKey(KeyCode::Return, true);
    Step();
    // G is worth 1, times rig A's scale of 0.5.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Go"), 0.5f);
    EXPECT_TRUE(TouchControls::GetKeyDown("Hit"));
    TouchControls::SwitchRig("B");
    Input::OnKey(KeyCode::N, true);
    Step();
    // Under B, G and N cancel before the scale applies: (1 - 1) * -2 = 0.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Go"), 0);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Any"), 1) << "two bindings of 1 and -1: the first largest wins";
    Input::OnKey(KeyCode::G, false);
    Step();
    // N alone is -1, and the scale of -2 turns it into 2.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Go"), 2);
    // The first binding is now 0, so the -1 of the second is the larger in size.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Any"), -1);
}

}  // namespace
