/*
 * Checks that key names, SDL scancodes, mouse buttons and screen coordinates translate correctly
 * into the engine's own. The tests call plain conversion functions, so no world or input system is
 * set up and the order of tests does not matter. Name lookups report success as a bool and write
 * the code through a reference, and both sides of that contract are checked. Scancodes are tested
 * twice: with bare numbers, and against SDL's own constants where its headers are present.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/input/KeyCode.h"
#include "engine/input/SdlKeyMap.h"

#if __has_include(<SDL2/SDL_scancode.h>)
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_scancode.h>
// Set only where the SDL headers are found. Elsewhere the comparison with SDL's constants compiles
// out and the bare-number tests still run.
#define GT_HAVE_SDL_HEADERS 1
#endif

using namespace engine;

TEST(KeyCodeTest, EveryNameReadsBackToItsCode) {
    for (int i = 0; i < kKeyCodeCount; ++i) {
        const auto code = static_cast<KeyCode>(i);
        // Count is not a code the loop visits, so a lookup that returned true without writing
        // would fail the comparison below.
        KeyCode back = KeyCode::Count;
        ASSERT_TRUE(KeyCodeFromName(KeyCodeName(code), back)) << i;
        EXPECT_EQ(back, code) << KeyCodeName(code);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::Count), "");
}

TEST(KeyCodeTest, LookupsCaseAndAliases) {
    struct Case {
        const char* name;
        KeyCode code;
    };
    const Case cases[] = {
        {"W", KeyCode::W},
        {"w", KeyCode::W},
        {"X", KeyCode::X},  // the name must not clash with the key-table macro's parameter
        {"space", KeyCode::Space},
        {"LeftShift", KeyCode::LeftShift},
        {"Shift", KeyCode::LeftShift},
        {"Escape", KeyCode::Escape},
        {"Esc", KeyCode::Escape},
        {"Enter", KeyCode::Return},
        {"Up", KeyCode::UpArrow},
        {"1", KeyCode::Alpha1},
        {"Alpha0", KeyCode::Alpha0},
        {"Mouse0", KeyCode::Mouse0},
        {"mouse6", KeyCode::Mouse6},
        {"F12", KeyCode::F12},
        {"KeypadEnter", KeyCode::KeypadEnter},
    };
    for (const Case& c : cases) {
        KeyCode k = KeyCode::None;
        EXPECT_TRUE(KeyCodeFromName(c.name, k)) << c.name;
        EXPECT_EQ(k, c.code) << c.name;
    }
    // "W " shows that names are not trimmed, and "10" that the digit aliases do not extend to two
    // digits.
    for (const char* bad : {"", "Wq", "Mouse7", "F13", "W ", "10"}) {
        KeyCode k = KeyCode::Tab;
        EXPECT_FALSE(KeyCodeFromName(bad, k)) << bad;
        EXPECT_EQ(k, KeyCode::Tab) << "left alone on failure";
    }
    EXPECT_EQ(MouseButtonKey(1), KeyCode::Mouse1);
    // Mouse6 is the last button, so 7 is the first index past the range.
    EXPECT_EQ(MouseButtonKey(7), KeyCode::None);
    EXPECT_EQ(MouseButtonKey(-1), KeyCode::None);
}

TEST(SdlKeyMapTest, ScancodesMapToDistinctKeys) {
    std::set<KeyCode> seen;
    for (int sc = 0; sc < 512; ++sc) {
        KeyCode k = KeyCodeFromSdlScancode(sc);
        if (k == KeyCode::None) continue;
        EXPECT_TRUE(seen.insert(k).second) << "scancode " << sc << " repeats " << KeyCodeName(k);
        // Keyboard keys must stay numerically below Mouse0, or a scancode could pass for a mouse
        // button.
        EXPECT_LT(static_cast<int>(k), static_cast<int>(KeyCode::Mouse0)) << sc;
    }
    // Without a lower bound, a map that returned None for everything would pass the loop.
    EXPECT_GT(seen.size(), 90u);
    EXPECT_EQ(KeyCodeFromSdlScancode(-5), KeyCode::None);
}

#ifdef GT_HAVE_SDL_HEADERS
TEST(SdlKeyMapTest, MatchesSdlHeaders) {
    struct Case {
        int scancode;
        KeyCode code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_W, KeyCode::W},
        {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
        {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_KP_1, KeyCode::Keypad1},
        {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
        {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
        {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
        {SDL_SCANCODE_RALT, KeyCode::RightAlt},
        {SDL_SCANCODE_DELETE, KeyCode::Delete},
        {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromSdlScancode(c.scancode), c.code) << c.scancode;
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_LEFT), 0);
    // SDL numbers left, middle, right as 1, 2, 3, while the engine has right as 1 and middle as 2,
    // so subtracting one is not enough.
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
}
#endif

TEST(SdlKeyMapTest, CoordinatesFlipToBottomLeft) {
    EXPECT_FLOAT_EQ(ScreenYFromSdl(0, 720), 720);
    // Height minus y: 720 - 700 = 20.
    EXPECT_FLOAT_EQ(ScreenYFromSdl(700, 720), 20);
    EXPECT_FLOAT_EQ(ScreenDeltaYFromSdl(5), -5);
    // Finger positions are fractions of the window: x = 0.25 * 800 = 200, y = (1 - 0.25) * 400 =
    // 300.
    ScreenPoint p = ScreenPointFromSdlFinger(0.25f, 0.25f, 800, 400);
    EXPECT_FLOAT_EQ(p.x, 200);
    EXPECT_FLOAT_EQ(p.y, 300);
}
