#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// The engine's own key codes (Unity's names). Mouse buttons are keys too: Mouse0 is the left
// button, Mouse1 the right, Mouse2 the middle, Mouse3..Mouse6 the extra buttons.
// clang-format off
#define GT_KEY_CODES(KEY) \
    KEY(None) KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M) KEY(N) KEY(O) KEY(P) KEY(Q) \
    KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z) KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) \
    KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9) KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) \
    KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12) KEY(Space) KEY(Return) KEY(Escape) KEY(Backspace) KEY(Tab) KEY(Minus) \
    KEY(Equals) KEY(LeftBracket) KEY(RightBracket) KEY(Backslash) KEY(Semicolon) KEY(Quote) KEY(BackQuote) \
    KEY(Comma) KEY(Period) KEY(Slash) KEY(CapsLock) KEY(Print) KEY(ScrollLock) KEY(Pause) KEY(Insert) KEY(Home) \
    KEY(PageUp) KEY(Delete) KEY(End) KEY(PageDown) KEY(RightArrow) KEY(LeftArrow) KEY(DownArrow) KEY(UpArrow) \
    KEY(Numlock) KEY(KeypadDivide) KEY(KeypadMultiply) KEY(KeypadMinus) KEY(KeypadPlus) KEY(KeypadEnter) \
    KEY(Keypad0) KEY(Keypad1) KEY(Keypad2) KEY(Keypad3) KEY(Keypad4) KEY(Keypad5) KEY(Keypad6) KEY(Keypad7) \
    KEY(Keypad8) KEY(Keypad9) KEY(KeypadPeriod) KEY(LeftControl) KEY(LeftShift) KEY(LeftAlt) KEY(LeftCommand) \
    KEY(RightControl) KEY(RightShift) KEY(RightAlt) KEY(RightCommand) KEY(Mouse0) KEY(Mouse1) KEY(Mouse2) \
    KEY(Mouse3) KEY(Mouse4) KEY(Mouse5) KEY(Mouse6)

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
