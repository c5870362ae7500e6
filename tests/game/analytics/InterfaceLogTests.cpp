/*
 * Raises events on interface sources such as shops, the HUD, the phone and the lucky wheel, and
 * checks the analytics names that the loggers send in response. A raised event reaches a logger,
 * which writes to the recording sink; Sent then returns and empties that record. Ad triggers are
 * counted separately by the base fixture, through the activity tracker. The tests first call
 * Started, except the duplicate-mapping one, which queries its logger directly. They also cover
 * missing references, destroyed loggers and duplicate table entries.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/activity/IngameAdsHandler.h"
#include "game/analytics/LogBuyItem.h"
#include "game/analytics/LogHairSalon.h"
#include "game/analytics/LogInteractGameplayUI.h"
#include "game/analytics/LogLuckySpin.h"
#include "game/analytics/LogNavigation.h"
#include "game/analytics/LogPhoneInteraction.h"
#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/ShopUIContext.h"
#include "game/customisation/salon/HaiSalonUIContext.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/UIEvent.h"
#include "game/ui/UIHealing.h"
#include "game/ui/UITopGamePlay.h"
#include "game/world/rewards/LuckySpinManager.h"
#include "game/world/rewards/WheelOfFortuneMechanicsVerAutoSlide.h"
#include "tests/game/analytics/AnalyticsFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Names = std::vector<std::string>;

// The city's HUD loggers and the garage's purchase logger over bare sources.
class InterfaceLogs : public gridtown::testing::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // Components created here wake when the batch ends, at the close of this method. By then
        // the references and the mapping table below are filled in, so the loggers find them set.
        engine::CreationBatch batch(World());
        shops = Add<ShopUIContext>("Shops");
        parts = Add<CarCustomizeContext>("CarParts");
        salon = Add<HaiSalonUIContext>("Salon");
        top = Add<UITopGamePlay>("Top");
        heal = Add<UIHealing>("Heal");
        auto* wheelObj = CreateObject("Wheel");
        wheel = wheelObj->AddComponent<WheelOfFortuneMechanicsVerAutoSlide>();
        // The wheel and its controller sit on the same object and are joined by hand, as no scene
        // file does it here.
        wheel->controller = wheelObj->AddComponent<LuckySpinManager>();

        auto* buy = Add<LogBuyItem>("LogBuyItem");
        buy->context = shops;
        buy->carCustomizeContext = parts;
        Add<LogHairSalon>("LogHairSalon")->haiSalonUIContext = salon;
        auto* hud = Add<LogInteractGameplayUI>("LogInteractGameplayUI");
        hud->uITopGamePlay = top;
        hud->uIHealing = heal;
        hud->luckySpin = wheel;
        Add<LogPhoneInteraction>("LogPhoneInteraction");
        Add<LogLuckySpin>("LogLuckySpin")->luckySpin = wheel;
        navigation = Add<LogNavigation>("LogNavigation");
        navigation->mappings = {{"GYM", Activity_NavigationUI::GYM_CENTER},
                                {"HIDEOUT", Activity_NavigationUI::HIDEOUT}};
    }
    void Started() {
        // Runs a frame, then throws away what startup sent, so a test's first Sent and
        // TakeTriggers report its own actions alone. Components a test adds beforehand go through
        // the same frame.
        StepFrames(1);
        Sent();
        TakeTriggers();
    }

    ShopUIContext* shops = nullptr;
    CarCustomizeContext* parts = nullptr;
    HaiSalonUIContext* salon = nullptr;
    UITopGamePlay* top = nullptr;
    UIHealing* heal = nullptr;
    WheelOfFortuneMechanicsVerAutoSlide* wheel = nullptr;
    LogNavigation* navigation = nullptr;
};

TEST_F(InterfaceLogs, EachSourceSendsItsEventAndOnlyEquipsAndHudButtonsAskForAnAd) {
    Started();
    struct Case {
        const char* what;
        std::function<void()> act;
        Names sent;
        int triggers;
    };
    // The cases share one world and run in this order. Names are compared exactly and in sequence,
    // so a missing, extra or reordered event fails. Opening the wheel by its sticker sends two
    // names, one from the HUD and one from the wheel. An intro ending at GYM goes through the
    // mapping table and becomes nav_intro_gymcenter, while PARK has no entry and sends nothing.
    const std::vector<Case> cases = {
        {"shop equip", [&] { shops->OnEquipUICustomization.Raise("ShirtBasic"); }, {"buy_equip_ShirtBasic"}, 1},
        {"shop purchase", [&] { shops->OnBuyUICustomizatiom.Raise("ShirtBasic"); }, {"buy_item_ShirtBasic"}, 0},
        {"car-part fit", [&] { parts->OnEquipUICustomizatiom.Raise("PaintBlue"); }, {"buy_equip_PaintBlue"}, 1},
        {"car-part purchase", [&] { parts->OnBuyUICustomizatiom.Raise("PaintBlue"); }, {"buy_item_PaintBlue"}, 0},
        {"heal", [&] { heal->OnHealingActivate.Raise(); }, {"main_heal"}, 1},
        {"pause", [&] { top->ClickPause(); }, {"main_pause"}, 1},
        {"tow", [] { UIEvent::OnTowVehicle.Raise(); }, {"main_crane"}, 1},
        {"phone toggle", [] { PhoneEvent::OnPhoneOpen.Raise(); }, {"main_openphone"}, 1},
        {"phone call car", [] { PhoneEvent::OnCallVehicle.Raise(40.0f); }, {"phone_click_callcar"}, 0},
        {"phone close", [] { PhoneEvent::OnClickCloseButton.Raise(); }, {"phone_click_close"}, 0},
        {"phone ammo shop", [] { PhoneEvent::OnOpenShopWeapon.Raise(); }, {"phone_click_bulletshop"}, 0},
        {"phone lucky wheel", [] { PhoneEvent::OnOpenLuckySpin.Raise(); }, {"phone_click_lucky"}, 0},
        {"lucky sticker", [&] { wheel->OpenBySticker(); }, {"main_luckywheel", "lucky_open"}, 0},
        {"free spin", [&] { wheel->OnFreeSpin.Raise(); }, {"lucky_draw_free"}, 0},
        {"ad spin", [&] { wheel->OnAdsSpin.Raise(); }, {"lucky_draw_reward"}, 0},
        {"wheel closed", [&] { wheel->OnDisablePopup.Raise(); }, {"lucky_close"}, 0},
        {"intro end", [] { GameWorldEvent::OnStopIntro.Raise("GYM"); }, {"nav_intro_gymcenter"}, 0},
        {"unmapped intro", [] { GameWorldEvent::OnStopIntro.Raise("PARK"); }, {}, 0},
    };
    for (const Case& c : cases) {
        c.act();
        // Sent and TakeTriggers also reset what they return, so a leftover from one case can't be
        // counted in the next.
        EXPECT_EQ(Sent(), c.sent) << c.what;
        EXPECT_EQ(TakeTriggers(), c.triggers) << c.what;
    }
    engine::Time::SetTimeScale(1);  // the wheel's popup froze the game
}

TEST_F(InterfaceLogs, ASalonPurchaseSendsHairThenColourAndTheTwoTriggersMakeOneInterstitial) {
    // Added before Started so that the handler has been through a frame before the first equip.
    Add<IngameAdsHandler>("IngameAdsHandler")->mainScene = "City";
    Started();
    salon->OnEquipItem.Raise("HairShort");
    salon->OnEquipItem.Raise("HairColorRed");
    EXPECT_EQ(Sent(), (Names{"buy_equip_HairShort", "buy_equip_HairColorRed"}));
    // This counts trigger events, not ads shown: both equips raise one, and the handler merges
    // them into the single interstitial checked below.
    EXPECT_EQ(TakeTriggers(), 2);
    // The interstitial is checked after two frames, not straight after the equips, so the handler
    // may answer the triggers later than the call that raised them.
    StepFrames(2);
    EXPECT_EQ(sink->interstitials, 1);
}

TEST_F(InterfaceLogs, AnEmptyReferenceSkipsOnlyItsOwnSourceWithOneLine) {
    // Capturing starts before the logger is added, so lines written while it wakes or starts are
    // kept.
    gridtown::testing::LogCapture log;
    auto* hud = Add<LogInteractGameplayUI>("Half wired");
    // Set after the component was added but before the first frame, which is early enough for the
    // pause button to be heard.
    hud->uITopGamePlay = top;  // no heal button, no wheel
    Started();
    EXPECT_TRUE(log.Contains("no uIHealing set"));
    EXPECT_TRUE(log.Contains("no luckySpin set"));
    top->ClickPause();
    PhoneEvent::OnPhoneOpen.Raise();
    // The fixture's own logger and the half-wired one both report.
    EXPECT_EQ(Sent(), (Names{"main_pause", "main_pause", "main_openphone", "main_openphone"}));
}

TEST_F(InterfaceLogs, AStaticHubForgetsADestroyedLogger) {
    Started();
    // Repeats the create and destroy cycle that scene reloads cause. Each round runs a frame after
    // Destroy before going on. Had the three loggers stayed subscribed, the phone event below
    // would be sent four times, not once by the fixture's own logger.
    for (int load = 0; load < 3; ++load) {
        auto* phone = Add<LogPhoneInteraction>("Reloaded");
        StepFrames(1);
        engine::World::Destroy(&phone->GetGameObject());
        StepFrames(1);
    }
    PhoneEvent::OnOpenShopWeapon.Raise();
    GameWorldEvent::OnStopIntro.Raise("HIDEOUT");
    EXPECT_EQ(Sent(), (Names{"phone_click_bulletshop", "nav_intro_hideout"}));
}

TEST_F(InterfaceLogs, ADuplicateDestinationWarnsOnceAndTheFirstEntryWins) {
    // Has to exist before the batch closes, because the warning may be written as the component
    // wakes.
    gridtown::testing::LogCapture log;
    LogNavigation* dup = nullptr;
    {
        // As a loaded scene fills the table before the component wakes.
        engine::CreationBatch batch(World());
        dup = Add<LogNavigation>("Dup");
        dup->mappings = {{"GYM", Activity_NavigationUI::JOB_CENTER}, {"GYM", Activity_NavigationUI::GYM_CENTER}};
    }
    Activity_NavigationUI::Id place{};
    // No frame has run since the batch closed, so the table must be ready as soon as the component
    // has woken.
    EXPECT_TRUE(dup->TryGetIdMapping("GYM", place));
    EXPECT_EQ(place, Activity_NavigationUI::JOB_CENTER);
    EXPECT_FALSE(dup->TryGetIdMapping("PARK", place));
    // The earlier lookup left JOB_CENTER in place, so this shows that a failed lookup overwrites
    // the output. Callers must go by the return value, since NIGHT_CLUB is also a real
    // destination.
    EXPECT_EQ(place, Activity_NavigationUI::NIGHT_CLUB);
    int warnings = 0;
    // Each captured line that contains the phrase adds one.
    for (const std::string& l : log.lines) warnings += l.find("mapped twice") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
