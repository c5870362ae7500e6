#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/DesktopBindings.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"

namespace engine {

class ScriptedInput;

// Raw input events, as the platform shell and scripted input queue them.
struct InputEvent {
    enum class Kind { Key, MouseMove, MouseMotion, MouseButton, Wheel, Touch, FocusLost, Text };
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;
    int index = 0;  // mouse button or finger id
    bool down = false;
    bool hasDelta = false;  // MouseMove: dx, dy given rather than taken from the last position
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0, dx = 0, dy = 0;
    std::string text;  // Text: typed characters, UTF-8

    // One maker per kind, so the window, the facade and scripted input build events alike.
    static InputEvent KeyEvent(KeyCode k, bool isDown) {
        InputEvent e;
        e.kind = Kind::Key;
        e.key = k;
        e.down = isDown;
        return e;
    }
    static InputEvent MouseMoveTo(float px, float py) { return Positioned(Kind::MouseMove, px, py); }
    static InputEvent MouseMoveBy(float px, float py, float mx, float my) {
        InputEvent e = Positioned(Kind::MouseMove, px, py);
        e.hasDelta = true;
        e.dx = mx;
        e.dy = my;
        return e;
    }
    static InputEvent Motion(float mx, float my) { return Delta(Kind::MouseMotion, mx, my); }
    static InputEvent WheelBy(float mx, float my) { return Delta(Kind::Wheel, mx, my); }
    static InputEvent Button(int button, bool isDown) {
        InputEvent e;
        e.kind = Kind::MouseButton;
        e.index = button;
        e.down = isDown;
        return e;
    }
    static InputEvent TouchAt(int fingerId, TouchPhase p, float px, float py) {
        InputEvent e = Positioned(Kind::Touch, px, py);
        e.index = fingerId;
        e.phase = p;
        return e;
    }
    static InputEvent Typed(std::string chars) {
        InputEvent e;
        e.kind = Kind::Text;
        e.text = std::move(chars);
        return e;
    }
    static InputEvent LostFocus() {
        InputEvent e;
        e.kind = Kind::FocusLost;
        return e;
    }

private:
    static InputEvent Positioned(Kind k, float px, float py) {
        InputEvent e;
        e.kind = k;
        e.x = px;
        e.y = py;
        return e;
    }
    static InputEvent Delta(Kind k, float mx, float my) {
        InputEvent e;
        e.kind = k;
        e.dx = mx;
        e.dy = my;
        return e;
    }
};

// The input of the World: raw keys, mouse and touches, the built-in axes, the touch-controls layer
// and its desktop bindings, and scripted input. Its OnInput runs once per frame before Update:
// scripted actions due this frame are queued, then the queued events become this frame's state,
// the axes are smoothed, the widgets' writes applied and the bindings evaluated.
// The Input and TouchControls facades talk to the most recently created InputSystem.
class InputSystem : public WorldSystem {
public:
    // Starts with the built-in binding table.
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Current();

    void OnInput() override;

    void Queue(const InputEvent& e) { events_.push_back(e); }

    // Replaces the axes, rigs and bindings; activates the table's default rig.
    void SetBindings(DesktopBindings table);
    const DesktopBindings& Bindings() const { return bindings_; }

    // Scripted input fed from the next frame on (its frame 0); null stops it.
    void SetScript(std::unique_ptr<ScriptedInput> script);
    ScriptedInput* Script() const { return script_.get(); }
    // Loads a --input file and runs it; on failure logs the file and position and runs without.
    bool RunScriptFile(const std::string& path);

    TouchControlLayer& Controls() { return controls_; }
    const TouchControlLayer& Controls() const { return controls_; }

    // Reads behind the Input facade.
    bool Key(KeyCode k) const { return keys_[Index(k)].held; }
    bool KeyDown(KeyCode k) const { return keys_[Index(k)].down; }
    bool KeyUp(KeyCode k) const { return keys_[Index(k)].up; }
    bool AnyKey() const;
    bool AnyKeyDown() const;
    glm::vec2 MousePosition() const { return mousePosition_; }
    glm::vec2 MouseDelta() const { return mouseDelta_; }
    glm::vec2 ScrollDelta() const { return scroll_; }
    const std::string& InputString() const { return inputString_; }
    bool TextInputWanted() const { return textInput_; }
    void SetTextInputWanted(bool on) { textInput_ = on; }
    const std::vector<Touch>& Touches() const { return touches_; }
    // False when no axis has this name.
    bool FindAxis(std::string_view name, float& value, float& raw) const;
    bool FindButton(std::string_view name, bool& held, bool& down, bool& up) const;
    void ResetAxes();
    bool CursorLocked() const { return cursorLocked_; }
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    // Mouse motion drives the look axes this frame.
    bool Looking() const;

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    struct TouchState {
        Touch touch;
        glm::vec2 lastPosition{0.0f};
        bool pendingEnd = false;
        TouchPhase endPhase = TouchPhase::Ended;
    };
    struct AxisState {
        float value = 0, raw = 0;
    };
    static size_t Index(KeyCode k) {
        const auto i = static_cast<size_t>(k);
        return i < static_cast<size_t>(kKeyCodeCount) ? i : 0;
    }
    void SetKey(KeyCode k, bool down);
    void ApplyEvent(const InputEvent& e);
    void ApplyTouch(const InputEvent& e);
    void BeginTouches();
    void UpdateAxes(float dt);
    void EvaluateBindings();
    bool AnyHeld(const std::vector<KeyCode>& keys) const;
    bool AnyDown(const std::vector<KeyCode>& keys) const;
    bool AnyUp(const std::vector<KeyCode>& keys) const;

    std::vector<InputEvent> events_;
    KeyState keys_[kKeyCodeCount];
    glm::vec2 mousePosition_{0.0f}, mouseDelta_{0.0f}, scroll_{0.0f};
    std::vector<TouchState> touchStates_;
    std::vector<Touch> touches_;
    DesktopBindings bindings_;
    std::vector<AxisState> axes_;  // parallel to bindings_.inputAxes
    TouchControlLayer controls_;
    std::unique_ptr<ScriptedInput> script_;
    bool cursorLocked_ = false;
    std::string inputString_;
    bool textInput_ = false;
};

// Adds an InputSystem to the world with the table from content (or the built-in one).
InputSystem* InstallInput(World& world);

}  // namespace engine
