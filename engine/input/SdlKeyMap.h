#pragma once
// For the platform shell: SDL's numbers onto the engine's input API, without including SDL.
// SDL scancodes are written out as the ints SDL_scancode.h gives them (stable across SDL 2.x).
#include "engine/input/KeyCode.h"

namespace engine {

// An SDL_Scancode value as a key code; None for keys the engine does not name.
constexpr KeyCode KeyCodeFromSdlScancode(int scancode) {
    if (scancode >= 4 && scancode <= 29)  // SDL_SCANCODE_A..Z
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + scancode - 4);
    if (scancode >= 30 && scancode <= 38)  // SDL_SCANCODE_1..9
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + scancode - 30);
    if (scancode >= 58 && scancode <= 69)  // SDL_SCANCODE_F1..F12
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + scancode - 58);
    if (scancode >= 89 && scancode <= 97)  // SDL_SCANCODE_KP_1..KP_9
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + scancode - 89);
    switch (scancode) {
        case 39:
            return KeyCode::Alpha0;
        case 40:
            return KeyCode::Return;
        case 41:
            return KeyCode::Escape;
        case 42:
            return KeyCode::Backspace;
        case 43:
            return KeyCode::Tab;
        case 44:
            return KeyCode::Space;
        case 45:
            return KeyCode::Minus;
        case 46:
            return KeyCode::Equals;
        case 47:
            return KeyCode::LeftBracket;
        case 48:
            return KeyCode::RightBracket;
        case 49:
            return KeyCode::Backslash;
        case 51:
            return KeyCode::Semicolon;
        case 52:
            return KeyCode::Quote;
        case 53:
            return KeyCode::BackQuote;
        case 54:
            return KeyCode::Comma;
        case 55:
            return KeyCode::Period;
        case 56:
            return KeyCode::Slash;
        case 57:
            return KeyCode::CapsLock;
        case 70:
            return KeyCode::Print;
        case 71:
            return KeyCode::ScrollLock;
        case 72:
            return KeyCode::Pause;
        case 73:
            return KeyCode::Insert;
        case 74:
            return KeyCode::Home;
        case 75:
            return KeyCode::PageUp;
        case 76:
            return KeyCode::Delete;
        case 77:
            return KeyCode::End;
        case 78:
            return KeyCode::PageDown;
        case 79:
            return KeyCode::RightArrow;
        case 80:
            return KeyCode::LeftArrow;
        case 81:
            return KeyCode::DownArrow;
        case 82:
            return KeyCode::UpArrow;
        case 83:
            return KeyCode::Numlock;
        case 84:
            return KeyCode::KeypadDivide;
        case 85:
            return KeyCode::KeypadMultiply;
        case 86:
            return KeyCode::KeypadMinus;
        case 87:
            return KeyCode::KeypadPlus;
        case 88:
            return KeyCode::KeypadEnter;
        case 98:
            return KeyCode::Keypad0;
        case 99:
            return KeyCode::KeypadPeriod;
        case 224:
            return KeyCode::LeftControl;
        case 225:
            return KeyCode::LeftShift;
        case 226:
            return KeyCode::LeftAlt;
        case 227:
            return KeyCode::LeftCommand;
        case 228:
            return KeyCode::RightControl;
        case 229:
            return KeyCode::RightShift;
        case 230:
            return KeyCode::RightAlt;
        case 231:
            return KeyCode::RightCommand;
        default:
            return KeyCode::None;
    }
}

// SDL_BUTTON_LEFT (1), MIDDLE (2), RIGHT (3), X1 (4), X2 (5) as the engine's button index
// (0 left, 1 right, 2 middle, 3 and 4 the extras); -1 otherwise.
constexpr int MouseButtonFromSdl(int sdlButton) {
    switch (sdlButton) {
        case 1:
            return 0;
        case 2:
            return 2;
        case 3:
            return 1;
        case 4:
            return 3;
        case 5:
            return 4;
        default:
            return -1;
    }
}

// The engine's screen pixels have their origin at the bottom left, y up; SDL's window pixels
// start at the top left, y down. Pass the window's height in pixels.
constexpr float ScreenYFromSdl(float sdlY, int windowHeight) {
    return static_cast<float>(windowHeight) - sdlY;
}
// SDL motion deltas (xrel, yrel) point y down.
constexpr float ScreenDeltaYFromSdl(float sdlYRel) {
    return -sdlYRel;
}

// SDL finger events give normalized [0, 1] coordinates from the top left.
struct ScreenPoint {
    float x = 0, y = 0;
};
constexpr ScreenPoint ScreenPointFromSdlFinger(float fx, float fy, int width, int height) {
    return {fx * static_cast<float>(width), (1.0f - fy) * static_cast<float>(height)};
}

}  // namespace engine
