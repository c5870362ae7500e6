/*
 * Checks which folder PersistentDataPath picks from an explicit override and three environment
 * variables, that the folder is created, and that a failure to create it is logged. The tests set
 * the variables through EnvOverride, whose destructor puts back both the environment and the
 * override, so one test or table row cannot affect the next.
 */
#include "engine/prefs/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/engine/prefs/PrefsTestUtil.h"

namespace engine {
namespace {

using engine::testing::LogCapture;
using engine::testing::TempDir;
using engine::testing::WriteFile;
namespace fs = std::filesystem;

// Sets (or unsets, with nullopt) the variables the lookup reads and puts them back afterwards.
class EnvOverride {
public:
    EnvOverride(std::optional<std::string> dataDir, std::optional<std::string> xdg,
                std::optional<std::string> home) {
        Set("GRIDTOWN_DATA_DIR", dataDir);
        Set("XDG_DATA_HOME", xdg);
        Set("HOME", home);
    }
    ~EnvOverride() {
        for (auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        SetPersistentDataPath("");
    }

private:
    void Set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        // Records nullopt for a variable that was not set, so the destructor unsets it again
        // instead of leaving it empty. The value is copied here because the setenv below may
        // invalidate the old pointer.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DataFolderTest, LookupOrderAndCreation) {
    TempDir tmp;
    const std::string data = tmp / "data", xdg = tmp / "xdg", home = tmp / "home";
    struct Case {
        const char* name;
        std::optional<std::string> dataDir, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"data dir wins", data, xdg, home, data},
        {"xdg next", std::nullopt, xdg, home, xdg + "/gridtown"},
        {"empty values count as unset", "", "", home, home + "/.local/share/gridtown"},
        {"relative xdg is ignored", std::nullopt, "rel/xdg", home, home + "/.local/share/gridtown"},
        {"home last", std::nullopt, std::nullopt, home, home + "/.local/share/gridtown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvOverride env(c.dataDir, c.xdg, c.home);
        EXPECT_EQ(PersistentDataPath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        // Three rows expect the same folder under home, so it has to go for the next row to prove
        // that the lookup creates it.
        fs::remove_all(c.expected);
    }
}

TEST(DataFolderTest, OverrideWinsUntilCleared) {
    TempDir tmp;
    EnvOverride env(tmp / "env", std::nullopt, std::nullopt);
    SetPersistentDataPath(tmp / "cli/nested");
    EXPECT_EQ(PersistentDataPath(), tmp / "cli/nested");
    EXPECT_TRUE(fs::is_directory(tmp / "cli/nested"));
    SetPersistentDataPath("");
    EXPECT_EQ(PersistentDataPath(), tmp / "env");
}

TEST(DataFolderTest, FolderThatCannotBeMadeIsReportedOnce) {
    TempDir tmp;
    // A plain file sits where a parent folder is needed, so creating "file/data" must fail
    // whatever rights the test runs with.
    WriteFile(tmp / "file", "x");
    EnvOverride env(tmp / "file/data", std::nullopt, std::nullopt);
    LogCapture log(LogLevel::Debug);
    // The path comes back even though the folder could not be made, and the second call must not
    // log again.
    EXPECT_EQ(PersistentDataPath(), tmp / "file/data");
    EXPECT_EQ(PersistentDataPath(), tmp / "file/data");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Find(LogLevel::Error, {tmp / "file/data"}), "");
}

}  // namespace
}  // namespace engine
