/*
 * Pins down what the mission service does on each call: the events it raises and their order,
 * which mission is current, which are completed and what ends up in the store. A table drives one
 * started service through setup and action pairs, with an event tape attached between the two so
 * that setup leaves no trace. The remaining tests cover retaking a failed mission, refused
 * missions, fetching into arrays of different sizes and the reuse of a removed mission's place. In
 * the expected strings, status 0 is finished, 1 not active and 2 active.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/missions/MissionTestUtil.h"
#include "tests/support/EventTape.h"

namespace gridtown::testing {
namespace {

using MissionCore::IMissionForm;
using MissionCore::MissionPtr;
using MissionCore::TaskPtr;

class MissionServiceTest : public MissionWorld {
protected:
    // The base setup comes first because StartService needs the world it prepares. A failed
    // assertion here keeps the test body from running.
    void SetUp() override {
        MissionWorld::SetUp();
        service = StartService();
        ASSERT_TRUE(service->isLoaded());
        ASSERT_EQ(MissionCore::ISystemOfMission::Instance(), service);
    }
    void Watch() { Watch(tape); }
    // Turns each event into one line of text, so that order and arguments are compared together.
    // Statuses are printed as numbers: "task task1 1 2" is the task named task1, at index 1,
    // becoming active.
    void Watch(EventTape& into) {
        into.Watch(service->OnRegisterMission, [](const std::string& id) { return "register " + id; });
        into.Watch(service->OnUpdateMission, [](const std::string& id, IMissionForm::Status s) {
            return "mission " + id + " " + std::to_string(static_cast<int>(s));
        });
        into.Watch(service->OnUpdateTask, [](const TaskPtr& t, int i, MissionCore::ITaskOfMission::Status s) {
            return "task " + t->IdTask + " " + std::to_string(i) + " " + std::to_string(static_cast<int>(s));
        });
        into.Watch(service->OnNoticeRegister, [](const std::string& id) { return "notice " + id; });
        into.Watch(service->OnMissionFailed, [](const std::string& id) { return "failed " + id; });
        // This event belongs to the class and not to the instance, and is recorded by its label
        // alone.
        into.Watch(MissionManager::OnMissionCompletedCallback, "completed");
    }
    std::string Current() const { return service->currentMission() ? service->currentMission()->Id : "-"; }

    MissionManager* service = nullptr;
    EventTape tape;
};

// One row of the table: setup brings the service to a starting point unrecorded, act makes the
// call under test, and the other fields state what must hold afterwards.
struct ServiceCase {
    const char* name;
    std::function<void(MissionManager&)> setup;
    std::function<void(MissionManager&)> act;
    // The exact lines in the order raised; an empty list means the call must stay silent.
    std::vector<std::string> events;
    std::string current;
    std::vector<std::string> completed;
    // Summary of the registry read back from the store, so a change made in memory but not saved
    // fails the row. It is empty when no mission is left.
    std::string stored;
};

void AddA(MissionManager& s) { s.AddMission(KillMission("A")); }
// Leaves A current at 2/21/0: mission active, first task active, second waiting.
void RegA(MissionManager& s) {
    AddA(s);
    s.RegisterMission("A");
}

TEST_F(MissionServiceTest, EachCallRaisesItsEventsAndStoresTheRegistryAfterIt) {
    using S = IMissionForm::Status;
    const std::vector<ServiceCase> cases = {
        {"add", [](auto&) {}, AddA, {"mission A 1", "task task0 0 1", "task task1 1 1"}, "-", {}, "A:1/11/0"},
        {"add known id keeps the record", RegA, AddA, {}, "A", {}, "A:2/21/0"},
        {"register", AddA, [](auto& s) { EXPECT_TRUE(s.RegisterMission("A")); },
         {"mission A 2", "task task0 0 2", "register A"}, "A", {}, "A:2/21/0"},
        {"register while current",
         [](auto& s) {
             // A must be current before B is registered, because the refusal comes from the place
             // being taken. B itself is known and has tasks.
             RegA(s);
             s.AddMission(KillMission("B"));
         },
         [](auto& s) { EXPECT_FALSE(s.RegisterMission("B")); }, {}, "A", {}, "A:2/21/0 B:1/11/0"},
        {"register unknown", AddA, [](auto& s) { EXPECT_FALSE(s.RegisterMission("nope")); }, {}, "-", {}, "A:1/11/0"},
        {"done, not last", RegA, [](auto& s) { s.SetDoneCurrentTask(); }, {"task task0 0 0", "task task1 1 2"}, "A",
         {}, "A:2/02/1"},
        {"done, last",
         [](auto& s) {
             // The first completion moves A to 2/02/1, so the call under test finishes the last
             // task. The index then stays at 1 instead of moving past the end, giving 0/00/1.
             RegA(s);
             s.SetDoneCurrentTask();
         },
         [](auto& s) { s.SetDoneCurrentTask(); }, {"task task1 1 0", "mission A 0", "completed"}, "-", {"A"},
         "A:0/00/1"},
        {"fail", RegA, [](auto& s) { s.SetMissionFailed(); },
         {"failed A", "mission A 1", "task task0 0 1", "task task1 1 1"}, "-", {}, "A:1/11/0"},
        {"fail with nothing current", AddA, [](auto& s) { s.SetMissionFailed(); }, {}, "-", {}, "A:1/11/0"},
        {"reset after a done task starts again at task 0",
         [](auto& s) {
             // Finishing a task first moves the index to 1; without that, its return to 0 could
             // not be seen.
             RegA(s);
             s.SetDoneCurrentTask();
         },
         [](auto& s) { s.ResetCurrentMissionStatus(); }, {"mission A 1", "task task0 0 1", "task task1 1 1"}, "-", {},
         "A:1/11/0"},
        {"status Finish ends as Not_Active without the mission event", RegA,
         [](auto& s) { s.SetStatusCurrentMission(S::Finish); }, {"task task0 0 1", "task task1 1 1"}, "-", {},
         "A:1/11/0"},
        {"status Not_Active (job failed)",
         [](auto& s) {
             // Ends in the same stored state as the reset row above, but raises the task events
             // alone, without a mission event.
             RegA(s);
             s.SetDoneCurrentTask();
         },
         [](auto& s) { s.SetCurrentMissionFailed(); }, {"task task0 0 1", "task task1 1 1"}, "-", {}, "A:1/11/0"},
        {"status Active keeps it current", RegA, [](auto& s) { s.SetStatusCurrentMission(S::Active); }, {}, "A", {},
         "A:2/21/0"},
        {"remove",
         [](auto& s) {
             // B stands behind A, so the row also shows that removing the first mission leaves the
             // second untouched.
             AddA(s);
             s.AddMission(KillMission("B"));
         },
         [](auto& s) { s.RemoveMission("A"); }, {}, "-", {}, "B:1/11/0"},
        {"remove unknown", AddA, [](auto& s) { s.RemoveMission("nope"); }, {}, "-", {}, "A:1/11/0"},
        {"notice does not check the id", [](auto&) {}, [](auto& s) { s.NoticeForRegisterMission("x"); }, {"notice x"},
         "-", {}, ""},
    };
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one service, so the current mission is let go and the registry emptied
        // before each. The completed list must come back empty too: the row after "done, last"
        // expects none although A had just finished.
        service->ResetCurrentMission();
        for (const MissionPtr& m : service->Registry().InOrder()) service->RemoveMission(m->Id);
        c.setup(*service);
        // A fresh tape for each row hides the fixture's own and is attached after setup, so it
        // holds nothing but the events of act.
        EventTape tape;
        Watch(tape);
        c.act(*service);
        EXPECT_EQ(tape.entries, c.events);
        EXPECT_EQ(Current(), c.current);
        EXPECT_EQ(service->GetIdMissionsCompleted(), c.completed);
        EXPECT_EQ(StoredSummary(), c.stored);
        // The summary leaves out titles and task data; comparing the full text shows that the
        // store matches the live registry there as well.
        EXPECT_EQ(engine::Prefs::GetString(MissionManager::key), MissionCore::RegistryJson::Write(service->Registry()));
    }
}

// A goes from 2/02/1 to 1/11/0 on failure, then to 2/21/0 when taken again. The last step shows
// that progress counts from task 0 once more, with no index left over from the first attempt.
TEST_F(MissionServiceTest, AMissionTakenAgainPlaysFromItsFirstTask) {
    RegA(*service);
    service->SetDoneCurrentTask();
    service->SetMissionFailed();
    ASSERT_TRUE(service->RegisterMission("A"));
    EXPECT_EQ(Summary(service->Registry()), "A:2/21/0");
    service->SetDoneCurrentTask();
    EXPECT_EQ(Summary(service->Registry()), "A:2/02/1");
}

TEST_F(MissionServiceTest, AMissionWithoutTasksIsRefusedAndNothingBecomesCurrent) {
    // Watching starts before the two bad additions, so the empty tape covers them as well as the
    // failed registration.
    Watch();
    service->AddMission(KillMission("Empty", 0));
    service->AddMission(nullptr);
    EXPECT_FALSE(service->RegisterMission("Empty"));
    EXPECT_TRUE(tape.entries.empty());
    EXPECT_FALSE(service->HasMission("Empty"));
    EXPECT_FALSE(service->HasAnyMissionActivated());
    EXPECT_TRUE(Logged("has no tasks"));
    ClearLog();
}

TEST_F(MissionServiceTest, FetchFillsShortArraysAndEmptyOnes) {
    for (const char* id : {"A", "B", "C"}) service->AddMission(KillMission(id));
    // Three missions are stored. A vector of two takes the first two, an empty one takes none, and
    // one of five takes three and keeps null in the rest. The vector's size is the limit and is
    // never grown.
    std::vector<MissionPtr> two(2), none, five(5);
    EXPECT_EQ(service->FetchMissions(two), 2);
    EXPECT_EQ(two[0]->Id, "A");
    EXPECT_EQ(two[1]->Id, "B");
    EXPECT_EQ(service->FetchMissions(none), 0);
    EXPECT_EQ(service->FetchMissions(five), 3);
    EXPECT_EQ(five[3], nullptr);
}

// Removing B opens a gap between A and C, and D fills it instead of going to the end. Stored order
// is therefore not always the order in which missions were added.
TEST_F(MissionServiceTest, AMissionAddedAfterARemovalTakesItsPlace) {
    for (const char* id : {"A", "B", "C"}) service->AddMission(KillMission(id));
    service->RemoveMission("B");
    service->AddMission(KillMission("D"));
    EXPECT_EQ(StoredSummary(), "A:1/11/0 D:1/11/0 C:1/11/0");
}

}  // namespace
}  // namespace gridtown::testing
