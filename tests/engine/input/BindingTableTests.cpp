/*
 * Checks the desktop key binding table as it is parsed from text, as it is built in, and as it is
 * loaded from the content folder. FromText either fills a table or reports where the text is
 * wrong, and LoadFromContent falls back to the built-in table when the file is missing or refused.
 * The loading tests go through the process-wide ContentDatabase and read the messages that their
 * fixture gathers in `logged`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "InputTestUtil.h"
#include "engine/content/ContentDatabase.h"
#include "engine/input/DesktopBindings.h"
#include "engine/input/TouchControls.h"

using namespace engine;

namespace {

TEST(BindingTableTest, MalformedTablesNameThePath) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // Paths start at "$" for the whole document and indices count from zero, so the second key of
    // the first axis is positive[1]. Names that point at other entries must resolve as well:
    // "Boat" fails because the text declares no such rig. The last row is not valid JSON, so there
    // is no path to give and the message names the file and line instead.
    const Case cases[] = {
        {R"({"inputAxes": [{"name": "H", "positive": ["D", "Dee"]}]})",
         "$.inputAxes[0].positive[1]: unknown key 'Dee'"},
        {R"({"inputAxes": [{"name": "H", "mouse": "Z"}]})",
         "$.inputAxes[0].mouse: expected \"X\", \"Y\" or \"Wheel\""},
        {R"({"inputAxes": [{"name": "H", "mouse": "X", "positive": ["D"]}]})", "a mouse axis takes no keys"},
        {R"({"inputAxes": [{"name": "H"}]})", "$.inputAxes[0]: needs keys"},
        {R"({"inputAxes": [{"name": "H", "positive": ["D"], "gravity": -1}]})",
         "$.inputAxes[0].gravity: out of range"},
        {R"({"inputAxes": [{"positive": ["D"]}]})", "$.inputAxes[0]: missing 'name'"},
        {R"({"inputAxes": {}})", "$.inputAxes: expected an array"},
        {R"({"virtualAxes": [{"name": "Go", "inputAxis": "Nope"}]})",
         "$.virtualAxes[0].inputAxis: no input axis named 'Nope'"},
        {R"({"virtualAxes": [{"name": "Go", "positive": ["G"], "rig": "Boat"}]})",
         "$.virtualAxes[0].rig: no rig named 'Boat'"},
        {R"({"virtualAxes": [{"name": "Go", "positive": ["G"], "look": "yes"}]})",
         "$.virtualAxes[0].look: expected true or false"},
        {R"({"virtualKeys": [{"name": "Fire"}]})", "$.virtualKeys[0]: needs \"keys\" or \"inputButton\""},
        {R"({"virtualKeys": [{"name": "Fire", "keys": ["Mouse0"], "hold": 1}]})",
         "$.virtualKeys[0]: unknown member 'hold'"},
        {R"({"rigs": [{"name": "A"}, {"name": "A"}]})", "$.rigs[1].name: a second rig named 'A'"},
        {R"({"rigs": [{"name": "A", "axes": ["X", 3]}]})", "$.rigs[0].axes[1]: expected a name"},
        {R"({"defaultRig": "A"})", "$.defaultRig: no rig named 'A'"},
        {R"({"lookMode": "Sometimes"})", "$.lookMode: expected \"RightButton\" or \"Always\""},
        {R"({"bindings": []})", "$: unknown member 'bindings'"},
        {R"([1])", "$: expected an object"},
        {"{\n\"rigs\": [,]}", "table.json: parse error at line 2"},
    };
    for (const Case& c : cases) {
        DesktopBindings t;
        // A marker to detect partial results: FromText may change the table only once the whole
        // text has been accepted.
        t.defaultRig = "untouched";
        std::string error;
        EXPECT_FALSE(DesktopBindings::FromText(c.text, "table.json", t, error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_EQ(t.defaultRig, "untouched") << "left alone on failure";
    }
}

TEST(BindingTableTest, BuiltInTableIsComplete) {
    const DesktopBindings& t = DesktopBindings::BuiltIn();
    EXPECT_EQ(t.defaultRig, "OnFoot");
    auto hasInput = [&](const char* n) {
        for (const auto& a : t.inputAxes)
            if (a.name == n) return true;
        return false;
    };
    for (const char* n :
         {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Pitch", "Roll", "StabilizeHelicopter"})
        EXPECT_TRUE(hasInput(n)) << n;
    // A virtual name may be provided as an axis or as a key, so a match in either list is enough.
    auto hasVirtual = [&](const char* n) {
        for (const auto& a : t.virtualAxes)
            if (a.name == n) return true;
        for (const auto& k : t.virtualKeys)
            if (k.name == n) return true;
        return false;
    };
    for (const char* n : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Steering", "Throttle", "Brake",
                          "Handbrake", "Fire", "Jump", "Sprint", "Interact", "Reload", "SwitchWeapon"})
        EXPECT_TRUE(hasVirtual(n)) << n;
}

class ContentTableTest : public engine::testing::InputFixture {
protected:
    // Done in the destructor because it runs even when an ASSERT leaves the test early; otherwise
    // the temporary root would carry over into later tests of the same process.
    ~ContentTableTest() override { ContentDatabase::Get().SetRoot(""); }
};

TEST_F(ContentTableTest, ShippedFileMatchesTheBuiltInTable) {
    if (!std::getenv("GRIDTOWN_CONTENT_DIR")) GTEST_SKIP() << "GRIDTOWN_CONTENT_DIR is not set";
    DesktopBindings t = DesktopBindings::LoadFromContent();
    // Must come before the comparison: a broken file makes LoadFromContent return the built-in
    // table, which would then compare equal to itself. The streamed front() is evaluated only when
    // the check fails, so it never runs on an empty list.
    EXPECT_TRUE(logged.empty()) << logged.front();
    EXPECT_TRUE(t == DesktopBindings::BuiltIn()) << "content/input/DesktopBindings.json and the built-in copy differ";
}

TEST_F(ContentTableTest, MissingOrBrokenFileFallsBack) {
    const auto dir = std::filesystem::temp_directory_path() / "gridtown_bindings_test";
    std::filesystem::create_directories(dir / "input");
    ContentDatabase::Get().SetRoot(dir.string());
    // The folder exists but holds no table yet, so this load takes the silent fallback.
    DesktopBindings t = DesktopBindings::LoadFromContent();
    EXPECT_EQ(t.defaultRig, "OnFoot");
    EXPECT_TRUE(logged.empty()) << "a missing table is no error";

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load.
    std::ofstream(dir / "input" / "DesktopBindings.json")
        << R"({"virtualKeys": [{"name": "Fire", "keys": ["Mouse9"]}]})";
    // The database has already been asked for this file while it was missing; clearing its caches
    // makes the next load look at the disk again.
    ContentDatabase::Get().ClearCaches();
    t = DesktopBindings::LoadFromContent();
    // One bad key name rejects the whole file: the built-in table comes back, not the part that
    // was read before the error.
    EXPECT_EQ(t.virtualKeys.size(), DesktopBindings::BuiltIn().virtualKeys.size());
    // Only the second load may have logged. ASSERT is needed because the next check indexes the
    // list.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("input/DesktopBindings.json: $.virtualKeys[0].keys[0]: unknown key 'Mouse9'"),
              std::string::npos)
        << logged[0];
    std::filesystem::remove_all(dir);
}

}  // namespace
