#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputSystem;

// Scripted input (`--input FILE`): timed actions that drive the same API the platform shell
// drives, for headless runs and tests. The file is a JSON array of actions, or {"actions": [...]}:
//
//   [{"frame": 10, "key": "W", "down": true},
//    {"frame": 40, "key": "W", "down": false},
//    {"time": 1.5, "axis": "Mouse X", "value": 0.3},
//    {"frame": 60, "pointer": "down", "x": 100, "y": 200}]
//
// Each action has one time:
//   "frame": N   N >= 0; frame 0 is the first frame stepped after the script is attached
//   "time": S    seconds of unscaled time since frame 0; runs on the first frame that reaches S
// and one action:
//   "key": "W", "down": b              a raw key by KeyCode name (mouse buttons are "Mouse0"...)
//   "virtualKey": "Jump", "down": b    a touch-layer key (TouchControls::PressKey / ReleaseKey)
//   "axis": "Steering", "value": v     a touch-layer axis (TouchControls::SetAxis; stays until set)
//   "pointer": "down"|"move"|"up", "x": px, "y": px, "button": 0
//                                      the mouse: moves to (x, y) when given (required for
//                                      "move"), then presses/releases the button (default 0)
//   "touch": id, "phase": "began"|"moved"|"ended"|"canceled", "x": px, "y": px
//   "wheel": dy  or  "wheel": [dx, dy]
//   "mouseDelta": [dx, dy]             relative mouse motion (a locked cursor looking around)
//   "rig": "Car"                       TouchControls::SwitchRig ("" for none)
//   "focusLost": true                  Input::OnFocusLost
//   "text": "héllo"                    typed characters, as the window's text input reports
//                                      them (UTF-8); read by a focused input field
// Positions are screen pixels, origin bottom left. Actions due in the same frame run in file
// order, before that frame's input is evaluated. Unknown members and names are errors.
class ScriptedInput {
public:
    // On failure the script is left empty and error names the source, the line and the problem.
    bool LoadText(std::string_view text, std::string_view sourceName, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // Called by the InputSystem at the start of every input phase.
    void Feed(InputSystem& system);

    size_t ActionCount() const { return actions_.size(); }
    // Every action has run.
    bool Finished() const;
    // The script's frame number of the last Feed (-1 before the first).
    int64_t Frame() const { return frame_; }

    struct Action {
        enum class Kind { Key, VirtualKey, Axis, Pointer, Touch, Wheel, MouseDelta, Rig, FocusLost, Text };
        Kind kind = Kind::Key;
        int64_t frame = -1;  // -1 when timed
        double time = -1;
        std::string name;  // virtual key, axis, rig, typed text
        KeyCode key = KeyCode::None;
        bool down = false;
        float value = 0;
        enum class Pointer { Down, Move, Up } pointer = Pointer::Move;
        int index = 0;  // mouse button or finger id
        TouchPhase phase = TouchPhase::Began;
        bool hasPosition = false;
        float x = 0, y = 0, dx = 0, dy = 0;
    };
    const std::vector<Action>& Actions() const { return actions_; }

private:
    void Run(const Action& a, InputSystem& system) const;

    std::vector<Action> actions_;
    // Indices into actions_, each list sorted by its time (stable: file order within a tie).
    std::vector<size_t> byFrame_, byTime_;
    size_t nextFrame_ = 0, nextTime_ = 0;
    int64_t frame_ = -1;
    double elapsed_ = 0;
};

}  // namespace engine
