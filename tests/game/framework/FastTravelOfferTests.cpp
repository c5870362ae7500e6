/*
 * Drives the fast travel offer from opening to travel, first on a popup assembled by hand and then
 * through PopupEventManager with a popup made from a template. Opening picks the next destination
 * that has frames and sets the time scale to 0; the travel button asks for a rewarded ad, and a
 * granted one closes the offer and queues the teleport. The close button shows an interstitial and
 * closes. The ads, time scale and event author are global, so the order of setup and teardown
 * matters.
 */
#include "FrameworkTestUtil.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/framework/GameConfig.h"
#include "game/framework/IGameEventAuthor.h"
#include "game/framework/TeleportData.h"
#include "game/framework/TeleportLibrary.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/travel/FastTravelEvent.h"
#include "game/framework/travel/NavigationInfoData.h"
#include "game/framework/travel/PopupEventManager.h"
#include "game/services/DummyThirdParty.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;

// The do-nothing ads (a rewarded ad granted 0.5 s of real time later), or a refusal at once.
class TestAds : public DummyThirdParty {
public:
    void ShowInterstitial() override { ++interstitials; }
    void ShowRewardedAd(OnRewardAdFinished callback) override {
        // Counted before the choice below, so a refused request shows up in the count as well.
        ++rewarded;
        // A refusal answers inside this call, whereas a grant arrives on a later frame, so tests
        // of a grant have to step time first.
        if (refuse)
            callback(false);
        else
            DummyThirdParty::ShowRewardedAd(std::move(callback));
    }
    bool refuse = false;
    int interstitials = 0, rewarded = 0;
};

// Builds a destination whose title is its id plus " title", the text the tests look for on the
// popup. With frames at 0 it becomes a destination that opening passes over.
NavigationMapping Place(const std::string& id, const std::string& teleport, int frames) {
    NavigationMapping m;
    m.idNav = id;
    m.Description = id + " title";
    m.idTeleport = teleport;
    // Each frame is a separate sprite, so comparing pointers tells which one is showing.
    for (int i = 0; i < frames; ++i) m.AnimatedSprites.push_back(std::make_shared<engine::Sprite>());
    return m;
}

class FastTravelOffer : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        // The base fixture comes first, because the calls below need its world.
        WorldFixture::SetUp();
        engine::InstallTweens(World());
        ads = CreateObject("Services")->AddComponent<TestAds>();
        ThirdPartyPlugin::SetAds(ads);
        queue = CreateObject("Commands")->AddComponent<CommandManager>();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        player = MakeCharacter(World(), "Player");
        // Set by hand, since a character from MakeCharacter is not flagged to register itself as
        // the main one.
        registry->SetLocalCharacter(player);
        teleports = CreateObject("Teleports")->AddComponent<TeleportManager>();
        teleports->teleportLibrary = std::make_shared<TeleportLibrary>();
        auto park = std::make_shared<TeleportData>();
        // The id is the key that a destination's idTeleport must match for travel to start.
        park->id = "TRAVEL_PARK";
        park->pointTeleport = {-37, 0.5f, 26};
        teleports->teleportLibrary->datas = {park};
    }
    void TearDown() override {
        // A test may end with an offer still open and the scale at 0, which would otherwise carry
        // over into the next test.
        engine::Time::SetTimeScale(1);
        // Cleared before the base teardown, while the ads component it points to still exists.
        ThirdPartyPlugin::SetAds(nullptr);
        WorldFixture::TearDown();
    }
    // The offer popup, built as its template would be.
    FastTravelEvent* MakeOffer(std::vector<NavigationMapping> places) {
        GameObject* root = CreateObject("Offer");
        root->SetActive(false);  // hidden until opened, fields set before it wakes
        offer = root->AddComponent<FastTravelEvent>();
        offer->mapInfo = std::make_shared<NavigationInfoData>();
        offer->mapInfo->Map = std::move(places);
        offer->landmarkTitle = CreateObject("Title")->AddComponent<engine::Text>();
        offer->landmarkIcon = CreateObject("Icon")->AddComponent<engine::Image>();
        offer->fastTravelButton = CreateObject("Travel")->AddComponent<engine::Button>();
        offer->closeButton = CreateObject("Close")->AddComponent<engine::Button>();
        offer->animationElement = engine::Ref<engine::Transform>(&CreateObject("Panel")->GetTransform());
        offer->SetEventID("FAST_TRAVEL");
        // The offer announces that it wants to close and leaves the closing to its owner. This
        // handler plays that owner: it records the id, then calls Close, which hides the popup and
        // restores the time scale.
        offer->OnCloseEvt().Add(offer, [this](const std::string& id) {
            closes.push_back(id);
            offer->Close();
        });
        StepFrames(1);
        return offer;
    }
    // Valid only after MakeOffer has set offer.
    bool Shown() const { return offer->GetGameObject().ActiveSelf(); }

    TestAds* ads = nullptr;
    CommandManager* queue = nullptr;
    EntityManager* registry = nullptr;
    Character* player = nullptr;
    TeleportManager* teleports = nullptr;
    // Set by MakeOffer. The PopupEvents tests leave it null and get their popup from the manager.
    FastTravelEvent* offer = nullptr;
    std::vector<std::string> closes;
};

