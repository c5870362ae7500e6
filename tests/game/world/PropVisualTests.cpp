/*
 * Plays the break visuals of glass, falling props, hydrants and bins in a stepped world and checks
 * when, or whether, each one reports its end. A test spawns a prop or adds the bare component,
 * starts the visual with InitializeDestroyAnimation and then steps time until the callback can
 * fire. CompletionTime wraps that sequence for the tests that need just the duration. What a
 * visual needs, such as the effect manager, has to exist before the prop is spawned.
 */
#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "game/characters/FXVisualManager.h"
#include "game/world/props/FallingObject.h"
#include "game/world/props/GlassBroken.h"
#include "game/world/props/HardObject.h"
#include "game/world/props/HydrantBroken.h"
#include "tests/game/world/PropTestUtil.h"

namespace {

using props_test::PropFixture;

class Visuals : public PropFixture {
protected:
    // Completion time of a visual, stepped in 0.1 s; -1 when it has not completed by `limit`.
    float CompletionTime(DestructibleGraphic& g, const glm::vec3& hit, float limit = 12) {
        bool done = false;
        int completions = 0;
        g.InitializeDestroyAnimation(hit, [&] {
            done = true;
            ++completions;
        });
        // The check follows the step, so t + 0.1 is the time already played: a visual that ends
        // within the first step gives 0.1, not 0.
        for (float t = 0; t < limit; t += 0.1f) {
            StepSeconds(0.1f);
            if (done) {
                // One more second runs before the count is read, so a callback that fires twice is
                // caught as well.
                StepSeconds(1);
                EXPECT_EQ(completions, 1);
                return t + 0.1f;
            }
        }
        return -1;
    }
};

TEST_F(Visuals, GlassShattersWithForceAndRadiusFromTheHitLength) {
    engine::GameObject* pane = Spawn("templates/props/GlassPane.json");
    ASSERT_NE(pane, nullptr);
    auto* glass = pane->GetComponent<GlassBroken>();
    ASSERT_EQ(glass->glassPiecesRb.size(), 9u);
    // A length of 400 is used as the force unchanged, while 50 is raised to 200 and 1000 is cut to
    // 600. The radius is a hundredth of the force in each row.
    const struct {
        float length, force, radius;
    } cases[] = {{50, 200, 2}, {1000, 600, 6}, {400, 400, 4}};
    for (const auto& c : cases) {
        // One pane serves all the cases, so it is made whole again before the next hit.
        glass->ResetGraphic();
        glass->InitializeDestroyAnimation(glm::vec3(0, 0, c.length), [] {});
        EXPECT_FLOAT_EQ(glass->shatterForce, c.force) << c.length;
        EXPECT_FLOAT_EQ(glass->shatterRadius, c.radius) << c.length;
        EXPECT_FALSE(glass->glassPiecesRb[0]->IsKinematic());
        EXPECT_FALSE(glass->parentCollider->IsEnabled());
    }
}

TEST_F(Visuals, GlassPiecesGoBackToThePaneWhereverItWasPlaced) {
    engine::GameObject* pane = Spawn("templates/props/GlassPane.json");
    auto* prop = pane->GetComponent<HardObject>();
    auto* glass = pane->GetComponent<GlassBroken>();
    prop->ResetStatus(glm::vec3(50, 0, 20), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(CompletionTime(*glass, glm::vec3(50, 1, 19)), 5.0f, 0.05f);
    // The second place lies about 58 units from the first. Pieces put back by a remembered world
    // position would miss the 1.5 tolerance by far.
    prop->ResetStatus(glm::vec3(80, 0, -30), glm::quat(1, 0, 0, 0));
    for (const auto& piece : glass->glassPiecesRb) {
        EXPECT_LT(glm::distance(piece->GetTransform().GetPosition(), glm::vec3(80, 1.15f, -30)), 1.5f);
        EXPECT_TRUE(piece->IsKinematic());
    }
}

TEST_F(Visuals, FallingPropWithoutPushCompletesAfterSixSeconds) {
    engine::GameObject* sign = Spawn("templates/props/SignPost.json");
    auto* falling = sign->GetComponent<FallingObject>();
    ASSERT_NE(falling->rb.Get(), nullptr);
    EXPECT_TRUE(falling->rb->IsKinematic());
    // A zero hit gives no push, so the body stays kinematic and the end comes from elapsed time
    // alone.
    EXPECT_NEAR(CompletionTime(*falling, glm::vec3(0)), 6.0f, 0.05f);
    EXPECT_TRUE(falling->rb->IsKinematic());
    EXPECT_FALSE(falling->col->IsEnabled());
}

TEST_F(Visuals, HydrantSpraysForFiveSecondsAndCompletesAfterEight) {
    // The manager has to stand before the hydrant is spawned, since the effect group is already
    // looked up by the time Spawn returns.
    engine::Instantiate(engine::TemplateRef{"templates/FXVisualManager.json"});
    StepFrames(1);
    engine::GameObject* hydrant = Spawn("templates/props/Hydrant.json");
    auto* broken = hydrant->GetComponent<HydrantBroken>();
    bool done = false;
    broken->InitializeDestroyAnimation(glm::vec3(0), [&] { done = true; });
    ASSERT_NE(broken->waterFx.Get(), nullptr);
    EXPECT_TRUE(broken->waterFx->IsActive());
    // The steps add up to 4.9, 5.1, 7.9 and 8.1 s, one just before and one just after each of the
    // two limits.
    StepSeconds(4.9f);
    EXPECT_TRUE(broken->waterFx->IsActive());
    StepSeconds(0.2f);
    EXPECT_FALSE(broken->waterFx->IsActive()) << "the water stops after 5 s";
    StepSeconds(2.8f);
    EXPECT_FALSE(done);
    StepSeconds(0.2f);
    EXPECT_TRUE(done) << "complete 8 s after the break";
}

TEST_F(Visuals, MissingEffectOrFallingBodyIsLoggedOnceAndTheBreakStillCompletes) {
    ClearLog();
    engine::GameObject* hydrant = Spawn("templates/props/Hydrant.json");  // no effect manager
    EXPECT_TRUE(Logged("no effect group for 'visual_hydrant_water_fx'"));
    EXPECT_NEAR(CompletionTime(*hydrant->GetComponent<HydrantBroken>(), glm::vec3(0)), 8.0f, 0.05f);

    engine::GameObject* go = CreateObject("bare");
    auto* falling = go->AddComponent<FallingObject>();
    EXPECT_TRUE(Logged("has no falling body"));
    // The hit is long enough for a push, but there is no body to take it; the visual still runs
    // its 6 s.
    EXPECT_NEAR(CompletionTime(*falling, glm::vec3(0, 0, 300)), 6.0f, 0.05f);
}

TEST_F(Visuals, SwappedPushBoundsAreOrderedAndLogged) {
    engine::GameObject* go = CreateObject("pane");
    auto* glass = go->AddComponent<GlassBroken>();
    glass->minPushForce = 600;
    glass->maxPushForce = 200;
    ClearLog();
    // The bounds are read when the component wakes; a fresh copy wakes with them.
    engine::GameObject* copy = engine::Instantiate(*go);
    auto* copied = copy->GetComponent<GlassBroken>();
    EXPECT_FLOAT_EQ(copied->minPushForce, 200);
    EXPECT_FLOAT_EQ(copied->maxPushForce, 600);
    EXPECT_TRUE(Logged("swapped"));
}

TEST_F(Visuals, HidingThePropMidBreakEndsTheVisualWithoutCompletion) {
    for (const char* address : {"templates/props/Hydrant.json", "templates/props/SignPost.json",
                                "templates/props/GlassPane.json", "templates/props/Bin.json"}) {
        engine::GameObject* prop = Spawn(address);
        auto* graphic = prop->GetComponent<DestructibleGraphic>();
        bool done = false;
        graphic->InitializeDestroyAnimation(glm::vec3(0, 0, 300), [&] { done = true; });
        StepSeconds(1);
        prop->SetActive(false);
        // Ten seconds outlast the longest of these visuals, the hydrant's 8 s, so a timer that
        // kept running while hidden would have fired.
        StepSeconds(10);
        prop->SetActive(true);
        // Showing the prop again must not resume the old visual, hence the second wait.
        StepSeconds(10);
        EXPECT_FALSE(done) << address;
    }
}

}  // namespace
