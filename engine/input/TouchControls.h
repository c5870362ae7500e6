#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// The touch-controls layer: the virtual axes and keys the on-screen sticks and buttons produce,
// and that the desktop bindings produce from keyboard and mouse. Game code reads controls here
// by name. The names the engine's binding table uses:
//   axes "Horizontal", "Vertical" (move stick), "Mouse X", "Mouse Y" (look pad), "Steering" (-1..1),
//        "Throttle", "Brake", "Handbrake" (0..1), "Pitch", "Roll" (-1..1)
//   keys "Fire", "Jump", "Sprint", "Interact", "Reload", "SwitchWeapon", "StabilizeHelicopter", "Pause",
//        "Tab"
// Any other name works too: a control exists once something writes or reads it.
//
// A control rig is a named set of controls shown together (on foot, in a car...). Controls that
// a rig lists read zero/released unless that rig is active; controls no rig lists are always live.
//
// Writes (SetAxis, PressKey, ReleaseKey) take effect at the next input phase, so every component
// of a frame reads the same values and a press is seen as down for exactly one whole frame.
class TouchControls {
public:
    static float GetAxis(std::string_view name);
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);

    // For on-screen widgets. The value stays until changed; while a desktop binding of the same
    // axis gives a non-zero value, that value is read instead.
    static void SetAxis(std::string_view name, float value);
    static void PressKey(std::string_view name);
    static void ReleaseKey(std::string_view name);

    // Defining a rig again replaces its controls.
    static void DefineRig(const std::string& name, std::vector<std::string> axes,
                          std::vector<std::string> keys);
    // Immediate. "" activates no rig. Widget values of controls that stop being live are dropped
    // (a hidden stick lets go). False, and nothing changes, for an unknown rig.
    static bool SwitchRig(std::string_view name);
    static std::string ActiveRig();
    static std::vector<std::string> Rigs();
    // Whether the active rig shows this control (UI shows/hides widgets by it).
    static bool IsAxisLive(std::string_view name);
    static bool IsKeyLive(std::string_view name);

    // Raised with the new rig's name after a switch.
    static inline Event<const std::string&> RigSwitched;
};

// The state behind TouchControls; one per InputSystem.
class TouchControlLayer {
public:
    float GetAxis(std::string_view name) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;

    void QueueSetAxis(std::string_view name, float value);
    void QueuePressKey(std::string_view name);
    void QueueReleaseKey(std::string_view name);

    void DefineRig(const std::string& name, std::vector<std::string> axes, std::vector<std::string> keys);
    void ClearRigs();
    bool SwitchRig(std::string_view name);
    const std::string& ActiveRig() const { return activeRig_; }
    std::vector<std::string> Rigs() const;
    bool HasRig(std::string_view name) const { return rigs_.find(name) != rigs_.end(); }
    bool IsAxisLive(std::string_view name) const;
    bool IsKeyLive(std::string_view name) const;

    // One input phase: BeginFrame, ApplyQueued (the widgets' writes), SetBound (the bindings'
    // values), EndFrame. A key is down/up this frame when its held state (widget or binding) changed
    // since the last frame; a widget press and release within one frame reads as both.
    void BeginFrame();
    void ApplyQueued();
    // Replaces the bindings' contribution: axes missing from the map read their widget value.
    void SetBound(const std::map<std::string, float, std::less<>>& axes,
                  const std::map<std::string, bool, std::less<>>& keys);
    void EndFrame();
    // Lets go of every widget key and axis (focus lost).
    void ReleaseWidgets();

private:
    struct AxisState {
        float widget = 0, bound = 0;
    };
    struct KeyState {
        bool widget = false, bound = false;
        bool down = false, up = false;  // this frame
        bool wasHeld = false;           // at the end of the last frame
        bool tapped = false;            // a widget press this frame
        bool Held() const { return widget || bound; }
    };
    struct Op {
        enum Kind { SetAxis, Press, Release } kind;
        std::string name;
        float value = 0;
    };
    struct Rig {
        std::vector<std::string> axes, keys;
    };
    bool Live(bool axis, std::string_view name) const;
    void RebuildMembership();

    std::map<std::string, AxisState, std::less<>> axes_;
    std::map<std::string, KeyState, std::less<>> keys_;
    std::vector<Op> queue_;
    std::map<std::string, Rig, std::less<>> rigs_;
    // Controls some rig lists.
    std::set<std::string, std::less<>> axisRigs_, keyRigs_;
    std::string activeRig_;
};

}  // namespace engine
