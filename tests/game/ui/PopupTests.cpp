// The HUD's heal button, review dialog, pause help panels, safe area and tutorial lock, in the
// game's HUD template.
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "HudTestUtil.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/characters/HealingModule.h"
#include "game/framework/StoryMissionHooks.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/ui/LockUIWhenPlayTutorialController.h"
#include "game/ui/SafeAreaPosition.h"
#include "game/ui/SafeAreaUI.h"
#include "game/ui/UIGameReview.h"
#include "game/ui/UIHealing.h"
#include "game/ui/UIPanelInforButtonController.h"
#include "game/ui/UIpopupPause.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::EventTape;
using gridtown::testing::LogCapture;

// Passes true to include inactive objects, since dialogs such as the review one start hidden.
// Returns the first match, or null when there is none, so callers assert the result before using
// it.
template <class T>
T* Find(engine::GameObject* root) {
    const auto all = root->GetComponentsInChildren<T>(true);
    return all.empty() ? nullptr : all.front();
}

// The HUD over a 30 s heal station made before it, as the City places one.
class HealButtonTest : public HudWorld {
protected:
    void BeforeHud() override {
        if (withStation) CreateObject("HealStation")->AddComponent<HealingModule>()->timer = 30;
    }
    void SetUp() override {
        HudWorld::SetUp();
        heal = Find<UIHealing>(root);
        ASSERT_NE(heal, nullptr);
        tape.Watch(heal->OnHealingActivate, "heal");
        StepFrames(1);
    }
    // The ready look has three parts that must agree: the ring is shown, the cooldown image is
    // disabled and the button takes presses.
    bool Ready() const {
        return heal->holyRing->ActiveSelf() && !heal->coolDown->IsEnabled() && heal->healingBtn->IsInteractable();
    }
    // BeforeHud reads this during SetUp, so a derived fixture has to change it in its constructor;
    // its own SetUp body would be too late after calling the base.
    bool withStation = true;
    UIHealing* heal = nullptr;
    EventTape tape;
};

TEST_F(HealButtonTest, APressCoolsDownStepByStepUntilTheRingReturnsAt30Seconds) {
    ASSERT_NE(heal->_healingModule.Get(), nullptr);
    EXPECT_TRUE(Ready());
    heal->healingBtn->Press();
    EXPECT_EQ(tape.entries, std::vector<std::string>{"heal"});
    EXPECT_TRUE(heal->coolDown->IsEnabled());
    EXPECT_FALSE(heal->healingBtn->IsInteractable());
    // One physics step a frame: the fill follows the station's progress, 1/1500 a step.
    for (int step = 1; step <= 3; ++step) {
        StepFrames(1);
        // One step adds about 0.00067 and the tolerance is 0.0001, so a fill that lags or leads by
        // a single step fails.
        EXPECT_NEAR(heal->coolDown->fillAmount, step * 0.02f / 30, 1e-4f) << "step " << step;
    }
    EXPECT_FALSE(heal->holyRing->ActiveSelf()) << "no ready ring while cooling";
    StepReal(15);
    // Together with the three steps above, 15.06 s of the 30 s have passed, which gives about
    // 0.502.
    EXPECT_NEAR(heal->coolDown->fillAmount, 0.5f, 0.01f);
    // The Heal key does nothing while the button rests.
    Tap(UIHealing::kHealKey);
    EXPECT_EQ(tape.entries.size(), 1u);
    StepReal(15);
    // The second 15 s carry the total just past 30 s, so the station has finished and the button
    // must have noticed.
    EXPECT_TRUE(Ready()) << "ready again after 30 s";
    Tap(UIHealing::kHealKey);
    EXPECT_EQ(tape.entries.size(), 2u) << "the key presses a ready button";
    EXPECT_FALSE(heal->healingBtn->IsInteractable());
}

class HealButtonWithoutStation : public HealButtonTest {
protected:
    // Set in the constructor, which gtest runs before SetUp and so before BeforeHud looks at the
    // flag.
    HealButtonWithoutStation() { withStation = false; }
};

TEST_F(HealButtonWithoutStation, KeepsItsReadyLookAndOnlyReportsPresses) {
    EXPECT_EQ(heal->_healingModule.Get(), nullptr);
    heal->healingBtn->Press();
    heal->healingBtn->Press();
    StepReal(1);
    // Both presses arrive although they come back to back, because without a station no cooldown
    // disables the button after the first.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"heal", "heal"}));
    EXPECT_TRUE(Ready()) << "nothing cools down, so nothing shows a cooldown";
}

