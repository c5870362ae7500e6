/*
 * Checks the input scripts that stand in for a player: their timing, the events they can produce,
 * the error text for malformed ones, and loading from files. A script is parsed first and attached
 * to the InputSystem afterwards, and its actions then pass into the same state that Input and
 * TouchControls report. Frames count from 0 at the moment of attaching. Parse tests use a bare
 * ScriptedInput, while the others step a world and read the result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "InputTestUtil.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"

using namespace engine;
using engine::testing::InputFixture;

namespace {

class ScriptedInputTest : public InputFixture {};

TEST_F(ScriptedInputTest, TimedActionsRunOnTheFrameThatReachesThem) {
    // At 0.02 s a frame, 0.1 s is reached on frame 5 although five float deltas sum a hair short.
    Script(R"({"actions": [{"time": 0.1, "key": "R", "down": true},
                           {"time": 0, "key": "Q", "down": true},
                           {"frame": 5, "key": "E", "down": true},
                           {"time": 0.1, "key": "E", "down": false}]})");
    // Capital letters mark presses and the small e a release, appended in a fixed order, so one
    // string describes a whole frame.
    std::vector<std::string> tape = Tape(7, [] {
        std::string s;
        if (Input::GetKeyDown(KeyCode::Q)) s += "Q";
        if (Input::GetKeyDown(KeyCode::R)) s += "R";
        if (Input::GetKeyDown(KeyCode::E)) s += "E";
        if (Input::GetKeyUp(KeyCode::E)) s += "e";
        return s;
    });
    // Same frame: file order, so E goes down and then up.
    EXPECT_EQ(tape, (std::vector<std::string>{"Q", "", "", "", "", "REe", ""}));
    EXPECT_TRUE(input->Script()->Finished());
    // Seven steps have run and frames count from 0, so the last one is frame 6.
    EXPECT_EQ(input->Script()->Frame(), 6);
}

TEST_F(ScriptedInputTest, PointerTouchWheelAndRig) {
    // One action or two per frame, so that each Step below can be matched to its lines here. The
    // pointer goes down without naming a button, which means button 0.
    Script(R"([{"frame": 0, "pointer": "down", "x": 100, "y": 200},
               {"frame": 1, "pointer": "move", "x": 120, "y": 190},
               {"frame": 2, "pointer": "up", "button": 0},
               {"frame": 2, "wheel": [1, -2]},
               {"frame": 3, "touch": 4, "phase": "began", "x": 5, "y": 6},
               {"frame": 3, "mouseDelta": [3, 4]},
               {"frame": 4, "touch": 4, "phase": "moved", "x": 9, "y": 6},
               {"frame": 4, "rig": "Car"},
               {"frame": 5, "focusLost": true},
               {"frame": 5, "text": "h\u00e9"}])");
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 200));
    Step();
    // The pointer's move becomes a delta: 120 - 100 = 20 and 190 - 200 = -10.
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(20, -10));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MouseScrollDelta(), glm::vec2(1, -2));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    // mouseDelta reports motion without moving the pointer, so the position stays where frame 1
    // left it.
    EXPECT_EQ(Input::MouseDelta(), glm::vec2(3, 4));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(120, 190));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Touch x went from 5 to 9, hence a delta of 4.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(4, 0));
    EXPECT_EQ(TouchControls::ActiveRig(), "Car");
    EXPECT_EQ(Input::InputString(), "");
    Step();
    // The script does not end touch 4, so it is the loss of focus that cancels it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The script holds a JSON escape, and the reader hands it on as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9") << "typed text, for one frame";
    Step();
    EXPECT_EQ(Input::InputString(), "");
}

TEST(ScriptedInputParseTest, MalformedScriptsNameFileLineAndProblem) {
    struct Case {
        const char* text;
        // Fragments that must all occur in the message, so the wording around them can change
        // without breaking the test.
        std::vector<const char*> expect;
    };
    const Case cases[] = {
        {"[{\"frame\": 1, \"key\": \"W\", \"down\": true},\n {\"frame\": 2 \"key\": \"W\"}]",
         {"line 2", "parse"}},
        {"{\"frame\": 1}", {"unknown member 'frame'"}},
        {"42", {"expected a JSON array"}},
        {"[\n {\"frame\": 1, \"key\": \"W\", \"down\": true},\n\n {\"frame\": 2, \"key\": \"Wq\", \"down\": "
         "true}]",
         {"line 4", "action 1", "unknown key 'Wq'"}},
        {"[{\"frame\": 1, \"time\": 2, \"key\": \"W\", \"down\": true}]",
         {"line 1", "action 0", "both 'frame' and 'time'"}},
        {"[{\"key\": \"W\", \"down\": true}]", {"no 'frame' or 'time'"}},
        {"[{\"frame\": -1, \"key\": \"W\", \"down\": true}]", {"'frame' must be a whole number"}},
        {"[{\"frame\": 1.5, \"key\": \"W\", \"down\": true}]", {"'frame' must be a whole number"}},
        {"[{\"time\": -0.5, \"key\": \"W\", \"down\": true}]", {"'time' must be"}},
        {"[{\"frame\": 1, \"key\": \"W\"}]", {"\"down\": true or false"}},
        {"[{\"frame\": 1, \"key\": \"W\", \"down\": 1}]", {"\"down\": true or false"}},
        {"[{\"frame\": 1, \"key\": \"W\", \"axis\": \"X\", \"down\": true}]", {"both 'key' and 'axis'"}},
        {"[{\"frame\": 1, \"down\": true}]", {"no action"}},
        {"[{\"frame\": 1, \"key\": \"W\", \"down\": true, \"speed\": 3}]", {"unknown member 'speed'"}},
        {"[{\"frame\": 1, \"axis\": \"Steering\"}]", {"needs 'value'"}},
        {"[{\"frame\": 1, \"pointer\": \"drag\", \"x\": 1, \"y\": 1}]", {"'pointer' must be"}},
        {"[{\"frame\": 1, \"pointer\": \"move\"}]", {"needs 'x' and 'y'"}},
        {"[{\"frame\": 1, \"pointer\": \"down\", \"x\": 1}]", {"both 'x' and 'y'"}},
        {"[{\"frame\": 1, \"pointer\": \"down\", \"button\": 9}]", {"'button' must be 0..6"}},
        {"[{\"frame\": 1, \"touch\": 0, \"phase\": \"stationary\", \"x\": 1, \"y\": 1}]",
         {"'phase' must be"}},
        {"[{\"frame\": 1, \"wheel\": [1]}]", {"[dx, dy]"}},
        {"[{\"frame\": 1, \"focusLost\": false}]", {"must be true"}},
        {"[{\"frame\": 1, \"text\": \"\"}]", {"'text' must not be empty"}},
        {"[3]", {"action 0", "expected an object"}},
    };
    for (const Case& c : cases) {
        ScriptedInput s;
        std::string error;
        EXPECT_FALSE(s.LoadText(c.text, "tapes/bad.json", error)) << c.text;
        // rfind with position 0 can match only at the start, so this demands the file name as a
        // prefix.
        EXPECT_EQ(error.rfind("tapes/bad.json: ", 0), 0u) << error;
        for (const char* part : c.expect) EXPECT_NE(error.find(part), std::string::npos) << error;
        // A failed load keeps nothing, even where an earlier action in the same text was valid.
        EXPECT_EQ(s.ActionCount(), 0u);
    }
}

TEST(ScriptedInputParseTest, LinesSurviveStringsWithBrackets) {
    ScriptedInput s;
    std::string error;
    // The first action is valid, but its string holds brackets and an escaped quote. A line finder
    // that counted those as structure would lose its place and misreport the second action, whose
    // rig is a number.
    EXPECT_FALSE(
        s.LoadText("[{\"frame\": 1, \"virtualKey\": \"{[\\\"\", \"down\": true},\n"
                   "{\"frame\": 1, \"rig\": 5}]",
                   "x.json", error));
    EXPECT_NE(error.find("line 2, action 1"), std::string::npos) << error;
}

TEST_F(ScriptedInputTest, BadFileLogsAndRunsWithoutScript) {
    const auto dir = std::filesystem::temp_directory_path() / "gridtown_input_test";
    std::filesystem::create_directories(dir);
    const std::string bad = (dir / "bad.json").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // script is read.
    std::ofstream(bad) << "[{\"frame\": 1, \"key\": \"Nope\", \"down\": true}]";
    EXPECT_FALSE(input->RunScriptFile(bad));
    // A failed load leaves no script attached.
    EXPECT_EQ(input->Script(), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(bad + ": line 1, action 0: unknown key 'Nope'"), std::string::npos) << logged[0];

    EXPECT_FALSE(input->RunScriptFile((dir / "missing.json").string()));
    // The log is not cleared between the two failures, so the count grows to 2 and the new line is
    // at index 1.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[1].find("missing.json: cannot open"), std::string::npos) << logged[1];
    // Frames must still run with no script. They also move the world past its first frame, which
    // gives the check on frame 0 below its meaning.
    Step(3);

    const std::string good = (dir / "good.json").string();
    std::ofstream(good) << "[{\"frame\": 0, \"key\": \"W\", \"down\": true}]";
    EXPECT_TRUE(input->RunScriptFile(good));
    Step();
    // Three frames have passed by now, so a script timed by the world's own frame count would have
    // missed its frame 0.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W)) << "frame 0 is the first frame after attaching";
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptedInputTest, SampleScriptInContentLoads) {
    const char* root = std::getenv("GRIDTOWN_CONTENT_DIR");
    // The sample is part of the game's content, which a plain test run may not have, so its
    // absence skips the test and does not fail it.
    if (!root) GTEST_SKIP() << "GRIDTOWN_CONTENT_DIR is not set";
    ScriptedInput s;
    std::string error;
    ASSERT_TRUE(s.LoadFile(std::string(root) + "/input/SampleDrive.json", error)) << error;
    // A loose lower bound: the sample can be edited freely as long as it keeps more than five
    // actions.
    EXPECT_GT(s.ActionCount(), 5u);
}

}  // namespace
