#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Button.h"
#include "game/framework/IGameEventAuthor.h"
#include "game/framework/travel/FastTravelEvent.h"
#include "game/framework/travel/PopupEventManager.h"
#include "game/npc/police/PoliceManager.h"
#include "game/player/FrameTrace.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/world/events/GameEventAuthor.h"
#include "game/world/events/SuddenEventManager.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

// A player who finished the tutorial roams the city: the world-event director opens the
// fast-travel offer on foot, and nothing while wanted at 2 stars or driving.
class WorldEventsScenario : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
        author = engine::SceneSingleton<GameEventAuthor>::Instance();
        ASSERT_NE(author, nullptr);
        // An eager director: every half second a roll that always passes.
        author->randomEventChanceCurve = engine::AnimationCurve::Constant(0, 1, 1);
        author->checkInterval = 0.5f;
        author->checkTimer = 0;
        // The popup alone is offered here; the sudden events have their own scenario.
        if (auto* sudden = engine::SceneSingleton<SuddenEventManager>::Instance()) author->RemoveSource(sudden);
    }
    struct Events {
        bool present = false;
        double meter = 0;
        std::string event;
        int blockers = 0;
        bool offer = false;
        double timeScale = 1;
    };
    Events Sample() {
        StepFrames(1);
        const engine::Value v = FrameTrace::Sample(World());
        Events e;
        if (const engine::Value* w = v.Find("worldEvents"); w && w->IsObject()) {
            e.present = true;
            e.meter = w->Find("meter")->AsDouble();
            if (const engine::Value* id = w->Find("event"); id && id->IsString()) e.event = id->AsString();
            e.blockers = int(w->Find("blockers")->AsInt());
        }
        if (const engine::Value* t = v.Find("travel"); t && t->IsObject())
            if (const engine::Value* o = t->Find("offer")) e.offer = o->IsBool() && o->AsBool();
        if (const engine::Value* h = v.Find("hud"); h && h->IsObject())
            if (const engine::Value* s = h->Find("timeScale"); s && s->IsNumber()) e.timeScale = s->AsDouble();
        return e;
    }
    GameEventAuthor* author = nullptr;
};

TEST_F(WorldEventsScenario, TheDirectorOpensTheFastTravelOfferOnFootAndNothingWhenWantedOrInACar) {
    EXPECT_EQ(IGameEventAuthor::Instance(), author);
    PopupEventManager* popups = PopupEventManager::Instance();
    ASSERT_NE(popups, nullptr);
    EXPECT_TRUE(popups->IsRegistered());

    // Walking: the offer opens within the first rolls and pauses the game.
    TouchControls::SetAxis("Vertical", 1);
    Events e;
    for (int f = 0; f < 400 && e.event.empty(); ++f) e = Sample();
    TouchControls::SetAxis("Vertical", 0);
    ASSERT_TRUE(e.present);
    ASSERT_EQ(e.event, "FAST_TRAVEL");
    e = Sample();
    EXPECT_TRUE(e.offer);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    const double meterBefore = e.meter;
    for (int f = 0; f < 30; ++f) EXPECT_EQ(Sample().meter, meterBefore) << "the paused director takes no step";

    // Dismissed: the event finishes and the meter rises by 100.
    auto* offer = dynamic_cast<FastTravelEvent*>(popups->GetPopup("FAST_TRAVEL"));
    ASSERT_NE(offer, nullptr);
    author->checkInterval = 1e6f;  // no second offer while getting into the car
    offer->closeButton->onClick.Invoke();
    double highest = 0;
    for (int f = 0; f < 10; ++f) {
        e = Sample();
        highest = std::max(highest, e.meter);
    }
    EXPECT_FALSE(e.offer);
    EXPECT_EQ(e.event, "");
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_NEAR(highest, meterBefore + 100, 0.01) << "clamped to the maximum by the next idle step";

    // Wanted at 2 stars: the chase blocker holds the director, so nothing starts on foot.
    PoliceManager* police = PoliceManager::Instance();
    ASSERT_NE(police, nullptr);
    police->TestMedium();
    author->checkInterval = 0.5f;
    int blocked = 0;
    for (int f = 0; f < 200; ++f) {
        e = Sample();
        if (police->CurrentRating() < CrimeRating::MEDIUM) break;
        ++blocked;
        ASSERT_EQ(e.event, "") << "frame " << f;
        if (f > 5) ASSERT_GE(e.blockers, 1) << "frame " << f;
    }
    EXPECT_GT(blocked, 100);
    author->checkInterval = 1e6f;
    police->ResetCrimePoint();

    // Driving: no popup is offered, so nothing starts however often the director rolls.
    engine::GameObject* car = nullptr;
    for (VehicleInteractive* v : World().FindObjectsOfType<VehicleInteractive>())
        if (v->GetGameObject().GetName() == "ParkedCar_Spawn") car = &v->GetGameObject();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(EnterVehicle(*car));
    author->checkInterval = 0.5f;
    author->checkTimer = 0;
    for (int f = 0; f < 300; ++f) {
        e = Sample();
        ASSERT_EQ(e.event, "") << "frame " << f;
        ASSERT_FALSE(e.offer);
    }
}

}  // namespace
