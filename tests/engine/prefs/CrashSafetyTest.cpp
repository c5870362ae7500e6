#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsTestUtil.h"

namespace engine {
namespace {

using engine::testing::TempDir;

// Saves n and s = "value-<n>" for n = 1, 2, ... and acknowledges each on the pipe once Save()
// has returned. Never returns: the parent kills it.
[[noreturn]] void SaveForever(const std::string& path, int ackFd) {
    auto store = PreferenceStore::Open(path);
    if (!store->IsPersistent()) _exit(2);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int32_t i = 1; std::chrono::steady_clock::now() < deadline; ++i) {
        store->SetInt("n", i);
        store->SetString("s", "value-" + std::to_string(i));
        if (!store->Save()) _exit(3);
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(5);  // the parent never killed us
}

TEST(PreferenceStoreCrashTest, SavedValuesSurviveKillAtAnyMoment) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        std::string path = dir / "prefs.db";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(path, fds[1]);
        }
        close(fds[1]);

        // Wait for a few acknowledged saves (none in some rounds), then kill at a random moment.
        int wantAcks = std::uniform_int_distribution<int>(0, 4)(rng);
        int32_t lastAck = 0;
        for (int i = 0; i < wantAcks; ++i) ASSERT_EQ(read(fds[0], &lastAck, sizeof lastAck), sizeof lastAck);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;
        // Everything still in the pipe was acknowledged before the kill.
        for (int32_t v; read(fds[0], &v, sizeof v) == sizeof v;) lastAck = v;
        close(fds[0]);

        auto store = PreferenceStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_EQ(store->HasKey("n"), store->HasKey("s"));
        int32_t n = store->GetInt("n");
        // The save after the last acknowledged one may have committed before the kill.
        EXPECT_TRUE(n == lastAck || n == lastAck + 1) << "n " << n << ", last acknowledged " << lastAck;
        if (store->HasKey("n")) {
            EXPECT_EQ(store->GetString("s"), "value-" + std::to_string(n));
        }
        EXPECT_TRUE(dir.Find("prefs.db.corrupt").empty());
    }
}

}  // namespace
}  // namespace engine
