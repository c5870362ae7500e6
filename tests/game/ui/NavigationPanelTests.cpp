/*
 * Exercises the navigation panel from its list of places through the popup to the intro or fast
 * travel, using a real HUD with a test ad service. A test opens a place, presses a popup button
 * and steps frames, while an event tape records what was announced and in which order. Fast travel
 * runs as a chain: the ad answers, the screen fades to opaque, the player moves, the panel reports
 * the trip, and the cover clears. The remaining tests break that chain at one link and check that
 * nothing after it happens. Ads, player registration and teleport data must therefore all be in
 * place before a trip can succeed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudTestUtil.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/World.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/TeleportData.h"
#include "game/framework/TeleportLibrary.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/services/DummyThirdParty.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/UINavigationInfo.h"
#include "tests/game/framework/FrameworkTestUtil.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::EventTape;

// The do-nothing ads (paid 0.5 s of real time later), or a refusal at once.
class TestAds : public DummyThirdParty {
public:
    // The count goes up before the branch, so refused requests are counted too. A refusal answers
    // inside the call, before it returns, while the base class answers later; the panel has to
    // cope with both timings.
    void ShowRewardedAd(OnRewardAdFinished callback) override {
        ++shown;
        if (refuse)
            callback(false);
        else
            DummyThirdParty::ShowRewardedAd(std::move(callback));
    }
    // Read at each request, so a test can change the answer between presses.
    bool refuse = false;
    int shown = 0;
};

// Derives the title and scene from the id: "CLUB" gets "CLUB title" and "CLUB_scene". RowOf relies
// on that title format to find a row.
NavigationMapping Place(const std::string& id, std::vector<std::string> keys, const std::string& teleport = "") {
    NavigationMapping m;
    m.idNav = id;
    m.Description = id + " title";
    m.Keys = std::move(keys);
    m.AddictiveScene = id + "_scene";
    m.idTeleport = teleport;
    return m;
}

// The HUD with its navigation panel, a player, the command queue, teleports and the ads stand-in.
class Navigation : public HudWorld {
protected:
    TestAds* ads = nullptr;
    CommandManager* queue = nullptr;
    EntityManager* registry = nullptr;
    Character* player = nullptr;
    TeleportManager* teleports = nullptr;
    UINavigationInfo* panel = nullptr;
    EventTape tape;

    void BeforeHud() override {
        // Stays open until the method returns, so both libraries are assigned to their managers
        // while the batch is still in progress.
        engine::CreationBatch batch(World());
        auto* progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        progress->library = engine::ContentDatabase::Get().LoadAsset<NotificationLibrary>("data/NotificationLibrary.json");
        ads = CreateObject("Services")->AddComponent<TestAds>();
        ThirdPartyPlugin::SetAds(ads);
        queue = CreateObject("Commands")->AddComponent<CommandManager>();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        teleports = CreateObject("Teleports")->AddComponent<TeleportManager>();
        teleports->teleportLibrary = engine::ContentDatabase::Get().LoadAsset<TeleportLibrary>("data/teleports/TeleportLibrary.json");
    }
    void SetUp() override {
        HudWorld::SetUp();
        player = MakeCharacter(World(), "Player");
        registry->SetLocalCharacter(player);
        panel = hud->navigationInfo.Get();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->popupNavigation.Get(), nullptr);
        // Watching begins after the HUD and player exist, so events from building them are not
        // recorded. All three sources write to one tape, which is what lets tests compare order
        // across them.
        tape.Watch(ProgressManager::Instance()->OnUpdateNotiUI, "badges");
        tape.Watch(panel->OnOpenPanelEvt, [](const std::string& id) { return "popup " + id; });
        tape.Watch(panel->OnFastTravelEvt, [](const std::string& id) { return "travelled " + id; });
    }
    void TearDown() override {
        // The plugin holds its ads pointer outside this fixture, while the component belongs to
        // the world. The pointer is cleared before the base class tears that world down, so it
        // never refers to a destroyed object.
        ThirdPartyPlugin::SetAds(nullptr);
        HudWorld::TearDown();
    }
    // A second panel from the template over `places`.
    UINavigationInfo* PanelOver(std::vector<NavigationMapping> places) {
        engine::GameObject* go = engine::Instantiate(engine::TemplateRef{"ui/Navigation.json"}, root ? &root->GetTransform() : nullptr, false);
        auto* other = go->GetComponent<UINavigationInfo>();
        // Gives the new panel its own data instead of editing what the template refers to. It has
        // to be set before Init, which builds the rows from it.
        other->infoData = std::make_shared<NavigationInfoData>();
        other->infoData->Map = std::move(places);
        other->Init();
        return other;
    }
    UINavigationInfoSlot* RowOf(UINavigationInfo* p, const std::string& id) {
        // Empty slots are skipped, and a row counts if either its id or its title matches. The
        // result is null when no row does, so callers check it before use.
        for (const auto& slot : p->Slots())
            if (slot && (slot->idNav == id || slot->Content->GetText() == id + " title")) return slot.Get();
        return nullptr;
    }
    PopupNavigation& Popup(UINavigationInfo* p) { return *p->popupNavigation; }
    bool ListShown(UINavigationInfo* p) { return p->table->ActiveSelf(); }
    // Leaves the place's popup open and the list hidden, the state in which the popup tests begin.
    // The frame after Open lets the panel settle before a row is looked up.
    void OpenPlace(const std::string& id) {
        panel->Open();
        StepFrames(1);
        UINavigationInfoSlot* row = RowOf(panel, id);
        ASSERT_NE(row, nullptr) << id;
        row->IntroButton.button->Press();
    }
};

TEST_F(Navigation, RowsFollowTheirKeysAndADuplicateIdKeepsTheFirst) {
    gridtown::testing::LogCapture log;
    // Four places make three rows. Both SHOP entries have the same id and title and differ only in
    // their keys, so the keys tell which one was kept.
    UINavigationInfo* p = PanelOver({Place("MISSION", {}), Place("SHOP", {""}), Place("CLUB", {"club_intro"}),
                                     Place("SHOP", {"other"})});
    ASSERT_EQ(p->Slots().size(), 3u);
    EXPECT_EQ(p->Slots()[0].Get(), p->slotTemplate.Get()) << "the first row is the template itself";
    EXPECT_TRUE(log.Contains("listed twice"));
    // A place without keys is shown as a mission and has no button. The others get the destination
    // colour and a button, and CLUB, which names an intro, also gets the play icon in its popup.
    struct Row {
        const char* id;
        bool button;
        engine::Color colour;
        bool playIcon;
    } rows[] = {{"MISSION", false, p->missionBackgroundColor, false},
                {"SHOP", true, p->destinationBackgroundColor, false},
                {"CLUB", true, p->destinationBackgroundColor, true}};
    p->Open();
    StepFrames(1);
    for (const Row& r : rows) {
        UINavigationInfoSlot* slot = RowOf(p, r.id);
        ASSERT_NE(slot, nullptr) << r.id;
        EXPECT_EQ(slot->BackgroundSlotImg->color, r.colour) << r.id;
        EXPECT_EQ(slot->IntroButton.transformButton->GetGameObject().ActiveSelf(), r.button) << r.id;
        // Nothing to press on a mission row, so the popup checks below apply to destinations only.
        if (!r.button) continue;
        EXPECT_EQ(slot->IntroButton.id, r.id) << "the row's badge is its place";
        slot->IntroButton.button->Press();
        EXPECT_TRUE(Popup(p).GetGameObject().ActiveSelf()) << r.id;
        EXPECT_EQ(Popup(p).textTitle->GetText(), std::string(r.id) + " title");
        EXPECT_EQ(Popup(p).playIcon->ActiveSelf(), r.playIcon) << r.id;
        // Closing the popup has to bring the list back, since the next pass presses another row in
        // it.
        Popup(p).CloseBtn.button->Press();
        EXPECT_TRUE(ListShown(p));
    }

    UINavigationInfo* single = PanelOver({Place("ONLY", {""})});
    ASSERT_EQ(single->Slots().size(), 1u);
    EXPECT_EQ(single->slotTemplate->GetTransform().GetParent()->ChildCount(), 1u) << "no copies for one place";
}

TEST_F(Navigation, APlacesButtonOpensItsPopupThenClearsItsBadgeAndTheIntroIsAnnounced) {
    // The phone is opened first so that the panel has something to close; the clear then drops
    // whatever that recorded, leaving only the entries caused by opening the place.
    PhoneEvent::OnPhoneOpen.Raise();
    tape.Clear();
    tape.Watch(GameWorldEvent::OnPlayIntroEvent, [](const std::vector<std::string>& keys, const std::string& id) {
        return "intro " + id + " " + std::to_string(keys.size());
    });
    tape.Watch(GameWorldEvent::OnLoadTargetAddictiveScene, [](const std::string& scene) { return "load " + scene; });
    OpenPlace("GYM");
    EXPECT_FALSE(ui->isPhoneOpen) << "the panel closes the phone";
    EXPECT_FALSE(hud->PlayerHUDCanvas->ActiveSelf()) << "the touch input hides while the panel is open";
    // Comparing the whole tape fixes the order: the popup is announced before the badges refresh,
    // and neither happens twice.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"popup GYM", "badges"}));
    EXPECT_FALSE(ListShown(panel));
    EXPECT_TRUE(Popup(panel).FastTravelBtn.transformButton->GetGameObject().ActiveSelf()) << "the stand-in is ready";
    EXPECT_FALSE(Popup(panel).UnavailableText->GetGameObject().ActiveSelf());
    tape.Clear();
    Popup(panel).IntroBtn.button->Press();
    // The intro entry carries the place's id and its number of keys, here one, and it comes before
    // the request to load a scene.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"intro GYM 1", "load "}));
    EXPECT_TRUE(Popup(panel).GetGameObject().ActiveSelf()) << "the popup stays";
    panel->closeBtn->Press();
    StepFrames(2);
    EXPECT_TRUE(hud->PlayerHUDCanvas->ActiveSelf());
}

TEST_F(Navigation, FastTravelFadesMovesThePlayerReportsOnceAndClearsFrameByFrame) {
    std::shared_ptr<TeleportData> gym;
    ASSERT_TRUE(teleports->TryGetTeleprortDataById("TRAVEL_GYM", gym));
    engine::Image* cover = hud->GetUIFade()->imgFade.Get();
    // A second handler on the same event as the one from SetUp, so each trip leaves two entries.
    // Rounding turns the cover's alpha into 0 or 1: 0.98 is recorded as 1 and 0.3 as 0, which
    // shows whether the report came behind an opaque screen.
    tape.Bind(panel->OnFastTravelEvt, [&](const std::string&) {
        tape.Record("alpha " + std::to_string(int(cover->GetAlpha() + 0.5f)));
    });
    OpenPlace("GYM");
    tape.Clear();
    Popup(panel).FastTravelBtn.button->Press();
    EXPECT_FALSE(Popup(panel).GetGameObject().ActiveSelf());
    // No frame has been stepped since the press, so the popup must close and the ad be requested
    // within the press itself.
    EXPECT_EQ(ads->shown, 1);
    // A value of -1 means the moment has not been seen. Each is written once, on the first frame
    // that meets its condition, so later frames cannot move it.
    float t = 0, opaqueAt = -1, clearAt = -1, movedAt = -1, inputBackAt = -1;
    // 250 frames of 0.02 s cover 5 s, twice the 2.5 s that the ad and both fades take together.
    for (int frame = 0; frame < 250; ++frame) {
        StepFrames(1);
        t += 0.02f;
        if (opaqueAt < 0 && cover->GetGameObject().ActiveSelf() && cover->GetAlpha() > 0.99f) opaqueAt = t;
        if (movedAt < 0 && glm::distance(player->GetTransform().GetPosition(), gym->pointTeleport) < 0.01f) {
            movedAt = t;
            EXPECT_GT(cover->GetAlpha(), 0.99f) << "the move happens behind the cover";
        }
        // Waits for the move before looking, so the time recorded is the first frame at or after
        // the move on which the touch input is showing.
        if (inputBackAt < 0 && movedAt > 0 && hud->PlayerHUDCanvas->ActiveSelf()) inputBackAt = t;
        // The cover is also inactive before the fade begins, so without the check on opaqueAt the
        // very first frame would count as clear.
        if (clearAt < 0 && opaqueAt > 0 && !cover->GetGameObject().ActiveSelf()) clearAt = t;
    }
    EXPECT_NEAR(opaqueAt, 0.5f + 1.0f, 0.1f) << "the ad pays after 0.5 s, then 1 s to opaque";
    EXPECT_GT(movedAt, 0);
    EXPECT_GE(inputBackAt, movedAt);
    // One more second for the fade-out, so about 0.5 + 1 + 1 = 2.5 s after the press. The
    // tolerance is wider because the error of both measured times adds up.
    EXPECT_NEAR(clearAt, opaqueAt + 1.0f, 0.15f);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"travelled GYM", "alpha 1"})) << "once, before the fade-out";
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

TEST_F(Navigation, RefusedAdMissingTeleportOrNoPlayerMeanNoTravelAndTheListStaysHidden) {
    // Each case breaks one condition and keeps the other two good, so a failure points at that
    // condition. A refusal is an ordinary answer with no log line to look for; the other two must
    // say why nothing happened.
    struct Case {
        const char* name;
        bool refuse;
        const char* teleport;
        bool player;
        const char* log;
    } cases[] = {{"refused", true, "TRAVEL_GYM", true, nullptr},
                 {"no teleport", false, "NOWHERE", true, "no teleport entry 'NOWHERE'"},
                 {"no player", false, "TRAVEL_GYM", false, "queues nothing"}};
    for (const Case& c : cases) {
        gridtown::testing::LogCapture log;
        ads->refuse = c.refuse;
        registry->SetLocalCharacter(c.player ? player : nullptr);
        // The edit below goes into a fresh copy, so the data object the panel held before is not
        // changed. The copy starts from the previous case's data, which is why GYM's teleport is
        // set again in every pass: the third case has to undo "NOWHERE".
        auto copy = std::make_shared<NavigationInfoData>();
        copy->Map = panel->infoData->Map;
        panel->infoData = copy;
        for (NavigationMapping& m : panel->infoData->Map)
            if (m.idNav == "GYM") m.idTeleport = c.teleport;
        const glm::vec3 before = player->GetTransform().GetPosition();
        OpenPlace("GYM");
        tape.Clear();
        Popup(panel).FastTravelBtn.button->Press();
        // Three seconds outlast the 0.5 s ad, so an answer that wrongly started a trip would have
        // arrived by the checks below.
        StepReal(3);
        EXPECT_TRUE(tape.entries.empty()) << c.name;
        EXPECT_EQ(player->GetTransform().GetPosition(), before) << c.name;
        EXPECT_TRUE(panel->GetGameObject().ActiveSelf()) << c.name << ": the panel stays open";
        // The popup closed on the press and the list does not come back by itself, so the panel is
        // open with neither showing until it is closed.
        EXPECT_FALSE(ListShown(panel)) << c.name;
        EXPECT_FALSE(hud->GetUIFade()->imgFade->GetGameObject().ActiveSelf()) << c.name;
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << c.name;
        // Closes the panel and gives it two frames, so the next case opens it from a closed state.
        panel->closeBtn->Press();
        StepFrames(2);
    }
}

TEST_F(Navigation, AnAdAnswerAfterThePanelIsGoneDoesNothing) {
    OpenPlace("GYM");
    tape.Clear();
    Popup(panel).FastTravelBtn.button->Press();
    // Destroyed after the ad was requested but before its answer, which comes 0.5 s later. The
    // player, the teleport and the ad are all good here, so only the panel's absence can stop the
    // trip.
    engine::World::Destroy(&panel->GetGameObject());
    StepReal(3);
    EXPECT_TRUE(tape.entries.empty());
    EXPECT_NE(glm::distance(player->GetTransform().GetPosition(), glm::vec3(-231.5f, 0.5f, -19.5f)), 0.0f);
    EXPECT_FALSE(hud->GetUIFade()->imgFade->GetGameObject().ActiveSelf()) << "no fade started";
}

}  // namespace
