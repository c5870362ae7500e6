/*
 * Converts between key codes and their text names. Both directions use one table indexed by the
 * code's numeric value, and lookup by name falls back to a list of alternative spellings.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// Generated from the key list macro. KeyCodeName uses the enum value as index, so the order of the
// names must match the enum.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
#define GT_KEY_NAME(name) #name,
    GT_KEY_CODES(GT_KEY_NAME)
#undef GT_KEY_NAME
};

struct Alias {
    std::string_view name;
    KeyCode code;
};
// Digits need aliases because an enumerator cannot start with a digit. Plain "Shift", "Ctrl" and
// "Alt" mean the left key alone.
constexpr Alias kAliases[] = {
    {"Enter", KeyCode::Return},
    {"Esc", KeyCode::Escape},
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"Shift", KeyCode::LeftShift},
    {"Ctrl", KeyCode::LeftControl},
    {"Control", KeyCode::LeftControl},
    {"Alt", KeyCode::LeftAlt},
    {"LeftCtrl", KeyCode::LeftControl},
    {"RightCtrl", KeyCode::RightControl},
    {"Del", KeyCode::Delete},
    {"0", KeyCode::Alpha0},
    {"1", KeyCode::Alpha1},
    {"2", KeyCode::Alpha2},
    {"3", KeyCode::Alpha3},
    {"4", KeyCode::Alpha4},
    {"5", KeyCode::Alpha5},
    {"6", KeyCode::Alpha6},
    {"7", KeyCode::Alpha7},
    {"8", KeyCode::Alpha8},
    {"9", KeyCode::Alpha9},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode code) {
    const int i = static_cast<int>(code);
    // Codes outside the table give an empty view instead of reading past its end.
    if (i < 0 || i >= kKeyCodeCount) return {};
    return kNames[i];
}

// Key names are tried before aliases, and out is written only on success. "esc" differs in length
// from "Escape", so the alias "Esc" resolves it.
bool KeyCodeFromName(std::string_view name, KeyCode& out) {
    if (name.empty()) return false;
    for (int i = 0; i < kKeyCodeCount; ++i) {
        if (SameIgnoringCase(kNames[i], name)) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    }
    for (const Alias& a : kAliases) {
        if (SameIgnoringCase(a.name, name)) {
            out = a.code;
            return true;
        }
    }
    return false;
}

}  // namespace engine
