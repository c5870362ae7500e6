#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/input/KeyCode.h"

namespace engine {

// The desktop binding table (content/input/DesktopBindings.json; engine/input/BINDINGS.md lists
// the shipped one). Format:
//   {
//     "lookMode": "RightButton" | "Always",
//     "defaultRig": "OnFoot",
//     "inputAxes": [    // Input::GetAxis / GetButton
//       {"name": "Horizontal", "positive": ["D", "RightArrow"], "negative": ["A", "LeftArrow"],
//        "sensitivity": 3, "gravity": 3, "snap": true},
//       {"name": "Mouse X", "mouse": "X", "sensitivity": 0.1},     // "X", "Y" or "Wheel"
//       {"name": "Jump", "positive": ["Space"]}
//     ],
//     "rigs": [{"name": "Car", "axes": ["Steering", ...], "keys": ["Interact", ...]}],
//     "virtualAxes": [  // TouchControls axes
//       {"name": "Throttle", "positive": ["W", "UpArrow"]},
//       {"name": "Steering", "inputAxis": "Horizontal"},
//       {"name": "Mouse X", "inputAxis": "Mouse X", "look": true, "scale": 1, "rig": "OnFoot"}
//     ],
//     "virtualKeys": [{"name": "Fire", "keys": ["Mouse0"]}, {"name": "Jump", "inputButton": "Jump"}]
//   }
// Key axes: sensitivity and gravity are units per second toward the pressed direction and back to
// zero (0 = instant); snap jumps to zero when the opposite key is pressed. Mouse axes: the value is
// the frame's motion in pixels (wheel steps) times sensitivity. A virtual axis adds its keys
// (positive minus negative) and its input axis, times scale; "look" ones move only while looking
// (lookMode "RightButton": right button held or cursor locked; "Always"); "rig" ones only while
// that rig is active. Several entries of one name: the largest magnitude wins (keys: any held).
struct InputAxisDef {
    enum class Source { Keys, MouseX, MouseY, Wheel };
    std::string name;
    Source source = Source::Keys;
    std::vector<KeyCode> positive, negative;
    float sensitivity = 0, gravity = 0;
    bool snap = false;
    bool invert = false;
    bool operator==(const InputAxisDef&) const = default;
};

struct RigDef {
    std::string name;
    std::vector<std::string> axes, keys;
    bool operator==(const RigDef&) const = default;
};

struct VirtualAxisBinding {
    std::string name;
    std::vector<KeyCode> positive, negative;
    std::string inputAxis;
    float scale = 1;
    bool look = false;
    std::string rig;
    bool operator==(const VirtualAxisBinding&) const = default;
};

struct VirtualKeyBinding {
    std::string name;
    std::vector<KeyCode> keys;
    std::string inputButton;
    std::string rig;
    bool operator==(const VirtualKeyBinding&) const = default;
};

enum class LookMode { RightButton, Always };

struct DesktopBindings {
    LookMode lookMode = LookMode::RightButton;
    std::string defaultRig;
    std::vector<InputAxisDef> inputAxes;
    std::vector<RigDef> rigs;
    std::vector<VirtualAxisBinding> virtualAxes;
    std::vector<VirtualKeyBinding> virtualKeys;

    // The table in a parsed file. On failure returns false with the JSON path and the reason.
    static bool FromValue(const Value& v, DesktopBindings& out, std::string& error);
    // Parses text; errors start with sourceName.
    static bool FromText(std::string_view text, std::string_view sourceName, DesktopBindings& out,
                         std::string& error);
    // The table compiled in, used when the content file is missing or broken.
    static const DesktopBindings& BuiltIn();
    // content/input/DesktopBindings.json through the ContentDatabase; a missing file logs and gives
    // the built-in table, a broken one logs the error and gives the built-in table too.
    static DesktopBindings LoadFromContent();

    static constexpr std::string_view kContentAddress = "input/DesktopBindings.json";

    bool operator==(const DesktopBindings&) const = default;
};

}  // namespace engine
