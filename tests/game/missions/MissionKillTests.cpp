/*
 * Checks that a mission registry survives the sudden death of the process writing it. A seeded
 * sequence of service calls is first replayed in memory, and each text it leaves under the
 * registry key is collected. A forked child then plays the same sequence against a store on disk
 * until the parent kills it. The parent reopens that store, looks the text up in the collected set
 * and starts a service on it. Replay and child must share the seed, the call limit and ApplyOp, or
 * the set no longer describes what the child can write.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/core/Random.h"
#include "tests/game/missions/MissionTestUtil.h"

namespace gridtown::testing {
namespace {

constexpr int kRuns = 50;
constexpr int kMaxOps = 3000;
constexpr uint64_t kSeed = 20261228;

// One service call drawn from the generator: add, register, finish a task, fail, reset, end a
// job or remove, over five mission ids of one to three tasks.
void ApplyOp(MissionManager& s, engine::RandomGenerator& rng) {
    // Both numbers are drawn for every kind, even where the id goes unused, so one call always
    // takes two draws from the generator.
    const int kind = rng.Range(0, 7);
    const int n = rng.Range(0, 5);
    const std::string id = "M" + std::to_string(n);
    switch (kind) {
        // The task count follows from n, so an id has the same number of tasks whenever it is
        // added: M0 and M3 have one, M1 and M4 two, M2 three.
        case 0: s.AddMission(KillMission(id, 1 + n % 3)); break;
        case 1: s.RegisterMission(id); break;
        case 2: s.SetDoneCurrentTask(); break;
        case 3: s.SetMissionFailed(); break;
        case 4: s.ResetCurrentMissionStatus(); break;
        case 5: s.SetStatusCurrentMission(MissionCore::IMissionForm::Status::Finish); break;
        default: s.RemoveMission(id); break;
    }
}

// What loading a stored text must give: the text's registry with its active mission waiting.
std::string AfterLoad(const std::string& text) {
    MissionCore::MissionRegistry r;
    MissionCore::RegistryJson::ReadReport report;
    std::string error;
    if (!MissionCore::RegistryJson::Read(text, r, report, error)) return "<unreadable>";
    bool reset = false;
    r.ForEach([&](const MissionCore::MissionPtr& m) {
        // The first active mission in registry order is put back and later ones are left as read.
        // A mission at 2/02/1 becomes 1/11/0.
        if (reset || m->statusMission != MissionCore::IMissionForm::Status::Active) return;
        reset = true;
        m->statusMission = MissionCore::IMissionForm::Status::Not_Active;
        for (const auto& t : m->tasks) t->StatusTask = MissionCore::ITaskOfMission::Status::Not_active;
        m->currentIndexTask = 0;
    });
    return MissionCore::RegistryJson::Write(r);
}

class MissionKillTest : public MissionWorld {};

// A process playing service calls against a real store is killed at random moments; every
// restart must find the registry as one whole call left it.
TEST_F(MissionKillTest, AKilledGameLoadsTheRegistryOfAWholeCall) {
    // The texts the store may hold: each one a whole call leaves, replayed in memory.
    std::set<std::string> whole;
    {
        MissionManager* replay = StartService();
        engine::RandomGenerator rng(kSeed);
        for (int i = 0; i < kMaxOps; ++i) {
            ApplyOp(*replay, rng);
            if (engine::Prefs::HasKey(MissionManager::key)) whole.insert(engine::Prefs::GetString(MissionManager::key));
        }
        // The replay service goes before the first fork, so a child does not inherit it beside the
        // service it starts itself.
        engine::World::Destroy(&replay->GetGameObject());
        StepFrames(1);
    }
    // A nearly empty set would mean the calls hardly changed the registry and the kills prove
    // little.
    ASSERT_GT(whole.size(), 20u);

    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("gt_missions_kill_" + std::to_string(::getpid()));
    // The fixed seed repeats the delays, but where a kill lands still depends on how fast the
    // child runs.
    std::mt19937 timing(7);
    int good = 0, killedMidway = 0, stored = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // A marker left from the run before would demand a stored text this run may never have
        // written.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        const std::string db = (root / "prefs.db").string();
        const std::filesystem::path written = root / "written";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child opens the store after the fork, and the parent opens it after the child is
            // gone, so the two never hold it together.
            engine::Prefs::Install(engine::PreferenceStore::Open(db));
            MissionManager* service = StartService();
            engine::RandomGenerator rng(kSeed);
            bool marked = false;
            for (int i = 0; i < kMaxOps; ++i) {
                ApplyOp(*service, rng);
                // The marker is written after a call has returned with the key present, so its
                // existence proves that a registry was stored. It lives outside the store and is
                // closed at once, so a later kill cannot take it back.
                if (!marked && engine::Prefs::HasKey(MissionManager::key)) {
                    std::ofstream(written) << "1";
                    marked = true;
                }
            }
            // Leaves without running the test framework's teardown or flushing output buffers
            // copied from the parent.
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 250)(timing)));
        // A child that has already finished stays a zombie until waitpid, so its pid cannot have
        // passed to another process.
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        killedMidway += WIFSIGNALED(status) ? 1 : 0;

        auto previous = engine::Prefs::Install(engine::PreferenceStore::Open(db));
        const bool wasWritten = std::filesystem::exists(written);
        const bool hasText = engine::Prefs::HasKey(MissionManager::key);
        const std::string text = engine::Prefs::GetString(MissionManager::key);
        bool ok = true;
        // The check runs one way: a text without a marker is fine, since the kill may fall between
        // the two writes.
        if (wasWritten) {
            EXPECT_TRUE(hasText && !text.empty()) << "the registry was lost";
            ok = hasText && !text.empty();
        }
        stored += hasText ? 1 : 0;
        if (hasText) {
            // Membership shows that some whole call left this text, not that it was the latest
            // one.
            EXPECT_TRUE(whole.count(text)) << "a text no whole call leaves:\n" << text;
            ok = ok && whole.count(text);
            MissionManager* service = StartService();
            EXPECT_TRUE(service->isLoaded());
            EXPECT_FALSE(engine::Prefs::HasKey("missions.unreadable"));
            EXPECT_EQ(MissionCore::RegistryJson::Write(service->Registry()), AfterLoad(text));
            ok = ok && !engine::Prefs::HasKey("missions.unreadable");
            engine::World::Destroy(&service->GetGameObject());
            StepFrames(1);
        }
        good += ok ? 1 : 0;
        engine::Prefs::Install(std::move(previous));
    }
    std::filesystem::remove_all(root);
    std::printf("mission registry kill test: %d of %d restarts loaded a whole call's registry (%d killed mid-run, %d with a stored registry)\n",
                good, kRuns, killedMidway, stored);
    // A run killed before anything was stored has neither marker nor text and counts as good.
    EXPECT_EQ(good, kRuns);
}

}  // namespace
}  // namespace gridtown::testing
