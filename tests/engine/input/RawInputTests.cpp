/*
 * Feeds raw key, mouse, touch and focus events into Input and checks what a game would read on the
 * frames that follow. Events come from direct On... calls or from a script, wait until the next
 * Step, and are then turned into held, down and up states, axes and touch phases. A read before
 * that Step still sees the old frame, so the order of event, Step and check matters throughout.
 * The last test runs without a world, to pin down what the static calls do then.
 */
#include <gtest/gtest.h>

#include "InputTestUtil.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"

using namespace engine;
using engine::testing::InputFixture;

namespace {

class RawInputTest : public InputFixture {
protected:
    // Reads the three states separately, so a contradictory mix such as down without held shows up
    // in the string.
    std::string KeyFlags(KeyCode k) {
        return Flags(Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k));
    }
};

TEST_F(RawInputTest, KeyHeldDownAndUpFrameByFrame) {
    // Frames count from 0, so the first Step runs frame 0 and w[1] holds the result of frame 1.
    Script(R"([{"frame": 1, "key": "W", "down": true},
               {"frame": 2, "key": "W", "down": true},
               {"frame": 4, "key": "W", "down": false},
               {"frame": 6, "key": "Space", "down": true},
               {"frame": 6, "key": "Space", "down": false}])");
    std::vector<std::string> w, space;
    for (int i = 0; i < 8; ++i) {
        Step();
        w.push_back(KeyFlags(KeyCode::W));
        space.push_back(KeyFlags(KeyCode::Space));
    }
    // A repeated down (key repeat) is no new press; a tap within one frame is down and up at once.
    EXPECT_EQ(w, (std::vector<std::string>{"-", "HD", "H", "H", "U", "-", "-", "-"}));
    // The tap reads DU without H: the key is already up when the frame's state settles, yet both
    // edges are reported.
    EXPECT_EQ(space, (std::vector<std::string>{"-", "-", "-", "-", "-", "-", "DU", "-"}));
}

TEST_F(RawInputTest, EventsBetweenFramesApplyAtTheNextInputPhase) {
    Input::OnKey(KeyCode::E, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::E)) << "nothing changes mid-frame";
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::AnyKeyDown());
    Input::OnKey(KeyCode::E, false);
    // KeyCode::None must be dropped. If it were stored as a key, AnyKey below would be true.
    Input::OnKey(KeyCode::None, true);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::AnyKey());
}

