/*
 * Exercises the mark registry through its interface: slots and ids, time-outs, property changes
 * and queries, and then the TransformMarker that keeps a mark on a moving object. MakeRegistry
 * builds the registry together with its init component, which also makes it the current one behind
 * IMapMarking::I(). Marks live in a fixed number of slots that are reused, while ids keep counting
 * up. Time-outs are counted down in steps of the detect interval, so the timed tests step slightly
 * past each check.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/render_tools/MapMarkingConfiguration.h"
#include "game/render_tools/MapMarkingInit.h"
#include "game/render_tools/MapMarkingSystem.h"
#include "game/render_tools/TransformMarker.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

using Mark = IMapMarking::MarkPoint;

class MapMarkingFixture : public WorldFixture {
protected:
    MapMarkingSystem* MakeRegistry(int capacity, float interval = 1) {
        auto conf = std::make_shared<MapMarkingConfiguration>();
        conf->maxTrackPoint = capacity;
        conf->detectInterval = interval;
        // The init component gets its configuration after it has been added. Its set-up runs when
        // the batch closes on return, so the registry is ready for the caller without a frame.
        engine::CreationBatch batch(World());
        auto* go = CreateObject("Marks");
        auto* system = go->AddComponent<MapMarkingSystem>();
        auto* init = go->AddComponent<MapMarkingInit>();
        init->configuration = conf;
        init->mapMarkingSystem = engine::Ref<MapMarkingSystem>(system);
        return system;
    }
    int64_t Add(MapMarkingSystem* s, glm::vec3 p = {0, 0, 0}, std::optional<float> timeOut = std::nullopt) {
        // A start value that is neither an id nor the -1 of a refusal, so an id that was left
        // unwritten would show.
        int64_t id = -2;
        s->AddMark(p, 7, id, timeOut);
        return id;
    }
};

TEST_F(MapMarkingFixture, InitMakesTheRegistryCurrent) {
    auto* s = MakeRegistry(3);
    EXPECT_EQ(IMapMarking::I(), s);
    EXPECT_EQ(s->Capacity(), 3);
    engine::World::Destroy(&s->GetGameObject());
    // The check comes a frame after Destroy, and the current registry has to read as null and not
    // as a stale pointer.
    StepFrames(1);
    EXPECT_EQ(IMapMarking::I(), nullptr) << "a destroyed registry reads as none";
}

TEST_F(MapMarkingFixture, FullRegistryRefusesWithoutUsingAnIdAndFreedSlotsAreReused) {
    auto* s = MakeRegistry(3);
    EXPECT_EQ(Add(s), 0);
    EXPECT_EQ(Add(s, {1, 0, 0}), 1);
    EXPECT_EQ(Add(s, {2, 0, 0}), 2);
    // Starts at 5 to show that a refused AddMark overwrites the id with -1.
    int64_t id = 5;
    EXPECT_FALSE(s->AddMark({}, 0, id));
    EXPECT_EQ(id, -1);
    EXPECT_TRUE(s->RemoveMark(1));
    EXPECT_FALSE(s->RemoveMark(1));
    EXPECT_EQ(s->LastEmptyIndex(), 1);
    // Slot 1 is used again but id 1 is not. The new id is 3, not 4, because the refused mark did
    // not use one up. Queries go in slot order, so the ids come back as 0, 3, 2.
    EXPECT_EQ(Add(s, {9, 0, 0}), 3);
    std::array<Mark, 3> out;
    ASSERT_EQ(s->GetAllMarks(out), 3);
    EXPECT_EQ(out[0].id, 0);
    EXPECT_EQ(out[1].id, 3);
    EXPECT_EQ(out[1].position, glm::vec3(9, 0, 0));
    EXPECT_EQ(out[2].id, 2);
    EXPECT_EQ(out[1].type, 7);
    EXPECT_FALSE(out[1].timeOut.has_value());
}

TEST_F(MapMarkingFixture, TimedMarksCountDownInIntervalStepsAndSlotsForgetOldTimeOuts) {
    auto* s = MakeRegistry(4, 1.0f);
    // With checks at 1, 2 and 3 seconds, 2.5 falls to 1.5, then 0.5, then below zero, so the mark
    // outlives its nominal time until the third check.
    const int64_t timed = Add(s, {}, 2.5f);
    std::array<Mark, 4> out;
    StepSeconds(1.1f);  // first check
    ASSERT_EQ(s->GetAllMarks(out), 1);
    ASSERT_TRUE(out[0].timeOut.has_value());
    EXPECT_FLOAT_EQ(*out[0].timeOut, 1.5f);
    StepSeconds(1.0f);
    EXPECT_EQ(s->GetAllMarks(out), 1);
    StepSeconds(1.0f);  // third check
    EXPECT_EQ(s->GetAllMarks(out), 0);
    // An expired mark is already gone, so its id is no longer known.
    EXPECT_FALSE(s->RemoveMark(timed));

    // The same slot, no time-out: never expires.
    const int64_t lasting = Add(s);
    EXPECT_EQ(s->Slot(0)->id, lasting);
    // Five more checks pass; a time-out left behind in the slot by the earlier mark would end this
    // one.
    StepSeconds(5);
    EXPECT_EQ(s->GetAllMarks(out), 1);

    // Nothing expires at time scale 0.
    Add(s, {}, 0.5f);
    engine::Time::SetTimeScale(0);
    StepSeconds(3);
    EXPECT_EQ(s->GetAllMarks(out), 2);
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST_F(MapMarkingFixture, ANonPositiveIntervalFallsBackToOneSecond) {
    // An interval of 0 logs one error and is replaced by 1, which the arithmetic below confirms:
    // 1.5 drops to 0.5 at the first check and the mark is gone after the second.
    auto* s = MakeRegistry(2, 0);
    EXPECT_EQ(Errors().size(), 1u);
    Add(s, {}, 1.5f);
    std::array<Mark, 2> out;
    StepSeconds(1.1f);
    ASSERT_EQ(s->GetAllMarks(out), 1);
    EXPECT_FLOAT_EQ(*out[0].timeOut, 0.5f);
    StepSeconds(1.0f);
    EXPECT_EQ(s->GetAllMarks(out), 0);
}

TEST_F(MapMarkingFixture, ChangePropertiesRules) {
    auto* s = MakeRegistry(4, 1.0f);
    const int64_t a = Add(s, {}, 1.5f);
    const int64_t b = Add(s);
    EXPECT_FALSE(s->ChangeProperties(99, glm::vec3(1), 3.0f, false));
    // The last argument removes the time-out and wins over the 10 seconds passed with it.
    EXPECT_TRUE(s->ChangeProperties(a, glm::vec3(4, 5, 6), 10.0f, true));  // time-out ignored
    EXPECT_FALSE(s->Slot(0)->hasTimeout);
    EXPECT_EQ(s->Slot(0)->position, glm::vec3(4, 5, 6));
    EXPECT_TRUE(s->ChangeProperties(b, std::nullopt, 0.5f, false));
    EXPECT_FALSE(s->Slot(1)->hasTimeout) << "a time-out given to an untimed mark does not start one";
    const int64_t c = Add(s, {}, 1.0f);
    // This mark already has a time-out, so the new value replaces it. The absent position leaves
    // the old one in place.
    EXPECT_TRUE(s->ChangeProperties(c, std::nullopt, 8.0f, false));
    EXPECT_DOUBLE_EQ(s->Slot(2)->timeOut, 8.0);
    EXPECT_EQ(s->Slot(2)->position, glm::vec3(0));
}

TEST_F(MapMarkingFixture, QueriesWalkEverySlotAndStopWhenTheArrayIsFull) {
    auto* s = MakeRegistry(8);
    std::vector<int64_t> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(Add(s, {float(i), 0, 0}));
    // Empties slots 1 to 4, so the query has to pass over a gap longer than its output array.
    for (int i = 1; i < 5; ++i) s->RemoveMark(ids[i]);  // live in slots 0 and 5
    std::array<Mark, 2> two;
    ASSERT_EQ(s->GetAllMarks(two), 2) << "slot 5 is examined although the array is shorter";
    EXPECT_EQ(two[1].id, ids[5]);

    Add(s, {10, 0, 0});  // slot 1
    std::array<Mark, 1> one;
    int calls = 0;
    // The comma operator counts the call and then accepts the mark, so the first live slot fills
    // the array and ends the walk.
    EXPECT_EQ(s->GetAllMarksWithPredicate(one, [&](const Mark&) { return ++calls, true; }), 1);
    EXPECT_EQ(calls, 1) << "stops once the array is full";
    // Slot 1 now holds x 10 and slot 5 holds x 5, both above 4, while slot 0 with x 0 is rejected.
    EXPECT_EQ(s->GetAllMarksWithPredicate(two, [](const Mark& m) { return m.position.x > 4; }), 2);
    // An empty output is allowed and yields no marks.
    EXPECT_EQ(s->GetAllMarks(std::span<Mark>()), 0);
}

TEST_F(MapMarkingFixture, SphereAndBoxQueriesIncludeTheirBoundary) {
    auto* s = MakeRegistry(4);
    Add(s, {3, 4, 0});  // 5 from the origin
    Add(s, {0, 0, 6});
    std::array<Mark, 4> out;
    EXPECT_EQ(s->GetAllMarksWithinSphere(out, {0, 0, 0}, 5), 1);
    EXPECT_EQ(s->GetAllMarksWithinSphere(out, {0, 0, 0}, 4.99f), 0);
    // Bounds are given as centre and half sizes. This box spans z 0 to 6, x -3 to 3 and y -4 to 4,
    // so both marks lie exactly on its faces. The next one ends at z 5.9 and loses the mark at 6.
    EXPECT_EQ(s->GetAllMarksWithinBounds(out, engine::Bounds{{0, 0, 3}, {3, 4, 3}}), 2);
    EXPECT_EQ(s->GetAllMarksWithinBounds(out, engine::Bounds{{0, 0, 0}, {3, 4, 5.9f}}), 1);
}

TEST_F(MapMarkingFixture, TransformMarkerFollowsItsObjectAndDropsItsMarkWhenDisabled) {
    auto* s = MakeRegistry(2);
    auto* go = CreateObject("Door");
    go->GetTransform().SetPosition({1, 0, 0});
    auto* marker = go->AddComponent<TransformMarker>();
    marker->autoMark = true;
    marker->AddType(3);
    StepFrames(1);
    ASSERT_EQ(marker->Id(), 0);
    std::array<Mark, 2> out;
    ASSERT_EQ(s->GetAllMarks(out), 1);
    EXPECT_EQ(out[0].type, 3);
    // The marker sends the new position by itself during the next frame.
    go->GetTransform().SetPosition({2, 0, 0});
    StepFrames(1);
    s->GetAllMarks(out);
    EXPECT_EQ(out[0].position, glm::vec3(2, 0, 0));

    go->SetActive(false);
    // Switching the object off removes the mark at once, with no frame in between.
    EXPECT_EQ(marker->Id(), -1);
    EXPECT_EQ(s->GetAllMarks(out), 0);
    go->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(marker->Id(), 1) << "a new mark with a new id";
}

// Counts position updates to show a still object sends none.
class CountingRegistry : public engine::Component, public IMapMarking {
    GT_TYPE(CountingRegistry, engine::Component)
public:
    int changes = 0;
    // Accepts any mark and returns a fixed id, so the marker goes on to send updates, which are
    // then counted.
    bool AddMark(const glm::vec3&, int32_t, int64_t& id, std::optional<float>) override {
        id = 42;
        return true;
    }
    bool ChangeProperties(int64_t, std::optional<glm::vec3>, std::optional<float>, bool) override {
        ++changes;
        return true;
    }
    bool RemoveMark(int64_t) override { return true; }
    // The queries find nothing, as this registry stores no marks.
    int32_t GetAllMarks(std::span<MarkPoint>) override { return 0; }
    int32_t GetAllMarksWithinSphere(std::span<MarkPoint>, const glm::vec3&, float) override { return 0; }
    int32_t GetAllMarksWithinBounds(std::span<MarkPoint>, const engine::Bounds&) override { return 0; }
    int32_t GetAllMarksWithPredicate(std::span<MarkPoint>,
                                     const std::function<bool(const MarkPoint&)>&) override {
        return 0;
    }
};
GT_DEFINE_TYPE(CountingRegistry, "Test.CountingRegistry") {}

TEST_F(MapMarkingFixture, AStillMarkerSendsNoUpdatesAndAMovingOneSendsOnePerFrame) {
    auto* registry = CreateObject("Registry")->AddComponent<CountingRegistry>();
    // The marker looks up the current registry, so the counting one has to be installed before
    // frames are stepped.
    IMapMarking::SetI(registry);
    auto* go = CreateObject("Car");
    auto* marker = go->AddComponent<TransformMarker>();
    StepFrames(3);
    EXPECT_EQ(marker->Id(), -1) << "without autoMark it waits for its owner";
    marker->ActiveMarker();
    StepFrames(1);
    // The baseline is taken after the first frame, so whatever the marker sends at activation is
    // not fixed by this test.
    const int afterFirst = registry->changes;
    StepFrames(5);
    EXPECT_EQ(registry->changes, afterFirst);
    for (int i = 0; i < 3; ++i) {
        go->GetTransform().Translate({1, 0, 0});
        StepFrames(1);
    }
    EXPECT_EQ(registry->changes, afterFirst + 3);
}

TEST_F(MapMarkingFixture, NoRegistryMeansTheMarkerWaits) {
    // Clears the current registry explicitly, so the result does not depend on what an earlier
    // test installed.
    IMapMarking::SetI(nullptr);
    auto* marker = CreateObject("Door")->AddComponent<TransformMarker>();
    marker->autoMark = true;
    StepFrames(2);
    EXPECT_EQ(marker->Id(), -1);
    // Waiting is a normal state and must not fill the log.
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace gridtown::testing
