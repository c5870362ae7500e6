#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// The engine's own key codes (Unity's names). Mouse buttons are keys too: Mouse0 is the left
// button, Mouse1 the right, Mouse2 the middle, Mouse3..Mouse6 the extra buttons.
// clang-format off
#define GT_KEY_CODES(X) \
    X(None) X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) \
    X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z) X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) \
    X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) \
    X(F8) X(F9) X(F10) X(F11) X(F12) X(Space) X(Return) X(Escape) X(Backspace) X(Tab) X(Minus) \
    X(Equals) X(LeftBracket) X(RightBracket) X(Backslash) X(Semicolon) X(Quote) X(BackQuote) \
    X(Comma) X(Period) X(Slash) X(CapsLock) X(Print) X(ScrollLock) X(Pause) X(Insert) X(Home) \
    X(PageUp) X(Delete) X(End) X(PageDown) X(RightArrow) X(LeftArrow) X(DownArrow) X(UpArrow) \
    X(Numlock) X(KeypadDivide) X(KeypadMultiply) X(KeypadMinus) X(KeypadPlus) X(KeypadEnter) \
    X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7) \
    X(Keypad8) X(Keypad9) X(KeypadPeriod) X(LeftControl) X(LeftShift) X(LeftAlt) X(LeftCommand) \
    X(RightControl) X(RightShift) X(RightAlt) X(RightCommand) X(Mouse0) X(Mouse1) X(Mouse2) \
    X(Mouse3) X(Mouse4) X(Mouse5) X(Mouse6)

enum class KeyCode : uint16_t {
#define GT_KEY_ENUM(name) name,
    GT_KEY_CODES(GT_KEY_ENUM)
#undef GT_KEY_ENUM
    Count
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
inline constexpr int kMouseButtonCount = 7;

// "W", "Space", "LeftShift", "Mouse0"; "" for codes out of range.
std::string_view KeyCodeName(KeyCode code);
// Case-insensitive, with a few aliases ("Enter", "Esc", "Up", "Shift", "Ctrl", "Alt", and the
// digits "0".."9" for Alpha0..Alpha9). False (and out left alone) for an unknown name.
bool KeyCodeFromName(std::string_view name, KeyCode& out);

// Mouse button 0..6 as a key code; None out of range.
inline KeyCode MouseButtonKey(int button) {
    if (button < 0 || button >= kMouseButtonCount) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace engine