class ReviewDialogTest : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        engine::InstallUi(World());
        review = Find<UIGameReview>(root);
        ASSERT_NE(review, nullptr);
        // The callback collects the ratings in sent, so an empty vector proves that nothing was
        // reported. It captures the fixture, which also owns the vector.
        review->OnGameReviewSend = [this](int r) { sent.push_back(r); };
    }
    // A star is lit when its image shows the ratingOn sprite. The result has one entry per image,
    // so it gets shorter when a test shrinks ratingImages.
    std::vector<bool> Stars() const {
        std::vector<bool> on;
        for (const auto& img : review->ratingImages) on.push_back(img->sprite == review->ratingOn);
        return on;
    }
    UIGameReview* review = nullptr;
    std::vector<int> sent;
};

TEST_F(ReviewDialogTest, OpensWithFourStarsAndAnEmptyCommentAndReportsOnlyOnSend) {
    EXPECT_FALSE(review->IsShown()) << "hidden until the review policy opens it";
    review->ActiveGameReview();
    EXPECT_TRUE(review->IsShown());
    EXPECT_EQ(review->rating, 4);
    EXPECT_EQ(Stars(), (std::vector<bool>{true, true, true, true, false}));

    // A star's button chooses its number; then cancel reports nothing.
    review->ratingImages[1]->GetGameObject().GetComponent<engine::Button>()->Press();
    // Ratings count from one and images from zero, so the button on image 1 gives a rating of 2.
    EXPECT_EQ(review->rating, 2);
    // Left in the box on purpose: the next opening has to clear this text as well as reset the
    // rating.
    review->inputReviewComment->SetText("too hard");
    review->CancelGameReview();
    EXPECT_FALSE(review->IsShown());
    EXPECT_TRUE(sent.empty());

    review->ActiveGameReview();
    EXPECT_EQ(review->rating, 4) << "a new opening starts at 4 again";
    EXPECT_EQ(review->inputReviewComment->GetText(), "");
    review->SelectRating(5);
    review->sendButton->Press();
    EXPECT_FALSE(review->IsShown());
    // One entry in all: the cancelled round with rating 2 added nothing, and the send added its 5
    // once.
    EXPECT_EQ(sent, std::vector<int>{5});
}