TEST_F(RawInputTest, MouseButtonsArePositionedKeys) {
    Input::OnMouseMove(100, 50);
    Step();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 50));
    Input::OnMouseMove(110, 40);
    Input::OnMouseMove(130, 45);
    Input::OnMouseButton(1, true);
    Input::OnMouseButton(9, true);  // out of range: ignored
    Input::OnWheel(0, 2);
    Step();
    // Both moves add up against the last frame's position: 130 - 100 = 30 and 45 - 50 = -5.
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(30, -5));
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0, 2));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    // The mouse axes scale raw motion by 0.1: 30 gives 3, -5 gives -0.5, and the wheel's 2 gives
    // 0.2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    // A locked cursor reports motion while its position stays.
    Input::OnMouseMove(130, 45, 7, 2);
    // Motion without a position adds to the explicit delta of the move before it: 7 + 1 = 8 and 2
    // + 1 = 3.
    Input::OnMouseMotion(1, 1);
    Step();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(130, 45));
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(8, 3));
    // Wheel motion lasts one frame, while the button pressed earlier stays held.
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(0, 0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(RawInputTest, KeyAxisSmoothsSnapsAndFalls) {
    // Sensitivity and gravity 3 per second at 0.02 s a frame: 0.06 a frame.
    Input::OnKey(KeyCode::D, true);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.06f, 1e-5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // Five frames in all: 5 * 0.06 = 0.30.
    Step(4);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.30f, 1e-5);
    Input::OnKey(KeyCode::D, false);
    Input::OnKey(KeyCode::LeftArrow, true);
    Step();
    // Without the snap the axis would only have come down from 0.30 to 0.24.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-5) << "snap: reversing starts from zero";
    Input::OnKey(KeyCode::LeftArrow, false);
    Step();
    // With no key held, gravity moves the value back by 0.06 a frame and it stops at zero.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    Input::OnKey(KeyCode::D, true);
    Input::OnKey(KeyCode::A, true);
    Step(3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0) << "both directions cancel";
    Input::OnKey(KeyCode::A, false);
    // D is still held, so the axis climbs again and the reset has a non-zero value to clear,
    // without needing a Step.
    Step(10);
    Input::ResetInputAxes();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(RawInputTest, ButtonsAndUnknownNames) {
    Input::OnKey(KeyCode::H, true);
    Step();
    EXPECT_TRUE(Input::GetButton("StabilizeHelicopter"));
    EXPECT_TRUE(Input::GetButtonDown("StabilizeHelicopter"));
    Input::OnKey(KeyCode::H, false);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("StabilizeHelicopter"));
    EXPECT_FALSE(Input::GetButton("StabilizeHelicopter"));

    EXPECT_FALSE(Input::HasAxis("RawTestAxis"));
    EXPECT_FLOAT_EQ(Input::GetAxis("RawTestAxis"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("RawTestAxis"), 0);
    EXPECT_FALSE(Input::GetKey("RawTestKey"));
    // Three reads give two lines: RawTestAxis was read twice but logged once, and RawTestKey adds
    // the other. HasAxis is a query and logs nothing.
    EXPECT_EQ(logged.size(), 2u) << "each unknown name is reported once";
}

TEST_F(RawInputTest, TouchLifecycleAndPinch) {
    // Indexes the letters by the enum's value, so they must follow the order of TouchPhase;
    // reordering the enum breaks the expected strings.
    auto phases = [] {
        std::string s;
        for (int i = 0; i < Input::TouchCount(); ++i)
            s += "BMSEC"[static_cast<int>(Input::GetTouch(i).phase)];
        return s;
    };
    Input::OnTouch(3, TouchPhase::Began, 100, 100);
    Input::OnTouch(7, TouchPhase::Began, 200, 100);
    Input::OnTouch(7, TouchPhase::Moved, 210, 100);  // still Began in its first frame
    Step();
    EXPECT_EQ(phases(), "BB");
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // A finger with no event in a frame turns Stationary.
    Step();
    EXPECT_EQ(phases(), "SS");
    // Pinch out: both move apart.
    Input::OnTouch(3, TouchPhase::Moved, 90, 100);
    Input::OnTouch(7, TouchPhase::Moved, 230, 100);
    Step();
    EXPECT_EQ(phases(), "MM");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(-10, 0));
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(20, 0));
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    // Subtracting the deltas recovers last frame's positions: 100 and 210 are 110 apart, against
    // 90 and 230, 140 apart, now.
    const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    EXPECT_GT(glm::length(a.position - b.position), before);

    Input::OnTouch(3, TouchPhase::Ended, 90, 100);
    Input::OnTouch(9, TouchPhase::Moved, 0, 0);  // never began: ignored
    Step();
    // An ended touch stays listed for one frame so that its end can be seen.
    EXPECT_EQ(phases(), "ES");
    Step();
    EXPECT_EQ(phases(), "S");
    // Once finger 3 is gone, finger 7 moves to index 0. Code that follows a finger must therefore
    // use fingerId and not the index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    // An index outside the list yields a touch with fingerId -1 and no failure.
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
}

TEST_F(RawInputTest, TouchShorterThanAFrameIsSeenBeganThenEnded) {
    Input::OnTouch(1, TouchPhase::Began, 10, 10);
    Input::OnTouch(1, TouchPhase::Ended, 12, 10);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The end arrived together with the start but is held back a frame, so a reader that checks
    // once a frame sees both phases.
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(12, 10));
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(RawInputTest, FocusLossReleasesEverything) {
    Input::OnKey(KeyCode::W, true);
    Input::OnMouseButton(0, true);
    Input::OnTouch(2, TouchPhase::Began, 5, 5);
    TouchControls::PressKey("Jump");
    TouchControls::SetAxis("Horizontal", -1);
    Step();
    ASSERT_TRUE(TouchControls::GetKey("Jump"));
    ASSERT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), -1);
    // Queued like other events: the releases show up after the next Step.
    Input::OnFocusLost();
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::AnyKey());
    ASSERT_EQ(Input::TouchCount(), 1);
    // Canceled, not Ended, lets a game tell an interrupted touch from a lifted finger.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(TouchControls::GetKeyUp("Jump"));
    EXPECT_FALSE(TouchControls::GetKey("Jump"));
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 0);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// A plain TEST has no fixture and so no InputSystem behind the static calls.
TEST(InputWithoutSystemTest, ReadsZeroAndIgnoresWrites) {
    Input::OnKey(KeyCode::W, true);
    TouchControls::PressKey("Fire");
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(TouchControls::GetKey("Fire"));
    EXPECT_FALSE(TouchControls::SwitchRig("Car"));
    EXPECT_EQ(TouchControls::ActiveRig(), "");
}

}  // namespace
