/*
 * Checks how CreatorMission turns the mission service's current task into a tracker object made
 * from a template. A scratch content folder holds a template whose one component is TapeTracker,
 * so a tracker the factory builds leaves "init" and "start" notes in a static list. The tests add
 * a mission, register it or mark tasks done, step frames, and compare that list in order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/World.h"
#include "game/missions/side/CreatorMission.h"
#include "tests/game/missions/MissionTestUtil.h"

// A tracker that notes what happened to it, in order, in one shared list.
class TapeTracker : public engine::Component, public CreatorMission::ITracker {
    GT_TYPE(TapeTracker, engine::Component)
public:
    // Static because the factory creates the trackers and the tests hold no pointer to them. The
    // notes outlive their tracker, so SetUp clears them.
    static inline std::vector<std::string> notes;
    void Init(const MissionCore::TaskPtr& task) override {
        notes.push_back("init " + task->IdTask);
        task_ = task;
    }

protected:
    // "start none" would mean the tracker started before Init gave it a task.
    void Start() override { notes.push_back(std::string("start ") + (task_ ? task_->IdTask : "none")); }

private:
    MissionCore::TaskPtr task_;
};
GT_DEFINE_TYPE(TapeTracker, "TapeTracker") {}

namespace gridtown::testing {
namespace {

// The factory with the kill kind mapped to a tracker template in a scratch content folder.
class CreatorMissionTest : public MissionWorld {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from deleting each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("gt_creator_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "templates");
        // The stream is a temporary, so the file is written and closed before the content root
        // moves here.
        std::ofstream(dir_ / "templates" / "Tracker.json")
            << R"({"root": {"name": "Tracker", "components": [{"type": "TapeTracker"}]}})";
        MissionWorld::SetUp();
        previousRoot_ = engine::ContentDatabase::Get().Root().string();
        engine::ContentDatabase::Get().SetRoot(dir_.string());
        TapeTracker::notes.clear();
    }
    void TearDown() override {
        // The world goes while the scratch root is still set; the folder is removed last, once
        // nothing points to it.
        MissionWorld::TearDown();
        engine::ContentDatabase::Get().SetRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
    }
    CreatorMission* StartFactory(std::vector<CreatorMission::Element> elements) {
        auto* factory = CreateObject("Creator")->AddComponent<CreatorMission>();
        factory->elements = std::move(elements);
        StepFrames(1);
        return factory;
    }
    static CreatorMission::Element Kill() { return {"MissionCore.KillTargetTask", {"templates/Tracker.json"}}; }
    std::vector<std::string> Notes() const { return TapeTracker::notes; }

    std::filesystem::path dir_;
    std::string previousRoot_;
};

TEST_F(CreatorMissionTest, TheFirstTrackerIsMadeInsideTheRegistrationAndTheNextAfterATaskIsDone) {
    MissionManager* service = StartService();
    CreatorMission* factory = StartFactory({Kill()});
    service->AddMission(KillMission("A", 2));
    // Not_active tasks make nothing.
    EXPECT_TRUE(Notes().empty());
    size_t childrenDuringRegister = 0;
    // Counting inside the event shows that the tracker exists before RegisterMission returns,
    // which a count taken afterwards could not tell.
    service->OnRegisterMission.Add([&](const std::string&) {
        childrenDuringRegister = factory->GetTransform().ChildCount();
    });
    ASSERT_TRUE(service->RegisterMission("A"));
    EXPECT_EQ(childrenDuringRegister, 1u);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"init task0"}));
    StepFrames(1);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"init task0", "start task0"}));
    service->SetDoneCurrentTask();
    StepFrames(1);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"init task0", "start task0", "init task1", "start task1"}));
    // The mission has two tasks, so finishing the second leaves nothing to build and the notes
    // stay at four.
    service->SetDoneCurrentTask();
    StepFrames(1);
    EXPECT_EQ(Notes().size(), 4u);
}

TEST_F(CreatorMissionTest, AKindWithoutTemplateMakesNoTrackerAndBadElementsAreSkipped) {
    MissionManager* service = StartService();
    LogCapture log;
    // The first element has a template but no kill task matches its kind; the second has an empty
    // kind and is the one logged.
    CreatorMission* factory = StartFactory({{"MissionCore.NoSuchTask", {"templates/Tracker.json"}}, {"", {}}});
    EXPECT_TRUE(log.Contains("names no task kind"));
    service->AddMission(KillMission("A", 1));
    ASSERT_TRUE(service->RegisterMission("A"));
    StepFrames(1);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(factory->GetTransform().ChildCount(), 0u);
    EXPECT_TRUE(service->HasAnyMissionActivated());
}

TEST_F(CreatorMissionTest, AFactoryStartingWhileAMissionIsCurrentBuildsItsTask) {
    MissionManager* service = StartService();
    service->AddMission(KillMission("A", 2));
    ASSERT_TRUE(service->RegisterMission("A"));
    // task0 is done before the factory exists, so the factory has to pick up task1 from the
    // mission already current when it starts.
    service->SetDoneCurrentTask();
    StartFactory({Kill()});
    EXPECT_EQ(Notes(), (std::vector<std::string>{"init task1", "start task1"}));
}

}  // namespace
}  // namespace gridtown::testing