TEST_F(FastTravelOffer, NothingOpensWithoutADestinationThatHasFrames) {
    NavigationMapping holes = Place("EMPTY", "TRAVEL_PARK", 0);
    // Two entries that are both null count the same as no frames, so neither destination can be
    // offered and the game is never paused.
    holes.AnimatedSprites = {nullptr, nullptr};  // frames that did not load are skipped
    MakeOffer({Place("BARE", "TRAVEL_PARK", 0), holes});
    offer->Open();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(FastTravelOffer, DestinationsAreOfferedInTurnThenTheQueueStartsAgain) {
    MakeOffer({Place("A", "TRAVEL_PARK", 1), Place("SKIPPED", "TRAVEL_PARK", 0), Place("B", "TRAVEL_PARK", 2)});
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        // Emptied before each opening, so the check below sees just the lines that this opening
        // wrote.
        ClearLog();
        offer->Open();
        titles.push_back(offer->landmarkTitle->GetText());
        // Openings 0 and 1 take A and B, passing over the one without frames. Opening 2 finds
        // nothing left, logs the reset and starts again at A.
        EXPECT_EQ(Logged("reset"), i == 2) << "opening " << i;
        offer->Close();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"A title", "B title", "A title"}));
}

TEST_F(FastTravelOffer, OpeningPausesTheGameWhileThePanelScalesInAndTheFramesRun) {
    NavigationMapping b = Place("B", "TRAVEL_PARK", 0);
    b.AnimatedSprites = {std::make_shared<engine::Sprite>(), nullptr, std::make_shared<engine::Sprite>()};
    // The destination is copied but its sprites are shared pointers, so the local b still
    // identifies the frames on the icon.
    MakeOffer({b});
    offer->Open();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(offer->animationElement->GetLocalScale().x, 0);
    EXPECT_EQ(offer->landmarkIcon->sprite, b.AnimatedSprites[0]);
    // The time scale is 0 here, so both the tween and the frame change have to run on real time;
    // on scaled time the panel would stay at size 0.
    StepSeconds(0.5f);
    EXPECT_NEAR(offer->animationElement->GetLocalScale().x, 1, 1e-4f) << "scaled in over 0.3 s, paused";
    EXPECT_EQ(offer->landmarkIcon->sprite, b.AnimatedSprites[0]);
    // 1.1 s since opening, and the icon has moved from entry 0 straight to entry 2.
    StepSeconds(0.6f);
    EXPECT_EQ(offer->landmarkIcon->sprite, b.AnimatedSprites[2]) << "the missing frame is skipped";
    // 2.1 s since opening, which is past the last frame and back at the start.
    StepSeconds(1.0f);
    EXPECT_EQ(offer->landmarkIcon->sprite, b.AnimatedSprites[0]) << "back to the first after the last";
}

