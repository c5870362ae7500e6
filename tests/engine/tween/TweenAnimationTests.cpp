/*
 * Plays TweenAnimation components on scene objects and checks the result after a known number of
 * 0.02 s frames. Each test sets the fields before it steps, because the component builds its tween
 * from them in Start, during the first stepped frame. Neither test sets a duration, and the
 * halfway checks after 25 frames rest on a default of one second.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTargets.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Stands in for a UI element that can be faded.
class FakeGroup : public Component, public IAlphaTarget {
public:
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

class TweenAnimationTest : public gridtown::testing::WorldFixture {};

TEST_F(TweenAnimationTest, PlaysForwardsBackwardsAndRewinds) {
    GameObject* go = CreateObject("panel");
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->endValueV3 = {2, 0, 0};
    anim->easeType = Ease::Linear;
    // Keeps the finished tween alive, as the rest of the test plays it backwards and forwards
    // again.
    anim->autoKill = false;
    int completes = 0, rewinds = 0;
    anim->onComplete.Add([&] { ++completes; });
    anim->onRewind.Add([&] { ++rewinds; });
    StepFrames(52);  // Start builds it; it plays from the next frame
    EXPECT_FLOAT_EQ(go->GetTransform().GetLocalPosition().x, 2);
    EXPECT_EQ(completes, 1);

    anim->PlayBackwards();
    StepFrames(25);
    EXPECT_NEAR(go->GetTransform().GetLocalPosition().x, 1, 1e-4);
    // 25 + 30 frames exceed the 50 needed, and reaching the start by playing backwards fires
    // onRewind.
    StepFrames(30);
    EXPECT_FLOAT_EQ(go->GetTransform().GetLocalPosition().x, 0);
    EXPECT_EQ(rewinds, 1);

    // Rewind cuts this pass off about halfway, so it adds no completion: the second one counted
    // below comes from the full pass after it.
    anim->PlayForward();
    StepFrames(25);
    anim->Rewind();
    EXPECT_FLOAT_EQ(go->GetTransform().GetLocalPosition().x, 0);
    StepFrames(10);
    EXPECT_FLOAT_EQ(go->GetTransform().GetLocalPosition().x, 0);  // rewound tweens wait
    anim->PlayForward();
    StepFrames(60);
    EXPECT_FLOAT_EQ(go->GetTransform().GetLocalPosition().x, 2);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenAnimationTest, FadesAnAlphaTargetOnItsObjectAndDiesWithIt) {
    GameObject* go = CreateObject("fade");
    auto* group = go->AddComponent<FakeGroup>();
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::AnimationType::Fade;
    anim->endValueFloat = 0;
    anim->easeType = Ease::Linear;
    anim->autoPlay = false;
    StepFrames(30);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    anim->Play();
    StepFrames(25);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    // FakeGroup has two bases, so these two pointers can hold different addresses and must still
    // find the same tween.
    EXPECT_TRUE(Tweens::IsTweening(static_cast<IAlphaTarget*>(group)));
    EXPECT_TRUE(Tweens::IsTweening(group));  // the same target through either type
    World::Destroy(go);
    StepFrames(50);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

}  // namespace
