/*
 * Checks the rules of the mission service: which missions may start, how reports complete tasks,
 * how a mission ends after its delay, and what is kept in the preferences. Tests load mission data
 * through StartService, register a mission, then send reports or ask for the end and step time. An
 * end takes effect after 1 s of game time, so most tests step 1.1 s before reading the final
 * state. A completed mission can no longer be found by id, while a failed one can be found and
 * taken again, and tests use that difference to tell the two apart.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/game/missions/StoryMissionTestUtil.h"
#include "tests/support/EventTape.h"

namespace {

using gridtown::testing::StoryMission;
using gridtown::testing::StoryWorld;
using gridtown::testing::TaskSpec;

// Adds nothing to StoryWorld; the derived name gives these tests a suite of their own.
class StoryService : public StoryWorld {};

// Nothing registers, nothing is raised and the previous state stays.
TEST_F(StoryService, RefusesWhatCannotRun) {
    // The first task is valid and the second has an empty activity id, so one such task is enough
    // to refuse the whole mission.
    auto noActivity = StoryMission("noActivity", {{"go"}, {""}});
    StartService({StoryMission("ok"), StoryMission("empty", {}), noActivity, StoryMission("done")});
    EXPECT_TRUE(Logged("'empty' has no tasks"));
    EXPECT_TRUE(Logged("'noActivity' has no tasks or a task without MainActivity"));
    ASSERT_TRUE(service->RegisterMission("done"));
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    // Steps past the 1 s end delay, so that "done" is finished and off the current slot before the
    // refusals are tried.
    StepSeconds(1.1f);
    int raised = 0;
    // Attached after "done" was registered, so the expected count of 1 stands for "ok" alone.
    service->OnRegister.Add([&](Mission*) { ++raised; });
    ASSERT_TRUE(service->RegisterMission("ok"));
    // "ok" is running throughout the loop, so a refusal must also leave the current mission in
    // place.
    for (const char* id : {"", "unknown", "empty", "noActivity", "done"}) {
        EXPECT_FALSE(service->RegisterMission(id)) << id;
        EXPECT_EQ(service->currentMissionId, "ok") << id;
    }
    EXPECT_EQ(raised, 1);
}

TEST_F(StoryService, AnIdLoadedTwiceKeepsTheFirst) {
    auto first = StoryMission("same", {{"a"}});
    auto second = StoryMission("same", {{"b"}});
    // The third entry is the first object again. Ids decide, not objects, so one mission remains
    // and its task is "a", from the entry loaded first.
    StartService({first, second, first});
    EXPECT_EQ(service->missions.size(), 1u);
    EXPECT_TRUE(Logged("'same' loaded twice"));
    ASSERT_NE(service->TryGetMissionById("same"), nullptr);
    EXPECT_EQ(service->TryGetMissionById("same")->Tasks[0].ActivityID, "a");
}

// A mission that failed starts clean when taken again: flags and tasks reset, first task current.
TEST_F(StoryService, AFailedMissionStartsCleanWhenTakenAgain) {
    StartService({StoryMission("m", {{"a"}, {"b"}})});
    ASSERT_TRUE(service->RegisterMission("m"));
    activity->OnDestination("a", "CLEAR");
    EXPECT_EQ(service->currentTaskId, "b");
    service->EndMission(true, 1, MissionEndType::FAILED);
    StepSeconds(1.1f);
    Mission* m = service->TryGetMissionById("m");
    ASSERT_NE(m, nullptr);
    // The flag is set for a failed mission too: it says that the mission ended, and missionEndType
    // says how.
    EXPECT_TRUE(m->IsMissionComplete);
    ASSERT_TRUE(service->RegisterMission("m"));
    EXPECT_FALSE(m->IsMissionComplete);
    // A running mission can read FAILED here, so the end type means something only once the
    // mission has ended.
    EXPECT_EQ(m->missionEndType, MissionEndType::FAILED);
    EXPECT_FALSE(m->Tasks[0].IsTaskComplete);
    EXPECT_FALSE(service->CheckMissionCompleted());
    // Before the failure the current task was "b". A report for "a" counts again only because the
    // new start put the first task back in turn.
    activity->OnDestination("a", "CLEAR");
    EXPECT_TRUE(m->Tasks[0].IsTaskComplete);
}

// One report: the value sent, the threshold and comparison it is checked against, and whether the
// task must then be complete.
struct ReportCase {
    ParamType type;
    const char* threshold;
    const char* value;
    bool complete;
};

// Numbers are read with a point whatever the locale; what does not parse leaves the task open.
TEST_F(StoryService, ReportsAreCheckedAgainstTheTaskThreshold) {
    // The comparisons are strict, so 2.5 against 2.5 stays open, and text must match in case.
    // "3,5" has to be rejected as a whole: reading just its leading 3 would pass, since 3 is
    // greater than 2.5.
    const ReportCase cases[] = {
        {ParamType::GREATER_THAN, "2.5", "3", true},    {ParamType::GREATER_THAN, "2.5", "2.5", false},
        {ParamType::LESS_THAN, "2.5", "2.25", true},    {ParamType::LESS_THAN, "2.5", "7", false},
        {ParamType::EQUAL, "CLEAR", "CLEAR", true},     {ParamType::EQUAL, "CLEAR", "clear", false},
        {ParamType::GREATER_THAN, "2.5", "3,5", false}, {ParamType::LESS_THAN, "abc", "1", false},
    };
    std::vector<std::shared_ptr<MissionData>> datas;
    // Gives each case its own mission, m0 to m7. The second task keeps a passing report from
    // ending the mission, so the result shows in currentTaskId moving from "t" to "next".
    for (size_t i = 0; i < std::size(cases); ++i)
        datas.push_back(
            StoryMission("m" + std::to_string(i), {{"t", cases[i].type, cases[i].threshold}, {"next"}}));
    StartService(datas);
    // This locale writes decimals with a comma, so a locale-bound parser could read "2.5" as 2 and
    // "3,5" as 3.5. The call returns null where the locale is not installed; the cases then run
    // under the current one and there is nothing to restore.
    const char* commaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string id = "m" + std::to_string(i);
        ASSERT_TRUE(service->RegisterMission(id));
        activity->OnDestination("t", cases[i].value);
        EXPECT_EQ(service->TryGetMissionById(id)->Tasks[0].IsTaskComplete, cases[i].complete) << id;
        EXPECT_EQ(service->currentTaskId, cases[i].complete ? "next" : "t") << id;
    }
    if (commaLocale) std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(Logged("'3,5' for task 't' against '2.5' is not a number"));

    // Drops the earlier lines so that the match below can come only from the next report.
    ClearLog();
    activity->OnDestination("next", "CLEAR");  // the last case's current task is "t"
    EXPECT_TRUE(Logged("Please complete the previous tasks."));
}

// The last task's report ends the mission completed after the 1 s delay; the police are off
// meanwhile, a second EndMission changes nothing and the finished id is stored.
TEST_F(StoryService, TheDelayedEndCompletesOnceAndStoresTheFinishedList) {
    StartService({StoryMission("a"), StoryMission("b")});
    gridtown::testing::EventTape tape;
    // Events are written as text to check their order and values together. A bool prints as 1 or
    // 0, so "end 11" is true followed by the number of COMPLETED.
    tape.Watch(service->OnEndMission, [](bool v, int, MissionEndType m) {
        return "end " + std::to_string(v) + std::to_string(static_cast<int>(m));
    });
    tape.Watch(service->OnCancelMissionScene,
               [](MissionEndType m) { return "close " + std::to_string(static_cast<int>(m)); });
    ASSERT_TRUE(service->RegisterMission("b"));
    EXPECT_FALSE(police->IsActive);
    activity->OnDestination("go", "CLEAR");
    // The last task's report has already begun the end as COMPLETED. Were this call accepted, the
    // tape would show a further entry or another end type.
    service->EndMission(true, 0, MissionEndType::FAILED);
    engine::Time::SetTimeScale(0.5f);
    // At half speed 1.5 s counts as 0.75 s, short of the delay. The later 0.6 s adds 0.3 s, which
    // makes 1.05 s and lets the end through.
    StepSeconds(1.5f);
    EXPECT_EQ(service->currentMissionId, "b") << "the delay runs on scaled time";
    EXPECT_FALSE(police->IsActive);
    StepSeconds(0.6f);
    // The time scale is static, so it is put back before the rest of the test steps time at normal
    // speed.
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(service->currentMissionId.empty());
    EXPECT_TRUE(police->IsActive);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"end 11", "close 1"}));
    EXPECT_EQ(engine::Prefs::GetString("currentListId"), "b");
    EXPECT_EQ(service->TryGetMissionById("b"), nullptr);

    ASSERT_TRUE(service->RegisterMission("a"));
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    StepSeconds(1.1f);
    // Ids are joined with "/" in the order of finishing, not of loading: "b" ended first.
    EXPECT_EQ(engine::Prefs::GetString("currentListId"), "b/a");
}

// A mission registered during the delay keeps running, with the police off, and keeps its flags.
TEST_F(StoryService, TheDelayedEndNeverClearsAMissionRegisteredMeanwhile) {
    StartService({StoryMission("a"), StoryMission("b")});
    ASSERT_TRUE(service->RegisterMission("a"));
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    StepSeconds(0.5f);
    ASSERT_TRUE(service->RegisterMission("b"));
    // 0.5 s and 0.7 s make 1.2 s, so the delay of "a" runs out while "b" is current. The end must
    // still store "a", but it may not clear the current id or bring the police back.
    StepSeconds(0.7f);
    EXPECT_EQ(service->currentMissionId, "b");
    EXPECT_FALSE(police->IsActive);
    EXPECT_FALSE(service->TryGetMissionById("b")->IsMissionComplete);
    EXPECT_FALSE(service->CheckMissionCompleted());
    EXPECT_EQ(engine::Prefs::GetString("currentListId"), "a");
}

// The countdown asks for the end when it runs out; the mission manager answers FAILED. A later
// mission whose own clock never ran is not failed by the earlier time-up.
TEST_F(StoryService, TimeUpFailsOnlyTheMissionWhoseClockRanOut) {
    // The last argument is the time limit in seconds, and 0 means none. Registering does not start
    // the clock; StartTickingTimeOfMission does.
    StartService({StoryMission("timed", {{"go"}}, 3), StoryMission("free", {{"go"}}, 0)});
    ASSERT_TRUE(service->RegisterMission("timed"));
    service->StartTickingTimeOfMission();
    StepSeconds(2.1f);
    service->StartTickingTimeOfMission();  // a second start while it runs changes nothing
    // The clock goes down in whole seconds: after 2.1 s it reads 3 - 2 = 1, not 0.9.
    EXPECT_FLOAT_EQ(service->currentTimeTicker, 1);
    StepSeconds(1.0f);
    EXPECT_TRUE(Logged("TimeUp"));
    // Time-up came at 3 s and merely asks for the end, so the end delay still has to pass before
    // the mission is cleared.
    StepSeconds(1.1f);
    EXPECT_TRUE(service->currentMissionId.empty());
    EXPECT_EQ(service->TryGetMissionById("timed")->missionEndType, MissionEndType::FAILED);

    ASSERT_TRUE(service->RegisterMission("free"));
    EXPECT_FALSE(service->TimeIsUp());
    service->StartTickingTimeOfMission();  // no time limit: nothing to count
    StepSeconds(0.5f);
    // If the earlier time-up still counted, "free" would end as FAILED and could still be found by
    // id.
    activity->OnDestination("go", "CLEAR");
    StepSeconds(1.1f);
    EXPECT_EQ(service->TryGetMissionById("free"), nullptr) << "completed, so no longer found";
}

// A result table holds the close until the player leaves it; the tutorial closes its own scenes.
TEST_F(StoryService, TheSceneCloseWaitsForItsHoldsAndSkipsTheTutorialsMissions) {
    StartService({StoryMission("a"), StoryMission("tutorial")});
    std::vector<MissionEndType> closes;
    service->OnCancelMissionScene.Add([&](MissionEndType m) { closes.push_back(m); });
    ASSERT_TRUE(service->RegisterMission("a"));
    // The hold is taken before the end begins, so that it is in place when the delay runs out and
    // the close would be raised.
    service->HoldSceneClose();
    service->EndMission(true, 0, MissionEndType::FAILED);
    StepSeconds(1.1f);
    EXPECT_TRUE(closes.empty());
    // Releasing the hold raises the waiting close at once, with no time step, and it still carries
    // the end type of the mission that ended.
    service->ReleaseSceneClose();
    EXPECT_EQ(closes, (std::vector<MissionEndType>{MissionEndType::FAILED}));

    // The second argument marks the mission as the tutorial's. It ends like others, but no close
    // is raised, so the count stays at 1.
    ASSERT_TRUE(service->RegisterMission("tutorial", true));
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    StepSeconds(1.1f);
    EXPECT_EQ(closes.size(), 1u);
}

// The manager's event carries the outcome: true ends the current mission as completed, so "a" is
// no longer found, and false ends it as failed, so "b" is.
TEST_F(StoryService, TheEndRequestIsAnswered) {
    StartService({StoryMission("a"), StoryMission("b")});
    ASSERT_TRUE(service->RegisterMission("a"));
    manager->OnEndMission.Raise(true);
    EXPECT_TRUE(service->allCompleted);
    StepSeconds(1.1f);
    EXPECT_EQ(service->previousMissionId, "a");
    EXPECT_EQ(service->TryGetMissionById("a"), nullptr);
    ASSERT_TRUE(service->RegisterMission("b"));
    manager->OnEndMission.Raise(false);
    StepSeconds(1.1f);
    EXPECT_EQ(service->TryGetMissionById("b")->missionEndType, MissionEndType::FAILED);
    EXPECT_TRUE(service->currentMissionId.empty());
}

// A stored text, the number of missions loaded beside it, and the ids the service should then
// hold.
struct StoredCase {
    const char* stored;
    size_t missions;
    std::vector<std::string> loaded;
};

// The list has as many slots as there are missions: 12 stored ids with 10 missions keep m0 to m9.
// An empty id between two separators keeps its slot, while an empty text gives no ids at all.
TEST_F(StoryService, TheFinishedListKeepsTheFirstSlotsOfWhatWasStored) {
    const StoredCase cases[] = {
        {"m0/m1/m2/m3/m4/m5/m6/m7/m8/m9/m10/m11",
         10,
         {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"}},
        {"a//b", 4, {"a", "", "b"}},
        {"", 3, {}},
    };
    for (const StoredCase& c : cases) {
        // The text must be stored before Initialize, which reads it. A fresh service per case
        // keeps one list from leaking into the next.
        engine::Prefs::SetString("currentListId", c.stored);
        auto* fresh = CreateObject("Service")->AddComponent<MissionSystem>();
        // The missions are named m0, m1 and so on, so "a" and "b" match none of them and are kept
        // all the same: loading does not filter by known ids.
        for (size_t i = 0; i < c.missions; ++i) fresh->datas.push_back(StoryMission("m" + std::to_string(i)));
        fresh->Initialize();
        EXPECT_EQ(fresh->CompletedIds(), c.loaded) << c.stored;
    }
    EXPECT_TRUE(Logged("holds 12 ids for 10 missions"));
}

// A value of another type under the key must not stop the start: it is logged and the list begins
// empty.
TEST_F(StoryService, AFinishedListThatIsNotATextStartsEmpty) {
    engine::Prefs::SetInt("currentListId", 7);
    StartService({StoryMission("a")});
    EXPECT_TRUE(service->CompletedIds().empty());
    EXPECT_TRUE(Logged("'currentListId' is not a text"));
}

TEST_F(StoryService, NextMissionWrapsAndDefaultListsComeFirst) {
    auto always = StoryMission("always", {{"go"}}, 0, TypeMission::Vehicle);
    // The second list holds the default missions, which are placed ahead of the others.
    StartService({StoryMission("v1", {{"go"}}, 0, TypeMission::Vehicle), StoryMission("p1"),
                  StoryMission("v2", {{"go"}}, 0, TypeMission::Vehicle)},
                 {always});
    // No mission has been taken yet, so there is no place to count on from and the answer is
    // empty.
    EXPECT_EQ(service->TryGetNextMissionID(TypeMission::Vehicle), "");
    ASSERT_TRUE(service->RegisterMission("v2"));
    service->EndMission(true, 0, MissionEndType::FAILED);
    StepSeconds(1.1f);
    // The Vehicle order is always, v1, v2. The last one taken was v2, so the next wraps round to
    // "always".
    EXPECT_EQ(service->TryGetNextMissionID(TypeMission::Vehicle), "always");
    // "p1" is loaded, yet the answer is empty because the last mission taken is of the other type.
    EXPECT_EQ(service->TryGetNextMissionID(TypeMission::Player), "");
    std::vector<std::string> ids;
    for (const auto& m : service->TryGetListDefaultUnlockMissions()) ids.push_back(m->Id);
    // Missions come grouped by type, so v2 stands before p1 although it was loaded after it. The
    // default mission appears twice and is not merged.
    EXPECT_EQ(ids, (std::vector<std::string>{"always", "always", "v1", "v2", "p1"}));
    // The default entry and the mission found by id are separate objects under one id, so state
    // set on one does not show on the other.
    EXPECT_NE(service->TryGetListDefaultMissionsByType(TypeMission::Vehicle)[0].get(),
              service->TryGetMissionById("always"));
}

}  // namespace