TEST_F(FastTravelOffer, ARefusedAdLeavesTheOfferOpenAndTheGamePaused) {
    MakeOffer({Place("PARK", "TRAVEL_PARK", 1)});
    ads->refuse = true;
    offer->Open();
    offer->fastTravelButton->onClick.Invoke();
    // Longer than the 0.5 s a grant takes, so a late grant would show up in the checks below.
    StepSeconds(1);
    EXPECT_EQ(ads->rewarded, 1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(queue->QueuedCount(), 0u);
}

TEST_F(FastTravelOffer, AGrantedAdTakesThePlayerThereBehindAFade) {
    MakeOffer({Place("PARK", "TRAVEL_PARK", 1)});
    offer->Open();
    offer->fastTravelButton->onClick.Invoke();
    StepSeconds(0.4f);
    EXPECT_TRUE(closes.empty()) << "the fallback answers after 0.5 s of real time";
    // 0.6 s in total, just past the moment the ad is granted.
    StepSeconds(0.2f);
    EXPECT_EQ(closes, (std::vector<std::string>{"FAST_TRAVEL"}));
    EXPECT_FALSE(Shown());
    // The scale is already back at 1 when the offer closes, before the queued travel commands have
    // moved the player.
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    StepFrames(6);  // fade in (no cover here), move, wrapper, fade out
    EXPECT_EQ(player->GetTransform().GetPosition(), glm::vec3(-37, 0.5f, 26));
    EXPECT_FALSE(player->IsAtTheBuilding()) << "no building flag on fast travel";
}

TEST_F(FastTravelOffer, ADestinationWithoutATeleportEntryClosesWithoutTravel) {
    MakeOffer({Place("NOWHERE", "NO_SUCH_ENTRY", 1)});
    offer->Open();
    // Called directly to skip the ad and its wait; the lookup of the teleport entry happens after
    // the grant.
    offer->OnRewardAdFinished(true);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(queue->QueuedCount(), 0u);
    EXPECT_TRUE(Logged("no teleport entry 'NO_SUCH_ENTRY'"));
}

TEST_F(FastTravelOffer, TheCloseButtonShowsAnInterstitialThenCloses) {
    MakeOffer({Place("PARK", "TRAVEL_PARK", 1)});
    offer->Open();
    offer->closeButton->onClick.Invoke();
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

// Records what registers with it, standing in for the world-event director.
class RecordingAuthor : public engine::Component, public IGameEventAuthor {
public:
    // Keeps the bare pointer, and RemoveSource leaves the list alone, so entries may be read only
    // while their source is alive.
    void AddSource(IEventSource* source) override { sources.push_back(source); }
    void RemoveSource(IEventSource*) override {}
    void InvokeUnmanagedEvent(IUnmanagedEvent*, UnmanagedEventFlags) override {}
    std::vector<IEventSource*> sources;
};

// The manager over the real popup template and navigation data.
class PopupEvents : public FastTravelOffer, public ::testing::WithParamInterface<int> {};

TEST_P(PopupEvents, ThePopupIsOfferedOnFootOnlyAndOnlyWhenPopupsAreSwitchedOn) {
    const int flags = GetParam();
    auto config = std::make_shared<GameConfig>();
    // The raw number goes in as a set of bits, and the expected result is worked out below from
    // the POPUP_EVENT bit alone.
    config->EventManagerConfig.Flag = EventManagerConfig::Config(flags);
    config->Initialize();
    auto* author = CreateObject("Director")->AddComponent<RecordingAuthor>();
    // The config and the author are in place before the popups object wakes, and the manager is
    // expected to be registered with this author one frame later.
    IGameEventAuthor::SetInstance(author);
    GameObject* go = CreateObject("Popups");
    go->SetActive(false);  // the popups are made when it wakes, once its fields are set
    auto* manager = go->AddComponent<PopupEventManager>();
    manager->popupEvents = {PopupEventEntry{"FAST_TRAVEL", engine::TemplateRef{"ui/FastTravelPopup.json"}}};
    go->SetActive(true);
    StepFrames(1);
    const bool on = (flags & EventManagerConfig::POPUP_EVENT) != 0;
    EXPECT_EQ(manager->IsRegistered(), on);
    EXPECT_EQ(author->sources.size(), on ? 1u : 0u);
    // With popups switched off there is no registration, and the rest of the test depends on one.
    if (!on) return;
    EXPECT_EQ(author->sources[0], manager);

    std::vector<IGameEventAuthor::EventDescriptor> offers;
    manager->GetAllAvailableEvents(offers);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].id, "FAST_TRAVEL");
    EXPECT_EQ(offers[0].suspendTime, 9999);
    EXPECT_FALSE(offers[0].weight);
    // The manager hands out its popup through a base type; the cast checks that the template
    // really produced a fast travel offer.
    auto* popup = dynamic_cast<FastTravelEvent*>(manager->GetPopup("FAST_TRAVEL"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->EventID(), "FAST_TRAVEL");
    EXPECT_EQ(&popup->GetTransform().GetParent()->GetGameObject(), &manager->GetGameObject());

    // With no control flags the player does not count as on foot, so the popup is withheld. The
    // on-foot flags are put back before an instance is requested.
    player->SetControlComponent(Character::ControlFlag(0));
    // Emptied first, so the result belongs to the call that follows.
    offers.clear();
    manager->GetAllAvailableEvents(offers);
    EXPECT_TRUE(offers.empty()) << "not while seated";
    player->SetControlComponent(Character::kOnFoot);

    IGameEventAuthor::IEventInstance* instance = nullptr;
    // An unknown id returns false and leaves the pointer null.
    EXPECT_FALSE(manager->TryCreateEventInstance("NO_SUCH_POPUP", instance));
    EXPECT_EQ(instance, nullptr);
    ASSERT_TRUE(manager->TryCreateEventInstance("FAST_TRAVEL", instance));
    // The instance stays reachable by its id, and it is the same object the creating call
    // returned.
    ASSERT_EQ(instance, manager->GetEventInstance("FAST_TRAVEL"));
    EXPECT_FALSE(instance->IsFinished());
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    popup->closeButton->onClick.Invoke();
    EXPECT_TRUE(instance->IsFinished()) << "closing finishes the event";
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(ads->interstitials, 1);

    // A director time-out or a suspending blocker closes the popup.
    ASSERT_TRUE(manager->TryCreateEventInstance("FAST_TRAVEL", instance));
    // A finished event can be created again, and doing so pauses the game a second time.
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    instance->SuspendEvent();
    EXPECT_TRUE(instance->IsFinished());
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}
INSTANTIATE_TEST_SUITE_P(Flags, PopupEvents, ::testing::Values(0, 6, 1, 7));

}  // namespace