TEST_F(ReviewDialogTest, RatingsOutsideOneToFiveAreRefusedAndFewerImagesAllLight) {
    review->ActiveGameReview();
    // Starts from 2 rather than the default 4, so a refused rating that fell back to the default
    // would show up below.
    review->SelectRating(2);
    for (int bad : {0, 6}) {
        // A new capture for each value makes sure that both 0 and 6 log the error themselves.
        LogCapture log(engine::LogLevel::Error);
        review->SelectRating(bad);
        EXPECT_TRUE(log.Contains("Can't display rating <=0 or >5")) << bad;
        EXPECT_EQ(review->rating, 2);
        EXPECT_EQ(Stars(), (std::vector<bool>{true, true, false, false, false}));
    }
    review->ratingImages.resize(3);
    review->SelectRating(5);
    // With three images left, a rating of 5 lights them all and must not reach past the end of the
    // list. The rating itself is kept as 5, not cut to the number of images.
    EXPECT_EQ(Stars(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(review->rating, 5);
}

TEST_F(ReviewDialogTest, TheCommentBoxTakesTypedTextWithACaret) {
    review->ActiveGameReview();
    engine::InputField* comment = review->inputReviewComment.Get();
    comment->ActivateInputField();
    engine::Input::OnTextInput("Great ");
    StepFrames(1);
    // The bytes C3 A4 are one letter in UTF-8 and must come through together. The hex escape ends
    // at the m, which is not a hex digit; a following letter from a to f would be read as part of
    // it.
    engine::Input::OnTextInput("g\xC3\xA4me");
    StepFrames(1);
    EXPECT_EQ(comment->GetText(), "Great g\xC3\xA4me");
    EXPECT_TRUE(comment->CaretVisible());
    // More than 20 units right of the text's left edge means the caret has moved along with the
    // typed text instead of resting at the start.
    EXPECT_GT(comment->CaretPosition().x, comment->textComponent->GetRectTransform().GetRect().XMin() + 20);
}

// The pause popup's help follows the HUD in use.
TEST_F(HudWorld, PauseShowsTheHelpPanelOfTheHudInUse) {
    auto* help = Find<UIPanelInforButtonController>(root);
    ASSERT_NE(help, nullptr);
    // The test provides the car canvas itself and keeps it inactive at first. The loop then
    // switches it against the on-foot canvas, so exactly one of the two is active at each pause.
    engine::GameObject* car = CreateObject("CarControls");
    car->SetActive(false);
    help->carCanvas = car;
    engine::GameObject* onFoot = help->characterUICanvas.Get();
    ASSERT_NE(onFoot, nullptr);
    struct Case {
        bool driving;
        bool footPanel, carPanel;
    };
    // The first case comes back as the third to show that the panels also switch back from car to
    // foot.
    for (const Case c : {Case{false, true, false}, Case{true, false, true}, Case{false, true, false}}) {
        onFoot->SetActive(!c.driving);
        car->SetActive(c.driving);
        Tap("Pause");
        ASSERT_TRUE(help->GetGameObject().ActiveSelf()) << "paused";
        EXPECT_EQ(help->panelPausePlayer->ActiveSelf(), c.footPanel) << c.driving;
        EXPECT_EQ(help->panelPauseCar->ActiveSelf(), c.carPanel) << c.driving;
        // Leaves the pause again, so the next round opens the popup anew and has to choose its
        // panel again.
        Tap("Pause");
    }
}

TEST(SafeAreaTest, InsetsMoveTheTopEdgeOrSetTheHeightWithinLimits) {
    engine::World world;
    engine::GameObject* bar = world.CreateObject("Bar");
    auto& r = engine::RectTransform::Of(*bar);
    // Both anchors lie on the parent's top edge, so sizeDelta.y is the bar's full height and can
    // be compared directly.
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 80};
    // The inset is static and outlives a single test, so it is set to a known value before the
    // component is added.
    SafeAreaPosition::SetTopHeight(0);
    auto* top = bar->AddComponent<SafeAreaUI>();
    top->safeAreaType = SafeAreaUI::Type::AnchorTop;
    top->minMaxValue = {50, 150};
    // The height is the inset held between 50 and 150: 0 is raised to 50, 120 passes unchanged and
    // 200 is cut to 150.
    for (auto [inset, height] : {std::pair{0.0f, 50.0f}, {120.0f, 120.0f}, {200.0f, 150.0f}}) {
        SafeAreaPosition::SetTopHeight(inset);
        EXPECT_EQ(r.sizeDelta.y, height) << inset;
    }

    engine::GameObject* screen = world.CreateObject("Screen");
    auto& s = engine::RectTransform::Of(*screen);
    s.anchorMin = {0, 0};
    s.anchorMax = {1, 1};
    s.sizeDelta = {0, 0};
    auto* full = screen->AddComponent<SafeAreaUI>();
    // The loop above left the inset at 200. This rectangle is stretched over its parent, so its
    // top offset of -200 moves the top edge down by that much.
    EXPECT_EQ(s.GetOffsetMax().y, -200) << "made later, it takes the current inset at once";
    full->TestSetArea70();
    EXPECT_EQ(s.GetOffsetMax().y, -70);
    EXPECT_EQ(s.GetOffsetMin().y, 0) << "only the top edge moves";
    // Writes the shared inset as well, as the last check shows, so the static value is back at 0
    // when the test ends.
    full->TestSetArea0();
    EXPECT_EQ(s.GetOffsetMax().y, 0);
    EXPECT_EQ(SafeAreaPosition::currentTopHeight, 0);
}

// The tutorial lock over the heal and phone buttons, with the tutorial store and the story
// mission service made before the HUD.
class TutorialLockTest : public HudWorld {
protected:
    // Runs while the HUD does not exist yet, so the lock finds the store and hooks in place. Both
    // hooks are cleared first and then filled according to the two flags; without missions the
    // early return leaves tutorialCompleted null, but tutorialPresent is already set.
    void BeforeHud() override {
        auto* store = CreateObject("Tutorials")->AddComponent<AchievementRewardManager>();
        store->bridgeKey = "MissionTutorialProgress";
        StoryMissionHooks::tutorialCompleted = nullptr;
        StoryMissionHooks::tutorialPresent = nullptr;
        if (withTutorial) StoryMissionHooks::tutorialPresent = [] { return true; };
        if (!withMissions) return;
        service = std::make_unique<TutorialEvents>();
        missions = service.get();
        // Hands out the address of the event inside service, so subscribers depend on service
        // staying alive. The lambda also captures the fixture.
        StoryMissionHooks::tutorialCompleted = [this] { return &missions->OnTutorialCompleted; };
    }
    // The hooks outlive the fixture and one of them captures it, so they are cleared here before
    // the world is torn down and the fixture destroyed.
    void TearDown() override {
        StoryMissionHooks::tutorialCompleted = nullptr;
        StoryMissionHooks::tutorialPresent = nullptr;
        HudWorld::TearDown();
    }
    void SetUp() override {
        HudWorld::SetUp();
        lock = root->GetComponent<LockUIWhenPlayTutorialController>();
        ASSERT_NE(lock, nullptr);
        // The tests below use indexes 0 and 1 without a check of their own, so the template must
        // give the lock two objects.
        ASSERT_EQ(lock->UIs.size(), 2u);
        StepFrames(2);
    }
    bool Shown(size_t i) const { return lock->UIs[i]->ActiveSelf(); }
    // The story mission service's tutorial-completed event, as its hook hands it out.
    struct TutorialEvents {
        engine::Event<> OnTutorialCompleted;
    };
    // Like withTutorial, read by BeforeHud, so derived fixtures set it in their constructors.
    bool withMissions = true;
    bool withTutorial = true;
    std::unique_ptr<TutorialEvents> service;
    // A plain view of what service owns; it stays null when withMissions is false, so those tests
    // must not raise the event.
    TutorialEvents* missions = nullptr;
    LockUIWhenPlayTutorialController* lock = nullptr;
};

TEST_F(TutorialLockTest, HidesTheButtonsUntilTheTutorialCompletesThenShowsThemOnce) {
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    missions->OnTutorialCompleted.Raise();
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
    // Gives the lock several more frames in which it could wrongly hide the buttons a second time.
    StepFrames(5);
    EXPECT_TRUE(Shown(0)) << "not hidden again";
}

TEST_F(TutorialLockTest, AnObjectHiddenByItsParentIsLeftAloneThenActivatedOnCompletion) {
    // A fresh lock over an object whose parent is hidden.
    engine::GameObject* parent = CreateObject("Parent");
    engine::GameObject* child = CreateObject("Child");
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    parent->SetActive(false);
    auto* own = CreateObject("Lock")->AddComponent<LockUIWhenPlayTutorialController>();
    // The list is filled before the next frame is stepped, so the lock has its object by the time
    // it decides what to hide.
    own->UIs = {child};
    StepFrames(2);
    EXPECT_TRUE(child->ActiveSelf()) << "not active in the hierarchy, so not hidden";
    // Switched off by hand, since the lock left it on; otherwise completion would have nothing to
    // change and the check after it would prove nothing.
    child->SetActive(false);
    missions->OnTutorialCompleted.Raise();
    EXPECT_TRUE(child->ActiveSelf()) << "activated itself, still invisible under its parent";
    EXPECT_FALSE(child->ActiveInHierarchy());
}

class FinishedTutorialLock : public TutorialLockTest {
protected:
    void BeforeHud() override {
        TutorialLockTest::BeforeHud();
        StepFrames(1);  // the store loads its record
        // Marked as finished before the HUD is built, so the lock finds a completed tutorial the
        // first time it looks.
        AchievementRewardManager::Instance()->SubMissionTutorialProgress()->FinishGameplayTutorial = true;
    }
};

TEST_F(FinishedTutorialLock, NeverHidesAnything) {
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
}

class LockWithoutMissions : public TutorialLockTest {
protected:
    // No completion event is handed out, so objects hidden by the lock would stay hidden for good.
    LockWithoutMissions() { withMissions = false; }
};

TEST_F(LockWithoutMissions, HidesNothingSinceNothingCouldShowItAgain) {
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
}

// The story service is there but the game has no gameplay tutorial: nothing would complete it.
class LockWithoutTutorial : public TutorialLockTest {
protected:
    // Here the completion event exists but tutorialPresent stays null, which separates this case
    // from the one without missions.
    LockWithoutTutorial() { withTutorial = false; }
};

TEST_F(LockWithoutTutorial, HidesNothingSinceNoTutorialWillComplete) {
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
}

}  // namespace
