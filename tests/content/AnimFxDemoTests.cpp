/*
 * Drives two demo scenes through key taps and checks the state they leave behind. Each test boots
 * its scene, finds the keys component, steps two frames, then reads players, ragdoll or effects
 * through that component. The checks within a test build on each other, so the order of taps
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/demo/AnimDemoKeys.h"
#include "app/demo/FxDemoKeys.h"
#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLayer.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/FXVisual.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "tests/content/DemoSceneFixture.h"

namespace gridtown {
namespace {

using engine::Input;
using engine::KeyCode;

using AnimFxDemoTest = testing::DemoSceneFixture;

TEST_F(AnimFxDemoTest, AnimDemoWalksAimsFallsAndGetsUp) {
    Boot("AnimDemo");
    auto* keys = Find<AnimDemoKeys>();
    ASSERT_NE(keys, nullptr);
    StepFrames(2);
    engine::AnimationPlayer* player = keys->Player();
    engine::ActiveRagdoll* ragdoll = keys->Ragdoll();
    ASSERT_TRUE(player && ragdoll && keys->ChestAim());
    EXPECT_TRUE(ragdoll->IsBuilt());

    Tap(KeyCode::Alpha2);
    // Kept until the end, where the recovered player must be back in this very state object.
    engine::AnimationStatePtr walk = player->GetLayer(AnimDemoKeys::kBaseLayer)->CurrentState();
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(walk->Clip(), nullptr);
    // Compares pointers, so Load has to return the same clip object that is playing.
    EXPECT_EQ(walk->Clip(), engine::AnimationClip::Load(AnimDemoKeys::kWalk));
    EXPECT_TRUE(walk->IsPlaying());

    // Raises the aim weight to 1 first, so the 0 expected after the fall shows a real change.
    Tap(KeyCode::Alpha5);
    EXPECT_FLOAT_EQ(keys->ChestAim()->GetWeight(), 1.0f);

    Tap(KeyCode::G);
    EXPECT_TRUE(ragdoll->IsFreeFall());
    EXPECT_EQ(keys->CurrentPhase(), AnimDemoKeys::Phase::Falling);
    EXPECT_FLOAT_EQ(keys->ChestAim()->GetWeight(), 0.0f);
    StepSeconds(0.5f);
    EXPECT_FALSE(player->IsEnabled());  // the body is the physics' now

    // It lies down on the ground, then gets up by itself and ends animated again, walking as before.
    float lowestHips = 10;
    // Stops after 720 frames at most, so a body that never gets up fails the phase assertion below
    // instead of looping forever. The hips' minimum starts at 10, well above the 0.4 limit, so it
    // passes only if a low position was really seen.
    for (int i = 0; i < 60 * 12 && keys->CurrentPhase() != AnimDemoKeys::Phase::Animated; ++i) {
        StepFrames(1);
        lowestHips = std::min(lowestHips, ragdoll->BodyOf(engine::bones::Hips)->GetPosition().y);
    }
    EXPECT_LT(lowestHips, 0.4f);
    ASSERT_EQ(keys->CurrentPhase(), AnimDemoKeys::Phase::Animated);
    EXPECT_FALSE(ragdoll->IsFreeFall());
    EXPECT_TRUE(ragdoll->AllKinematic());
    EXPECT_TRUE(player->IsEnabled());
    EXPECT_EQ(player->GetLayer(AnimDemoKeys::kBaseLayer)->CurrentState(), walk);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(AnimFxDemoTest, FxDemoPlaysTheShotSoundAndTheExplosion) {
    Boot("FxDemo");
    auto* keys = Find<FxDemoKeys>();
    ASSERT_NE(keys, nullptr);
    StepFrames(2);

    Tap(KeyCode::F);
    AudioPoolObj* shot = keys->LastShot();
    // Fatal assertions guard the pointers, because the following lines dereference them.
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->AudioSource(), nullptr);
    EXPECT_TRUE(shot->AudioSource()->IsPlaying());
    EXPECT_TRUE(shot->GetGameObject().ActiveInHierarchy());

    Tap(KeyCode::X);
    FXVisual* explosion = keys->LastExplosion();
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(explosion->IsActive());
    ASSERT_NE(explosion->Audio(), nullptr);  // the explosion brings its own sound
    EXPECT_TRUE(explosion->Audio()->AudioSource()->IsPlaying());

    Tap(KeyCode::M);
    ASSERT_NE(keys->Other(), nullptr);
    EXPECT_TRUE(keys->Other()->IsActive());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace gridtown
