/*
 * Checks two HUD buttons that raise game events: the tow button, which rests after use, and the
 * phone's call-car button, which waits for the car to be available. Events go onto a tape, so a
 * press that must do nothing shows up as an unchanged entry count. The tow tests also install a
 * counting ad service, because a tow asks for an interstitial. Both buttons are tried by direct
 * press and by their desktop key, which have to obey the same conditions.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudTestUtil.h"
#include "engine/ui/Image.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/UIEvent.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/PhoneModuleUI.h"
#include "game/ui/TowUIContext.h"
#include "tests/support/EventTape.h"

namespace {

// The HUD's tow button, as the HUD root initialised it.
class TowButtonTest : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        ads = CreateObject("Ads")->AddComponent<CountingAds>();
        ThirdPartyPlugin::SetAds(ads);
        tow = hud->towUIContext.Get();
        ASSERT_NE(tow, nullptr);
        controller = tow->towController.Get();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(controller->TownBtn.button.Get(), nullptr);
        ASSERT_NE(controller->CoolDown.Get(), nullptr);
        tape.Watch(UIEvent::OnTowVehicle, "tow");
    }
    // The ad service is held statically while the component belongs to this test's world, so it is
    // cleared before the world is torn down.
    void TearDown() override {
        ThirdPartyPlugin::SetAds(nullptr);
        HudWorld::TearDown();
    }
    void Click() { controller->TownBtn.button->Press(); }
    float Fill() const { return controller->CoolDown->fillAmount; }
    bool ButtonShown() const { return controller->TownBtn.button->GetGameObject().ActiveInHierarchy(); }

    CountingAds* ads = nullptr;
    TowUIContext* tow = nullptr;
    TowController* controller = nullptr;
    gridtown::testing::EventTape tape;
};

TEST_F(TowButtonTest, AClickTowsThenTheButtonRestsSixtySecondsBehindAFillingImage) {
    EXPECT_EQ(tow->timeRelease, 60);
    EXPECT_TRUE(ButtonShown());
    Click();
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"tow"}));
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_TRUE(tow->isTowed);

    // Half of the 60 seconds gives a fill of 30 / 60 = 0.5. The tolerance leaves room for time
    // advancing in whole frames.
    StepReal(30);
    EXPECT_NEAR(Fill(), 0.5f, 0.02f);
    Click();  // inside the cool-down: no tow, no ad
    Tap(TowUIContext::kTowKey);
    EXPECT_EQ(tape.entries.size(), 1u);
    EXPECT_EQ(ads->interstitials, 1);

    // 30 + 31 = 61 seconds, just past the cool-down's end.
    StepReal(31);
    EXPECT_FALSE(tow->isTowed);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    StepReal(5);
    EXPECT_FLOAT_EQ(Fill(), 1.0f) << "the fill stays full";

    // The desktop key presses the button.
    Tap(TowUIContext::kTowKey);
    EXPECT_EQ(tape.entries.size(), 2u);
    EXPECT_EQ(ads->interstitials, 2);
    // A new tow restarts the fill from the bottom, which shows that the key starts the cool-down
    // as a click does.
    EXPECT_LT(Fill(), 0.01f);
}

TEST_F(TowButtonTest, OnActiveTowHidesAndShowsTheButtonAndAHiddenButtonIgnoresTheKey) {
    UIEvent::OnActiveTow.Raise(false);
    EXPECT_FALSE(ButtonShown());
    Tap(TowUIContext::kTowKey);
    EXPECT_TRUE(tape.entries.empty());
    UIEvent::OnActiveTow.Raise(true);
    EXPECT_TRUE(ButtonShown());
    Tap(TowUIContext::kTowKey);
    EXPECT_EQ(tape.entries.size(), 1u);
}

TEST_F(TowButtonTest, NoCoolDownLengthMeansNoCoolDown) {
    for (float length : {0.0f, -5.0f}) {
        // Release() clears what the previous test step left before the new length is set. Two
        // clicks for each of two lengths must give four tows, so the second click of a pair may
        // not be blocked.
        tow->Release();
        tow->timeRelease = length;
        Click();
        EXPECT_FALSE(tow->isTowed) << length;
        EXPECT_FLOAT_EQ(Fill(), 1.0f) << length;
        Click();
    }
    EXPECT_EQ(tape.entries.size(), 4u);
}

// The phone's call-car button: off until the owned car exists, then it calls it 5 m away.
TEST_F(HudWorld, TheCallCarButtonCallsAtFiveMetresOnceTheCarExists) {
    auto* phone = root->GetComponentInChildren<PhoneModuleUI>(true);
    ASSERT_NE(phone, nullptr);
    engine::Button* button = phone->TankBtn.button.Get();
    ASSERT_NE(button, nullptr);
    gridtown::testing::EventTape calls;
    calls.Watch(PhoneEvent::OnCallVehicle, [](float range) { return std::to_string(static_cast<int>(range)); });
    EXPECT_FALSE(button->IsInteractable());
    // The key is tried while the button is off, to show that it can't bypass the disabled state.
    Tap(PhoneModuleUI::kCallKey);
    EXPECT_TRUE(calls.entries.empty());
    PhoneEvent::OnCallVehicleAvailable.Raise(true);
    Tap(PhoneModuleUI::kCallKey);
    button->Press();
    // One entry comes from the key and one from the press, both carrying the same range.
    EXPECT_EQ(calls.entries, (std::vector<std::string>{"5", "5"}));
    PhoneEvent::OnCallVehicleAvailable.Raise(false);
    button->Press();
    EXPECT_EQ(calls.entries.size(), 2u);
}

}  // namespace
