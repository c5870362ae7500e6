#pragma once
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
};

// Raw input, read Unity-style. Every read describes the current frame: the InputSystem turns the
// events queued since the previous frame into this state once per frame, before Update, so all
// components of a frame see the same values. Without an InputSystem every read is zero/false.
//
// Screen positions are pixels with the origin at the bottom left and y up (the platform shell
// flips SDL's top-left coordinates; see SdlKeyMap.h).
class Input {
public:
    // Keys (mouse buttons are the keys Mouse0..Mouse6). Down/Up are true for exactly the one frame
    // in which the key went down/up; a tap shorter than a frame reads as both down and up in the
    // same frame, with GetKey false.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name (KeyCodeFromName); an unknown name logs once and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool AnyKey();
    static bool AnyKeyDown();

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 MousePosition();
    // Pixels moved this frame (y up), including relative motion of a locked cursor.
    static glm::vec2 MouseDelta();
    // Wheel steps this frame: y up/away from the user is positive, x to the right.
    static glm::vec2 MouseScrollDelta();

    // Touches of this frame in the order they began. A touch that ended reads Ended/Canceled for
    // one frame and is gone the next; one that began and ended within a frame reads Began, then
    // Ended the frame after, so its start is never missed.
    static int TouchCount();
    // A default Touch (fingerId -1, Canceled) out of range.
    static Touch GetTouch(int index);

    // The built-in axes and buttons of the desktop binding table ("Horizontal", "Vertical",
    // "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Pitch", "Roll", "Jump", "StabilizeHelicopter"...).
    // GetAxis is smoothed by the axis's sensitivity/gravity; GetAxisRaw is -1, 0 or 1 for key
    // axes. An unknown name logs once and reads 0/false.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool HasAxis(std::string_view name);
    // True while any key of the axis is held / in the frame one went down / up.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Zeroes the smoothed axes (after a pause, a scene change).
    static void ResetInputAxes();

    // Characters typed this frame (UTF-8), as the window's text input reports them: whatever the
    // keyboard layout, with dead keys and input methods composed. Only while text input is on.
    static const std::string& InputString();
    // Text input is on while an input field is focused; the platform shell follows this flag
    // (SDL_StartTextInput / SDL_StopTextInput).
    static void SetTextInputActive(bool on);
    static bool TextInputActive();

    // A locked cursor is hidden and reports relative motion; the platform shell applies it
    // (SDL_SetRelativeMouseMode) every frame. While locked, mouse motion always drives the look
    // axes of the touch layer.
    static void SetCursorLocked(bool locked);
    static bool CursorLocked();

    // Events, called by the platform shell (and by scripted input). Queued and applied at the
    // next input phase, in call order.
    static void OnKey(KeyCode key, bool down);
    // The pointer moved to (x, y); the delta is taken from the previous position.
    static void OnMouseMove(float x, float y);
    // The pointer moved to (x, y) by (dx, dy): what SDL reports, and right when the cursor is
    // locked (the position stays, the motion does not). Call one of the overloads per motion.
    static void OnMouseMove(float x, float y, float dx, float dy);
    // Relative motion only; the position is unchanged.
    static void OnMouseMotion(float dx, float dy);
    static void OnMouseButton(int button, bool down);
    static void OnWheel(float dx, float dy);
    // Phases Began, Moved, Ended or Canceled (Stationary is what a frame without events reads).
    static void OnTouch(int fingerId, TouchPhase phase, float x, float y);
    // The window lost focus: every held key and button is released, touches are canceled and the
    // on-screen controls let go, so nothing stays stuck down.
    static void OnFocusLost();
    static void OnTextInput(const std::string& text);
};

}  // namespace engine
