#include <cmath>
#include <string>

#include "CharacterTestSupport.h"
#include "game/framework/entity/Interactive.h"

using namespace chars_test;

namespace {

class TimedInteractive : public Interactive {
public:
    float time = 2;
    engine::Event<int> removal;
    engine::Event<int>& OnRemoveRequestEvt() override { return removal; }
    bool TransferID(Entity*) override { return false; }
    void OnSpawned(int) override {}
    bool IsInteractable() const override { return true; }
    float InteractTime() const override { return time; }
    void OnInteract(Interactor*) override {}
};

class InteractionTimerTest : public CharacterWorld {};

// The interaction ends once, on the frame its time runs out, whatever the frame time; frame
// times that divide the interact time exactly bring the countdown to 0 rather than below it.
TEST_F(InteractionTimerTest, EndsOnTheFrameTheTimeRunsOut) {
    struct Case {
        float interactTime, dt;
        bool exact;  // dt divides interactTime with no rounding
    } cases[] = {
        {2.0f, 1.0f / 32, true}, {2.0f, 1.0f / 64, true}, {2.0f, 0.25f, true},  {1.2f, 0.2f, false},
        {2.0f, 1.0f / 60, false}, {2.0f, 0.02f, false},  {0.5f, 0.03f, false}, {0.0f, 1.0f / 30, true},
    };
    Person p = MakePerson({0, 0, 0});
    StepFrames(1);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("interact " + std::to_string(c.interactTime) + " s, frame " + std::to_string(c.dt));
        auto* thing = CreateObject("thing" + std::to_string(n++))->AddComponent<TimedInteractive>();
        thing->time = c.interactTime;
        int ends = 0, endFrame = -1;
        const auto sub = p.interactor->OnEndInteractionEvt.Add([&] { ++ends; });
        p.interactor->Interact(thing);
        ASSERT_TRUE(p.interactor->IsInteracting());
        const float frames = c.interactTime / c.dt;
        const int limit = static_cast<int>(std::ceil(frames)) + 5;
        for (int f = 1; f <= limit && endFrame < 0; ++f) {
            World().Step(c.dt);
            if (ends > 0) endFrame = f;
        }
        ASSERT_GT(endFrame, 0) << "the interaction never ended";
        if (c.exact)
            EXPECT_EQ(endFrame, std::max(1, static_cast<int>(frames)));
        else  // rounding in the sum may leave a sliver for one more frame
            EXPECT_TRUE(endFrame >= frames - 1e-3f && endFrame <= std::ceil(frames) + 1) << endFrame;
        World().Step(c.dt);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(p.interactor->IsInteracting());
        EXPECT_EQ(p.interactor->CurrentInteractTime(), 0.0f);
        p.interactor->OnEndInteractionEvt.Remove(sub);
    }
}

}  // namespace
