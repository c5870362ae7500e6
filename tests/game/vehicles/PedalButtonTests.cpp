#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "game/vehicles/VehiclePedalButton.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::TouchControls;

class PedalTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        World().AddSystem(std::make_unique<engine::InputSystem>());
        pedal = CreateObject("Gas")->AddComponent<VehiclePedalButton>();
        pedal->axisName = "PedalTestAxis";  // in no rig: always live
        pedal->value = 0.8f;
        StepFrames(1);
    }
    engine::PointerEventData Finger(int id) {
        engine::PointerEventData e;
        e.pointerId = id;
        return e;
    }
    VehiclePedalButton* pedal = nullptr;
};

// Held while any finger is on it, let go when the last one lifts or the pedal is hidden, so a
// control set switched off mid-press leaves no throttle behind.
TEST_F(PedalTest, HoldsTheAxisUntilTheLastFingerLiftsOrItIsHidden) {
    auto a = Finger(1), b = Finger(2);
    pedal->OnPointerDown(a);
    pedal->OnPointerDown(b);
    StepFrames(1);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("PedalTestAxis"), 0.8f);
    pedal->OnPointerUp(a);
    StepFrames(1);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("PedalTestAxis"), 0.8f);
    pedal->OnPointerUp(b);
    pedal->OnPointerUp(b);  // a stray release does not go negative
    StepFrames(1);
    EXPECT_EQ(TouchControls::GetAxis("PedalTestAxis"), 0);
    EXPECT_FALSE(pedal->IsHeld());

    pedal->OnPointerDown(a);
    StepFrames(1);
    ASSERT_FLOAT_EQ(TouchControls::GetAxis("PedalTestAxis"), 0.8f);
    pedal->GetGameObject().SetActive(false);
    StepFrames(1);
    EXPECT_EQ(TouchControls::GetAxis("PedalTestAxis"), 0);
    EXPECT_FALSE(pedal->IsHeld());
}

}  // namespace
