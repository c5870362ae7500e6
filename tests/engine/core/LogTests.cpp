/*
 * Checks the logging macros through a LogCapture that collects lines while it is in scope. Free
 * functions and a small component trip the guard macros, and the tests compare return values, text
 * and prefixes. The last test changes the global log level, so it saves the old one and puts it
 * back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using gridtown::testing::LogCapture;

namespace {

class LogProbe : public Component {
    GT_TYPE(LogProbe, Component)
public:
    void Warn() { GT_CLOG_WARNING("no seat " << 3); }
    int Guarded(bool fail) {
        GT_CFAIL_IF_V(fail, -1, "no target");
        return 1;
    }
};

// Set on entry and cleared only past the guard, so true after a call means that the macro returned
// early.
bool failedOut = false;
void GuardedVoid(bool fail) {
    failedOut = true;
    GT_FAIL_IF(fail, "broken " << "input");
    failedOut = false;
}
int GuardedValue(bool fail) {
    GT_FAIL_IF_V(fail, 7, "bad");
    return 0;
}

}  // namespace

GT_DEFINE_TYPE(LogProbe, "LogProbe") {}

TEST(Log, FailIfLogsWhereAndReturnsOnlyWhenTheConditionHolds) {
    LogCapture log(LogLevel::Debug);
    GuardedVoid(false);
    EXPECT_FALSE(failedOut);
    EXPECT_EQ(GuardedValue(false), 0);
    EXPECT_TRUE(log.lines.empty());

    GuardedVoid(true);
    EXPECT_TRUE(failedOut);
    EXPECT_EQ(GuardedValue(true), 7);
    ASSERT_EQ(log.Count(LogLevel::Error), 2u);
    // The check stops at the colon before the line number, so moving code in this file does not
    // break it.
    EXPECT_NE(log.lines[0].find("broken input (GuardedVoid, LogTests.cpp:"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("bad (GuardedValue, LogTests.cpp:"), std::string::npos) << log.lines[1];
}

TEST(Log, ComponentLinesCarryTheTypeAndObjectPrefix) {
    World world;
    LogProbe* probe = world.CreateObject("Seat")->AddComponent<LogProbe>();
    // Capture starts after the object is created, so only the calls below can add lines.
    LogCapture log(LogLevel::Debug);
    probe->Warn();
    EXPECT_EQ(probe->Guarded(true), -1);
    EXPECT_EQ(probe->Guarded(false), 1);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "LogProbe 'Seat': no seat 3");
    EXPECT_EQ(log.Find(LogLevel::Error, {"LogProbe 'Seat': no target (Guarded, LogTests.cpp:"}), log.lines[1]);
}

TEST(Log, TheMessageIsBuiltOnlyWhenSomeoneReadsIt) {
    int built = 0;
    // The counter goes up only if the macro evaluates its stream expression, which exposes a
    // message that is built and then thrown away.
    auto count = [&] { return ++built; };
    const LogLevel before = Log::Level();
    Log::SetLevel(LogLevel::Error);
    GT_LOG_INFO("value " << count());
    EXPECT_EQ(built, 0);
    GT_LOG_ERROR("value " << count());
    EXPECT_EQ(built, 1);
    {
        // A listener hears every level, so the line is built for it.
        LogCapture log(LogLevel::Debug);
        GT_LOG_DEBUG("value " << count());
        EXPECT_EQ(built, 2);
        EXPECT_TRUE(log.Contains("value 2"));
    }
    Log::SetLevel(LogLevel::Off);
    GT_LOG_ERROR("value " << count());
    // With the capture gone and the level Off, even an error is not built.
    EXPECT_EQ(built, 2);
    Log::SetLevel(before);
}
