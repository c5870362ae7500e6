/*
 * Static calls from game code and the platform shell are forwarded to whichever InputSystem is
 * current at the time of the call; the facade keeps no input state of its own. Reads return what
 * the last OnInput worked out, while the On... calls merely queue an event, so a read straight
 * after one still shows the old state. The axis reset and the cursor and text input flags skip the
 * queue and act at once. With no system, reads give zero, false or empty, and writes are dropped.
 */
#include "engine/input/Input.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

InputSystem* Sys() {
    return InputSystem::Current();
}

// A misspelt name in game code would otherwise log every frame.
void WarnOnce(std::string_view what, std::string_view name) {
    // The set lives as long as the process, so a name stays silenced even after the InputSystem is
    // replaced.
    static std::set<std::string, std::less<>> warned;
    // The kind is part of the key: the same misspelling used as a key and as an axis is reported
    // once for each.
    std::string key = std::string(what) + ":" + std::string(name);
    if (!warned.insert(key).second) return;
    GT_LOG_WARNING("Input: unknown " << what << " '" << name << "'");
}

// On failure code is left unset. Callers therefore test the result before they touch their
// uninitialised KeyCode, which the && in the by-name reads ensures.
bool NamedKey(std::string_view name, KeyCode& code) {
    if (KeyCodeFromName(name, code)) return true;
    WarnOnce("key", name);
    return false;
}

void Push(InputEvent e) {
    if (InputSystem* s = Sys()) s->Queue(e);
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return Sys() && Sys()->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Sys() && Sys()->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Sys() && Sys()->KeyUp(key);
}

bool Input::GetKey(std::string_view name) {
    KeyCode k;
    return NamedKey(name, k) && GetKey(k);
}
bool Input::GetKeyDown(std::string_view name) {
    KeyCode k;
    return NamedKey(name, k) && GetKeyDown(k);
}
bool Input::GetKeyUp(std::string_view name) {
    KeyCode k;
    return NamedKey(name, k) && GetKeyUp(k);
}

bool Input::AnyKey() {
    return Sys() && Sys()->AnyKey();
}
bool Input::AnyKeyDown() {
    return Sys() && Sys()->AnyKeyDown();
}

bool Input::GetMouseButton(int button) {
    // Buttons share the key state, so this and GetKey on the matching mouse key cannot disagree.
    return GetKey(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return GetKeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return GetKeyUp(MouseButtonKey(button));
}

glm::vec2 Input::MousePosition() {
    return Sys() ? Sys()->MousePosition() : glm::vec2(0.0f);
}
glm::vec2 Input::MouseDelta() {
    return Sys() ? Sys()->MouseDelta() : glm::vec2(0.0f);
}
glm::vec2 Input::MouseScrollDelta() {
    return Sys() ? Sys()->ScrollDelta() : glm::vec2(0.0f);
}

int Input::TouchCount() {
    return Sys() ? static_cast<int>(Sys()->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    // Rejecting negatives first keeps the cast below from turning -1 into a huge index. With two
    // touches, indices 0 and 1 pass and 2 gives the default Touch.
    if (!Sys() || index < 0 || index >= TouchCount()) return Touch{};
    return Sys()->Touches()[static_cast<size_t>(index)];
}

float Input::GetAxis(std::string_view name) {
    float value = 0, raw = 0;
    // Without a system the lookup is skipped, so a valid name is not reported as unknown during
    // startup or shutdown.
    if (Sys() && !Sys()->FindAxis(name, value, raw)) WarnOnce("axis", name);
    return value;
}

float Input::GetAxisRaw(std::string_view name) {
    float value = 0, raw = 0;
    if (Sys() && !Sys()->FindAxis(name, value, raw)) WarnOnce("axis", name);
    return raw;
}

bool Input::HasAxis(std::string_view name) {
    float value = 0, raw = 0;
    // Shares the lookup of GetAxis but does not warn, which makes it the way to probe for a name
    // that may be absent.
    return Sys() && Sys()->FindAxis(name, value, raw);
}

bool Input::GetButton(std::string_view name) {
    bool held = false, down = false, up = false;
    // FindButton sets all three flags in one pass; each of the three button reads returns a
    // different one.
    if (Sys() && !Sys()->FindButton(name, held, down, up)) WarnOnce("button", name);
    return held;
}
bool Input::GetButtonDown(std::string_view name) {
    bool held = false, down = false, up = false;
    if (Sys() && !Sys()->FindButton(name, held, down, up)) WarnOnce("button", name);
    return down;
}
bool Input::GetButtonUp(std::string_view name) {
    bool held = false, down = false, up = false;
    if (Sys() && !Sys()->FindButton(name, held, down, up)) WarnOnce("button", name);
    return up;
}

void Input::ResetInputAxes() {
    // Takes effect immediately, but a key still held makes its axis build up again from zero at
    // the next OnInput.
    if (Sys()) Sys()->ResetAxes();
}

void Input::SetCursorLocked(bool locked) {
    if (Sys()) Sys()->SetCursorLocked(locked);
}
bool Input::CursorLocked() {
    return Sys() && Sys()->CursorLocked();
}

void Input::OnKey(KeyCode key, bool down) { Push(InputEvent::KeyEvent(key, down)); }
// No delta is known here; it is worked out when the event is applied, against the position left by
// the events before it.
void Input::OnMouseMove(float x, float y) { Push(InputEvent::MouseMoveTo(x, y)); }
void Input::OnMouseMove(float x, float y, float dx, float dy) { Push(InputEvent::MouseMoveBy(x, y, dx, dy)); }
void Input::OnMouseMotion(float dx, float dy) { Push(InputEvent::Motion(dx, dy)); }
void Input::OnMouseButton(int button, bool down) { Push(InputEvent::Button(button, down)); }
void Input::OnWheel(float dx, float dy) { Push(InputEvent::WheelBy(dx, dy)); }
void Input::OnTouch(int fingerId, TouchPhase phase, float x, float y) {
    Push(InputEvent::TouchAt(fingerId, phase, x, y));
}
// Being queued, it releases keys pressed earlier in the batch, while a press queued after it still
// counts.
void Input::OnFocusLost() { Push(InputEvent::LostFocus()); }
void Input::OnTextInput(const std::string& text) { Push(InputEvent::Typed(text)); }

const std::string& Input::InputString() {
    // The function returns a reference, so the fallback must outlive the call; a temporary would
    // dangle.
    static const std::string kNone;
    return Sys() ? Sys()->InputString() : kNone;
}
void Input::SetTextInputActive(bool on) {
    if (Sys()) Sys()->SetTextInputWanted(on);
}
bool Input::TextInputActive() {
    return Sys() && Sys()->TextInputWanted();
}

}  // namespace engine
