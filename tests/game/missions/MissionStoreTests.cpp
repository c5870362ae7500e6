/*
 * Covers the stored text of the mission registry and how the service loads it. One registry with
 * all task kinds is written, compared with a golden file and read back. The same registry then
 * goes through the preference store into a starting service. Further tests store damaged texts and
 * expect the service to keep the original under "missions.unreadable", recover what it can, report
 * the problem in the log and still count as loaded. The store has to be filled before the
 * service's first frame, since that is when it loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Value.h"
#include "game/missions/side/EscortPersonWithVehicleTask.h"
#include "game/missions/side/SurvivalTask.h"
#include "tests/game/missions/MissionTestUtil.h"
#include "tests/support/EventTape.h"

namespace gridtown::testing {
namespace {

using MissionCore::MissionRegistry;
namespace RegistryJson = MissionCore::RegistryJson;
using Status = MissionCore::IMissionForm::Status;
using TaskStatus = MissionCore::ITaskOfMission::Status;

// Binary mode keeps line endings as they are in the file. A missing file gives an empty string, so
// the comparison with the golden text fails instead of stopping the test.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// All four kinds: zero, unit and general vectors, a taxi fare, null texts.
MissionRegistry GoldenRegistry() {
    MissionRegistry r;
    MissionCore::MissionBuilder go;
    go.CreateMissionInformation("Market run", "Get there.");
    auto move = std::make_shared<MissionCore::MoveToTargetTask>();
    // The last point has length 5, so it is neither the zero vector nor a unit vector.
    move->points = {glm::vec3(0), glm::vec3(0, 1, 0), glm::vec3(3, 0, 4)};
    go.AddTask("task0", move);
    auto goto_ = go.Build("goto");
    // The statuses are set by hand because adding to a bare registry does not set them the way the
    // service does. The survival and taxi missions keep what Build gave them, which is 0.
    goto_->statusMission = Status::Not_Active;
    goto_->tasks[0]->StatusTask = TaskStatus::Not_active;
    r.Add(goto_);

    MissionCore::MissionBuilder kill;
    kill.CreateMissionInformation("Park", "Two targets.");
    auto k = std::make_shared<MissionCore::KillTargetTask>();
    k->spawnPosition = glm::vec3(1, 0, 0);
    k->patrolPoints = {glm::vec3(-2.5f, 0, 0)};
    k->isActivePoliceSystem = true;
    kill.AddTask("task0", k);
    auto killM = kill.Build("kill");
    // The one active mission here; the load test below relies on it to see an active mission put
    // back to waiting.
    killM->statusMission = Status::Active;
    killM->tasks[0]->StatusTask = TaskStatus::Active;
    r.Add(killM);

    MissionCore::MissionBuilder survive;
    survive.CreateMissionInformation("Yard", std::nullopt);
    auto s = std::make_shared<MissionCore::SurvivalTask>();
    s->spawnPoint = glm::vec3(0);
    s->botsSpawnPoint = {};
    // A half is exact in binary, so the written number does not depend on rounding.
    s->countdownTime = 60.5f;
    survive.AddTask("task0", s);
    r.Add(survive.Build("survival"));

    // CreateMissionInformation is left out on purpose: this mission has no details at all, whereas
    // the one above has details with a null text.
    MissionCore::MissionBuilder taxi;
    auto t = std::make_shared<MissionCore::EscortPersonWithVehicleTask>();
    t->VehicleSpawnPosition = glm::vec3(6, 0, 10);
    t->VehicleID = 3;
    MissionCore::EscortPersonWithVehicleTask::EscortInfo fare;
    fare.RuntimeAvatarID = 2;
    fare.PickupPoint = glm::vec3(12, 0, 30);
    fare.SpawnPoint = glm::vec3(0, 0, -1);
    fare.DropPoint = glm::vec3(60, 0, -20);
    fare.DestinationPoint = glm::vec3(0);
    t->Info = {fare};
    t->TimeToReturnVehicle = 20;
    t->CheckSafeDistance = 15;
    t->ReturnPoint = glm::vec3(4, 0, 8);
    t->PricePerDistUnit = 2;
    t->TimerPerDistanceUnit = 1.5f;
    t->DistanceUnit = 10;
    t->MinReward = 50;
    t->MaxReward = 100;
    taxi.AddTask("task 0", t);
    auto taxiM = taxi.Build("taxi");
    // An index before the first task is valid in a stored mission and must come through both
    // reading and loading unchanged.
    taxiM->currentIndexTask = -1;
    r.Add(taxiM);
    return r;
}

TEST(MissionStoredForm, GoldenTextWithAllFourKinds) {
    const std::filesystem::path golden = std::filesystem::path(GRIDTOWN_MISSIONS_GOLDEN) / "Registry.json";
    const std::string text = RegistryJson::Write(GoldenRegistry());
    // With the variable set, the golden file is rewritten before it is read, so the comparison
    // below then checks the text against itself. The temporary stream closes at the end of this
    // statement, which lets ReadFile see the whole text.
    if (std::getenv("GRIDTOWN_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, ReadFile(golden));

    // Reading it back and writing again gives the same text; the kinds come back as they were.
    MissionRegistry read;
    RegistryJson::ReadReport report;
    std::string error;
    ASSERT_TRUE(RegistryJson::Read(text, read, report, error)) << error;
    EXPECT_TRUE(report.dropped.empty());
    // Comparing texts instead of objects covers all written members without an equality operator
    // for each task kind.
    EXPECT_EQ(RegistryJson::Write(read), text);
    const auto* taxi = read.Find("taxi");
    ASSERT_NE(taxi, nullptr);
    EXPECT_EQ((*taxi)->tasks[0]->Kind(), MissionCore::TaskKind::EscortPersonWithVehicle);
    EXPECT_FALSE((*taxi)->Details.has_value());
    EXPECT_EQ((*taxi)->currentIndexTask, -1);
}

class MissionLoadTest : public MissionWorld {};

TEST_F(MissionLoadTest, AStoredActiveMissionLoadsWaitingWithNothingCurrentAndIsStoredAgain) {
    engine::Prefs::SetString(MissionManager::key, RegistryJson::Write(GoldenRegistry()));
    // StartService is not used here because it steps a frame. The tape has to be attached between
    // adding the component and the frame that loads, or events raised while loading would be
    // missed.
    engine::GameObject* go = CreateObject("SideMissions");
    auto* service = go->AddComponent<MissionManager>();
    EventTape tape;
    tape.Watch(service->OnUpdateMission, "mission");
    tape.Watch(service->OnUpdateTask, "task");
    tape.Watch(service->OnRegisterMission, "register");
    StepFrames(1);
    ASSERT_TRUE(service->isLoaded());
    EXPECT_FALSE(service->HasAnyMissionActivated());
    EXPECT_TRUE(tape.entries.empty());
    // The kill mission was stored as 2/2/0 and is now 1/1/0; the other three keep their stored
    // values, including the taxi's index of -1.
    EXPECT_EQ(Summary(service->Registry()), "goto:1/1/0 kill:1/1/0 survival:0/0/0 taxi:0/0/-1");
    // The store held the active status before the load, so equality here shows that the service
    // wrote the corrected registry back.
    EXPECT_EQ(StoredSummary(), Summary(service->Registry()));
    EXPECT_FALSE(engine::Prefs::HasKey("missions.unreadable"));
}

// A stored "missions" that cannot be read at all: kept aside, the registry starts empty (an
// in-memory store has no last-good copy), and the service still reports it has loaded.
TEST_F(MissionLoadTest, AnUnreadableRegistryIsKeptAsideAndTheServiceLoadsEmpty) {
    const struct {
        const char* name;
        std::function<void()> store;
        // What must be found under "missions.unreadable", always as text: the stored integer 7 is
        // kept as "7".
        const char* kept;
    } cases[] = {
        {"does not parse", [] { engine::Prefs::SetString(MissionManager::key, "{\"A\": {"); }, "{\"A\": {"},
        {"not a text", [] { engine::Prefs::SetInt(MissionManager::key, 7); }, "7"},
        {"root not an object", [] { engine::Prefs::SetString(MissionManager::key, "[1, 2]"); }, "[1, 2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the text kept aside by the case before, which could otherwise stand in for this
        // one's.
        engine::Prefs::DeleteAll();
        c.store();
        MissionManager* service = StartService();
        EXPECT_TRUE(service->isLoaded());
        EXPECT_EQ(service->Registry().Size(), 0u);
        EXPECT_EQ(engine::Prefs::GetString("missions.unreadable"), c.kept);
        EXPECT_TRUE(Logged("does not load"));
        // A failed load must not leave the service unable to save: a mission added afterwards
        // replaces the bad text in the store.
        service->AddMission(KillMission("A"));
        EXPECT_EQ(StoredSummary(), "A:1/11/0");
        engine::World::Destroy(&service->GetGameObject());
        StepFrames(1);
        ClearLog();
    }
}

TEST_F(MissionLoadTest, TheLastGoodCopyIsUsedWhenTheStoredRegistryIsUnreadable) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("gt_missions_lastgood_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();
    {
        // The inner scope closes this store before the same path is opened again for the service.
        auto store = engine::PreferenceStore::Open(path);
        MissionRegistry good;
        good.Add(KillMission("A"));
        store->SetString(MissionManager::key, RegistryJson::Write(good));
        ASSERT_TRUE(store->Save());
        // The copy has to be taken while the good text is in place. Made after the next write, it
        // would hold the garbage as well, and there would be nothing to fall back on.
        ASSERT_TRUE(store->WriteLastGoodCopy());
        store->SetString(MissionManager::key, "garbage");
        ASSERT_TRUE(store->Save());
    }
    auto previous = engine::Prefs::Install(engine::PreferenceStore::Open(path));
    MissionManager* service = StartService();
    EXPECT_TRUE(service->isLoaded());
    EXPECT_TRUE(service->HasMission("A"));
    // Recovery from the copy still keeps the unreadable text aside.
    EXPECT_EQ(engine::Prefs::GetString("missions.unreadable"), "garbage");
    EXPECT_TRUE(Logged("read from the last-good copy"));
    // The service is destroyed while the file store is installed. That store is then swapped out
    // before its directory is removed.
    engine::World::Destroy(&service->GetGameObject());
    StepFrames(1);
    engine::Prefs::Install(std::move(previous));
    std::filesystem::remove_all(dir);
    ClearLog();
}

// One bad entry among good ones: the text is backed up, that entry is dropped with a line naming
// it, and the rest loads.
TEST_F(MissionLoadTest, ABadEntryIsDroppedAndTheRestLoads) {
    // One waiting mission with one waiting task, which gives the summary good:1/1/0 in every case
    // below.
    const std::string good = R"("good": {"Id": "good", "statusMission": 1, "tasks": [{"$type": "MissionCore.KillTargetTask, Gridtown", "IdTask": "task0", "StatusTask": 1}], "currentIndexTask": 0})";
    // The cases go from wrong value kinds to values out of range. With a single task, index 1 is
    // already past the end. 1e300 fits a double but not a float, whose largest value is about
    // 3.4e38, so it would turn infinite.
    const struct {
        const char* name;
        std::string entry;
        // Part of the reason expected in the log, in the same line as the name of the entry.
        const char* why;
    } cases[] = {
        {"wrong member kind", R"("bad": {"Id": "bad", "statusMission": "one", "tasks": [{"$type": "MissionCore.KillTargetTask, Gridtown"}]})", "statusMission"},
        {"status outside 0..2", R"("bad": {"Id": "bad", "statusMission": 7, "tasks": [{"$type": "MissionCore.KillTargetTask, Gridtown"}]})", "outside 0..2"},
        {"task index outside its tasks", R"("bad": {"Id": "bad", "statusMission": 1, "tasks": [{"$type": "MissionCore.KillTargetTask, Gridtown"}], "currentIndexTask": 1})", "currentIndexTask"},
        {"unknown kind", R"("bad": {"Id": "bad", "tasks": [{"$type": "MissionCore.FlyTask, Gridtown"}]})", "no known kind"},
        {"no $type", R"("bad": {"Id": "bad", "tasks": [{"IdTask": "task0"}]})", "no known kind"},
        {"no tasks", R"("bad": {"Id": "bad", "tasks": []})", "no tasks"},
        {"vector of the wrong kind", R"("bad": {"Id": "bad", "tasks": [{"$type": "MissionCore.KillTargetTask, Gridtown", "spawnPosition": [1, 2, 3]}]})", "spawnPosition"},
        {"a coordinate past a float", R"("bad": {"Id": "bad", "tasks": [{"$type": "MissionCore.KillTargetTask, Gridtown", "spawnPosition": {"x": 1e300}}]})", "finite"},
        {"an id met again", R"("bad": {"Id": "good", "statusMission": 0, "tasks": [{"$type": "MissionCore.SurvivalTask, Gridtown"}]})", "met again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::DeleteAll();
        // The good entry comes first, which decides the repeated id: the record read first stays
        // and the later one is dropped. The log names the dropped one by its key, "bad", although
        // its Id says "good".
        const std::string text = "{" + good + ", " + c.entry + "}";
        engine::Prefs::SetString(MissionManager::key, text);
        // The capture is in place before the service starts, because the entries are reported
        // during loading.
        LogCapture log(engine::LogLevel::Error);
        MissionManager* service = StartService();
        EXPECT_TRUE(service->isLoaded());
        EXPECT_EQ(Summary(service->Registry()), "good:1/1/0");
        // The whole original text is kept, not just the dropped entry.
        EXPECT_EQ(engine::Prefs::GetString("missions.unreadable"), text);
        EXPECT_FALSE(log.Find(engine::LogLevel::Error, {"mission 'bad'", c.why}).empty()) << log.Text();
        EXPECT_EQ(StoredSummary(), "good:1/1/0");
        engine::World::Destroy(&service->GetGameObject());
        StepFrames(1);
        ClearLog();
    }
}

}  // namespace
}  // namespace gridtown::testing
