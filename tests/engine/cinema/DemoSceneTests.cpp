/*
 * Loads the demo scene and drives it through one continuous run. Later steps build on earlier
 * ones, since the priorities and the axis provider stay as they were left. The camera comes from
 * the scene, so the fixture's own camera and brain pointers stay null and the parts are found by
 * type instead.
 */
#include <gtest/gtest.h>

#include "engine/cinema/CameraBrain.h"
#include "engine/cinema/DollyCart.h"
#include "engine/cinema/FixedCamera.h"
#include "engine/cinema/FreeLookCamera.h"
#include "engine/cinema/ImpulseListener.h"
#include "engine/cinema/ImpulseSource.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "tests/engine/cinema/CinemaTestUtil.h"

using namespace engine;

namespace {

class DemoSceneTest : public gridtown::testing::CinemaTest {};

// The demo scene runs headless: orbit, blend over and back, ride the cart, shake.
TEST_F(DemoSceneTest, OrbitsBlendsRidesAndShakes) {
    ASSERT_NE(World().Scenes().LoadScene("CinemaDemo"), nullptr)
        << (Errors().empty() ? "" : Errors().front());
    StepFrames(1);
    auto* brain = World().FindObjectOfType<CameraBrain>();
    auto* freeLook = World().FindObjectOfType<FreeLookCamera>();
    auto* overview = World().FindObjectOfType<FixedCamera>();
    auto* cart = World().FindObjectOfType<DollyCart>();
    ASSERT_TRUE(brain && freeLook && overview && cart);
    EXPECT_EQ(brain->ActiveVirtualCamera(), freeLook);

    // Mouse X reads 2 on each frame and other axes read 0. The provider stays set until TearDown.
    CinemaInput::SetAxisProvider([](std::string_view axis) { return axis == "Mouse X" ? 2.0f : 0.0f; });
    StepFrames(10);
    EXPECT_NEAR(freeLook->xAxis.value, 60, 1e-3);

    // 20 lifts the fixed camera above the free look, and 5 later drops it below again. 80 frames
    // are 1.6 s, enough for the scene's blend to finish.
    overview->priority = 20;
    StepFrames(1);
    EXPECT_TRUE(brain->IsBlending());
    StepFrames(80);
    Camera* cam = brain->GetComponent<Camera>();
    EXPECT_NEAR(math::Distance(cam->GetTransform().GetPosition(), overview->GetTransform().GetPosition()), 0,
                1e-3);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 500);
    overview->priority = 5;
    StepFrames(80);
    EXPECT_EQ(brain->ActiveVirtualCamera(), freeLook);

    // 10 frames are 0.2 s, so more than 0.5 means over 2.5 units a second.
    const glm::vec3 before = cart->GetTransform().GetPosition();
    StepFrames(10);
    EXPECT_GT(math::Distance(before, cart->GetTransform().GetPosition()), 0.5f);

    World().FindObjectOfType<ImpulseSource>()->GenerateImpulse();
    StepFrames(5);
    EXPECT_NE(brain->GetComponent<ImpulseListener>()->PositionOffset(), glm::vec3(0));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
