/*
 * Tests a trigger zone that asks through a popup before it starts an activity. The trigger sends
 * its request to the popup context, and the pressed button sends back the answer, which either
 * starts the activity or arms the trigger again. Tests call the trigger's enter handler directly
 * and press the buttons in code. The view is active only while a question is up, so its active
 * flag tells whether the popup is asking.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterInteractor.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/IAutoInteract.h"
#include "game/services/IAds.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/world/AutoInteractive.h"
#include "game/world/AutoInteractiveUI.h"
#include "tests/support/FakeAds.h"
#include "tests/support/WorldFixture.h"

namespace {

// Counts its starts and does nothing else, so a double start shows up as 2.
class CountingActivity : public engine::Component, public IAutoInteract {
    GT_TYPE(CountingActivity, engine::Component)
public:
    int started = 0;
    void OnInteract(Interactor*) override { ++started; }
};

GT_DEFINE_TYPE(CountingActivity, "test.CountingActivity") {}

// A trigger that asks first, the scene's popup with its two buttons, and a walker.
class AutoInteractivePopupTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ads = CreateObject("Ads")->AddComponent<gridtown::testing::FakeAds>();
        ads->interstitialReady = true;
        ads->ready = false;
        ThirdPartyPlugin::SetAds(ads);
        engine::GameObject* viewObj = CreateObject("View");
        view = viewObj->AddComponent<AutoInteractiveUI>();
        view->AcceptBtn = CreateObject("Yes")->AddComponent<engine::Button>();
        view->CloseBtn = CreateObject("No")->AddComponent<engine::Button>();
        view->AcceptBtn->GetTransform().SetParent(&viewObj->GetTransform());
        view->CloseBtn->GetTransform().SetParent(&viewObj->GetTransform());
        // Hidden before the context receives it, so Asking() is false until a request shows the
        // view.
        viewObj->SetActive(false);
        CreateObject("Popup")->AddComponent<AutoInteractiveContext>()->autoInteractive = view;
        engine::GameObject* zone = CreateObject("Zone");
        activity = zone->AddComponent<CountingActivity>();
        trigger = zone->AddComponent<AutoInteractive>();
        trigger->havePopup = true;
        engine::GameObject* walker = CreateObject("Walker");
        walkerCollider = walker->AddComponent<engine::BoxCollider>();
        walker->AddComponent<CharacterInteractor>();
        // Lets the components start, so the popup context is listening before a test calls
        // Enter().
        StepFrames(1);
    }
    void TearDown() override {
        // The service is kept outside the world, so it is cleared before the base class takes down
        // the world that owns ads.
        ThirdPartyPlugin::SetAds(nullptr);
        WorldFixture::TearDown();
    }
    // Calls the handler that a physics contact would reach, so entering needs no movement and can
    // be repeated without leaving first.
    void Enter() { trigger->OnTriggerEnter(*walkerCollider); }
    bool Asking() const { return view->GetGameObject().ActiveSelf(); }

    gridtown::testing::FakeAds* ads = nullptr;
    AutoInteractiveUI* view = nullptr;
    CountingActivity* activity = nullptr;
    AutoInteractive* trigger = nullptr;
    engine::BoxCollider* walkerCollider = nullptr;
};

TEST_F(AutoInteractivePopupTest, DecliningRearmsAtOnceAndAcceptingStartsTheActivityOnce) {
    Enter();
    ASSERT_TRUE(Asking());
    EXPECT_EQ(activity->started, 0) << "nothing starts before the answer";
    view->CloseBtn->Press();
    EXPECT_FALSE(Asking());
    EXPECT_EQ(activity->started, 0);
    EXPECT_EQ(ads->interstitials, 1) << "a decline shows the ready interstitial";
    // Armed again without a frame being stepped; after an accept, re-arming takes time.
    EXPECT_TRUE(trigger->isEable);

    Enter();
    ASSERT_TRUE(Asking()) << "re-entering after a decline asks again";
    view->AcceptBtn->Press();
    EXPECT_FALSE(Asking());
    EXPECT_EQ(activity->started, 1);
    // Still 1 from the earlier decline: accepting shows no interstitial.
    EXPECT_EQ(ads->interstitials, 1);

    Enter();  // at once: only starts the re-arm
    EXPECT_FALSE(Asking());
    // The wait counts from the Enter() above, which began the re-arm, not from the accept.
    StepSeconds(2.1f);
    Enter();
    EXPECT_TRUE(Asking());
}

TEST_F(AutoInteractivePopupTest, ASecondRequestWhileOneShowsIsNotAnswered) {
    Enter();
    int answers = 0;
    // Sent while the first question is still open. The request is dropped, not queued, so its
    // callback gets no answer even after the button is pressed.
    UIEvent::OnAutoInteract([&](bool) { ++answers; });
    view->AcceptBtn->Press();
    EXPECT_EQ(activity->started, 1) << "the first request got the answer";
    EXPECT_EQ(answers, 0);
}

// The controls hide only while a popup really asks; a trigger nobody can answer stays armed.
TEST_F(AutoInteractivePopupTest, OnlyAPopupThatTakesTheRequestHidesTheControls) {
    auto* commands = CreateObject("Commands")->AddComponent<CommandManager>();
    // With this id set, the trigger queues one command to hide the controls and another to show
    // them, so the size of the queue tells what it did.
    trigger->idInputPlayer = "onFootControls";
    StepFrames(1);
    auto* popup = World().FindObjectOfType<AutoInteractiveContext>();
    ASSERT_NE(popup, nullptr);

    popup->OnActive = true;  // another trigger's question is up
    Enter();
    // The trigger must not disarm or hide the controls here: no answer would come to undo either.
    EXPECT_TRUE(trigger->isEable);
    EXPECT_EQ(commands->QueuedCount(), 0u);
    popup->OnActive = false;

    Enter();
    EXPECT_TRUE(Asking());
    // No frame is stepped between these checks, so the commands add up: one after the question,
    // two after the answer.
    EXPECT_EQ(commands->QueuedCount(), 1u) << "hidden while asked";
    view->CloseBtn->Press();
    EXPECT_EQ(commands->QueuedCount(), 2u) << "shown again on the answer";
    EXPECT_TRUE(trigger->isEable);

    engine::World::Destroy(&popup->GetGameObject());
    StepFrames(1);
    // Read afresh, because the frame just stepped may have run commands that were still queued.
    const size_t queued = commands->QueuedCount();
    Enter();
    EXPECT_TRUE(trigger->isEable) << "no popup listens: still armed";
    EXPECT_EQ(commands->QueuedCount(), queued);
    EXPECT_EQ(activity->started, 0);
}

}  // namespace
