/*
 * Drives the HUD's phone with key taps, button presses and raised PhoneEvents, and checks the
 * badges, events and slide that result. The Phone fixture sets up a progress manager with the
 * badge library first, then lets the HUD be built and finds the phone in it. An EventTape records
 * events in the order they fire; opening the phone adds a badge entry of its own, so tests that
 * compare a single press clear the tape after opening. BarePhone covers the phone prefab alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HudTestUtil.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/ui/PhoneModuleUI.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::EventTape;

// The HUD with its phone, over a progress manager holding the game's badge tree (all new).
class Phone : public HudWorld {
protected:
    ProgressManager* progress = nullptr;
    PhoneModuleUI* phone = nullptr;
    EventTape tape;

    // The library is assigned while the creation batch is still open. This has to run before the
    // fixture's SetUp goes on to watch progress, which is null until then.
    void BeforeHud() override {
        engine::CreationBatch batch(World());
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        progress->library = engine::ContentDatabase::Get().LoadAsset<NotificationLibrary>("data/NotificationLibrary.json");
        ASSERT_NE(progress->library, nullptr);
    }
    void SetUp() override {
        HudWorld::SetUp();
        phone = World().FindObjectOfType<PhoneModuleUI>();
        ASSERT_NE(phone, nullptr) << "the HUD template holds the phone";
        // Watching starts after the HUD is built, so badge updates raised during the build are not
        // on the tape.
        tape.Watch(progress->OnUpdateNotiUI, "badges");
    }
    // True while the badge is still new. The call also fills n, which is not needed here.
    bool BadgeNew(const std::string& id) const {
        int n = 0;
        return progress->PlayerNotification().GetStateNotification(id, n);
    }
    // Reads the object that carries the slide-in animation, so the value changes as the slide
    // moves it.
    glm::vec2 PanelPos() const {
        return phone->_InAnim->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition;
    }
};

TEST_F(Phone, EachBadgeButtonRaisesItsEventThenClearsItsBadgeAndThePhoneStaysOpen) {
    tape.Watch(PhoneEvent::OnCallVehicle, [](float d) { return "call " + std::to_string(int(d)); });
    tape.Watch(PhoneEvent::OnNavigationOpen, "navigation");
    tape.Watch(PhoneEvent::OnOpenShopWeapon, "shop");
    tape.Watch(PhoneEvent::OnOpenLuckySpin, "spin");
    // Ties a button, as a pointer to member, to its badge id and to the first tape entry its press
    // should leave. "call 5" is the float argument 5 written as an int by the watcher above.
    struct Row {
        ButtonNoti PhoneModuleUI::*button;
        const char* badge;
        const char* event;
    } rows[] = {{&PhoneModuleUI::TankBtn, "PHONE_VEHICLE", "call 5"},
                {&PhoneModuleUI::NavigationBtn, "PHONE_NAVIGATION", "navigation"},
                {&PhoneModuleUI::ShopWeaponBtn, "PHONE_SHOP", "shop"},
                {&PhoneModuleUI::LuckySpinBtn, "PHONE_SPIN", "spin"}};
    PhoneEvent::OnCallVehicleAvailable.Raise(true);  // the owned car exists
    for (const Row& row : rows) {
        const ButtonNoti& b = phone->*row.button;
        EXPECT_EQ(b.id, row.badge);
        ASSERT_TRUE(b.Notification->ActiveSelf()) << row.badge << " starts new";
        Tap("Tab");
        ASSERT_TRUE(ui->isPhoneOpen);
        // Done before the tape is cleared, so anything this close raises stays out of the
        // comparison.
        if (hud->navigationInfo) hud->navigationInfo->Close();
        tape.Clear();
        b.button->Press();
        // The order counts: the button's own event comes first and the badge update second.
        EXPECT_EQ(tape.entries, (std::vector<std::string>{row.event, "badges"})) << row.badge;
        EXPECT_FALSE(BadgeNew(row.badge));
        EXPECT_FALSE(b.Notification->ActiveSelf());
        // Navigation closes the phone itself; the others leave it open.
        EXPECT_EQ(ui->isPhoneOpen, std::string(row.event) != "navigation") << row.badge;
        // Tab toggles the phone. After the navigation row it is already closed, and another tap
        // would open it, so the next round's tap would close it instead of opening it.
        if (ui->isPhoneOpen) Tap("Tab");
    }
}

TEST_F(Phone, DisabledButtonsStayDisabledAndOpeningClearsThePhoneBadge) {
    for (engine::Button* b : {phone->HelicopterBtn.Get(), phone->GarageBtn.Get(), phone->PlayerInfoBtn.Get(),
                              phone->AchievementBtn.Get()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->interactable);
    }
    EXPECT_TRUE(phone->SettingBtn->interactable);
    EXPECT_EQ(phone->idPhonebtn, ui->idPhoneBtn) << "phone and HUD button name one badge";
    // A badge id missing from the library would leave its button without a row there, so the
    // phone's own id and those of the four buttons are each looked up.
    for (const std::string& id : {phone->idPhonebtn, phone->TankBtn.id, phone->NavigationBtn.id,
                                  phone->ShopWeaponBtn.id, phone->LuckySpinBtn.id}) {
        bool known = false;
        for (const auto& row : progress->library->datas) known = known || row.id == id;
        EXPECT_TRUE(known) << "badge '" << id << "' is in the badge library";
    }
    ASSERT_TRUE(ui->phoneNotification->ActiveSelf());
    Tap("Tab");
    EXPECT_EQ(tape.entries, std::vector<std::string>{"badges"}) << "opening clears the phone's badge";
    // Clearing the phone's own id is not enough to turn the HUD badge off; it goes dark after the
    // four buttons below have been pressed too.
    EXPECT_TRUE(ui->phoneNotification->ActiveSelf()) << "its four buttons are still new";
    PhoneEvent::OnCallVehicleAvailable.Raise(true);
    // Navigation is pressed last because it closes the phone.
    for (ButtonNoti* b : {&phone->TankBtn, &phone->ShopWeaponBtn, &phone->LuckySpinBtn, &phone->NavigationBtn})
        b->button->Press();
    EXPECT_FALSE(ui->phoneNotification->ActiveSelf());
    EXPECT_FALSE(BadgeNew("PHONE"));
}

TEST_F(Phone, SettingsClosesThePhoneOpensTheScreenHidesTheHudThenReports) {
    tape.Watch(PhoneEvent::OnPhoneClose, "phone closed");
    tape.Watch(hud->settingContext->OnSettingOpenEvt, [](bool open) { return open ? "settings open" : "settings closed"; });
    tape.Watch(PhoneEvent::OnOpenSetting, "setting pressed");
    Tap("Tab");
    tape.Clear();
    phone->SettingBtn->Press();
    // The phone is closed before the settings screen opens, and the press is reported last, when
    // both have happened.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"phone closed", "settings open", "setting pressed"}));
    EXPECT_FALSE(ui->isPhoneOpen);
    EXPECT_TRUE(hud->settingContext->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hud->PlayerHUDCanvas->ActiveSelf());
}

TEST_F(Phone, EveryOpeningReplaysTheSlideFromTheStartAndClosingSlidesBack) {
    engine::Time::SetTimeScale(0);  // the slide runs in real time
    // Taken before the first opening, so this is the resting place outside the screen that later
    // checks compare with.
    const glm::vec2 out = PanelPos();
    Tap("Tab");
    StepReal(1);
    const glm::vec2 in = PanelPos();
    EXPECT_NEAR(in.x, phone->_InAnim->endValueV3.x, 0.5f);
    // Raised directly because Tab would close the open phone. The slide has finished by now, so
    // the panel must jump back from its end position within this call.
    PhoneEvent::OnPhoneOpen.Raise();
    EXPECT_NEAR(PanelPos().x, out.x, 0.5f) << "rewound to the start";
    StepFrames(3);
    // The slide runs towards smaller x, so a drop of more than one unit shows it has started
    // again.
    EXPECT_LT(PanelPos().x, out.x - 1) << "and moving in again";
    StepReal(1);
    EXPECT_NEAR(PanelPos().x, in.x, 0.5f);
    Tap("Tab");
    StepReal(1);
    EXPECT_NEAR(PanelPos().x, out.x, 0.5f);
}

TEST_F(Phone, DestroyingThePhoneDropsEveryOpenAndCloseSubscriber) {
    int heard = 0;
    // The handler is never removed by the test, yet it must be gone once the phone is destroyed:
    // heard stays 0 after OnPhoneOpen and reaches 1 through OnNavigationOpen alone.
    tape.Bind(PhoneEvent::OnPhoneOpen, [&] { ++heard; });
    tape.Bind(PhoneEvent::OnNavigationOpen, [&] { ++heard; });
    engine::World::Destroy(&phone->GetGameObject());
    StepFrames(1);
    EXPECT_TRUE(PhoneEvent::OnPhoneOpen.Empty());
    EXPECT_TRUE(PhoneEvent::OnPhoneClose.Empty());
    PhoneEvent::OnPhoneOpen.Raise();
    EXPECT_EQ(heard, 0);
    PhoneEvent::OnNavigationOpen.Raise();
    EXPECT_EQ(heard, 1) << "the other hubs keep their subscribers";
}

// A phone with no HUD root around it only reports the settings press.
class BarePhone : public gridtown::testing::WorldFixture {};

TEST_F(BarePhone, SettingsWithoutAHudRootOnlyRaisesTheEventAndLogs) {
    // With the phone prefab instantiated by itself there is no settings screen to open, but the
    // press must still raise its event and leave a log line.
    engine::Instantiate(engine::TemplateRef{"ui/Phone.json"});
    StepFrames(1);
    auto* phone = World().FindObjectOfType<PhoneModuleUI>();
    ASSERT_NE(phone, nullptr);
    gridtown::testing::LogCapture log;
    int pressed = 0;
    EventTape tape;
    tape.Bind(PhoneEvent::OnOpenSetting, [&] { ++pressed; });
    phone->SettingBtn->Press();
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log.Contains("no HUD root"));
}

}  // namespace
