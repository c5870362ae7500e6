/*
 * Plays the shooting range mini-game in a world built in code and checks its rewards, stage
 * timing, hit rules, result board, shooter, lesson screen and booth. Small builders make rifles,
 * stages and lessons, and a shared fixture wires them to a handler, a screen, an ad service and a
 * profile holding 50 coins. A round needs its lesson set before it is started; the test then steps
 * time until targets stand and reports hits by passing the object of the zone struck. Stage
 * announcements and result screens are recorded on a tape as short strings, which the tests
 * compare. The expected seconds and coins follow from the builders' defaults, so a changed default
 * shifts numbers in many tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/Interactor.h"
#include "engine/ui/ToggleGroup.h"
#include "game/framework/UIEvent.h"
#include "game/framework/AnimationData.h"
#include "game/framework/items/WeaponData.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/minigames/shooting_range/CameraHandler.h"
#include "game/minigames/shooting_range/CharacterWeaponControl.h"
#include "game/minigames/shooting_range/HitDetector.h"
#include "game/minigames/shooting_range/LessonItem.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"
#include "game/minigames/shooting_range/ShootingChallengeUI.h"
#include "game/minigames/shooting_range/ShootingChallengeUIEvent.h"
#include "game/minigames/shooting_range/ShootingCharacter.h"
#include "game/minigames/shooting_range/ShootingInteractive.h"
#include "game/minigames/shooting_range/ShootingLessonUI.h"
#include "game/minigames/shooting_range/ShootingStageUI.h"
#include "game/minigames/shooting_range/ShootingTarget.h"
#include "game/minigames/shooting_range/TextUI.h"
#include "game/minigames/shooting_range/WeaponItem.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/ButtonSection.h"
#include "game/ui/UIGamePlayManager.h"
#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

namespace {

using gridtown::testing::AnswerAds;
using Hub = ShootingChallengeUIEvent;

constexpr const char* kTarget = "templates/minigames/shooting_range/RangeTarget.json";

// Fills in the fields that the lesson check looks at, a weapon template and an aim clip, so a
// lesson using this rifle is accepted. The defaults mean 5 rounds, 0.1 s between shots and a 0.5 s
// reload, which the shooter test counts in ticks.
std::shared_ptr<WeaponWholeData> Rifle(int mag = 5, float rate = 0.1f, float reload = 0.5f) {
    auto data = std::make_shared<WeaponData>();
    data->Id = "ASSAULT_RIFLE";
    data->MagSize = mag;
    data->AtkRate = rate;
    data->RechargeRate = reload;
    data->WeaponTemplate = engine::TemplateRef{"templates/weapons/AssaultRifle.json"};
    auto anim = std::make_shared<WeaponAnimationData>();
    anim->AimClip = "anim/rifle/aim";
    data->HumanoidAnimationData = anim;
    auto weapon = std::make_shared<WeaponWholeData>();
    weapon->weaponData = data;
    return weapon;
}

std::shared_ptr<ShootingTargetData> Stage(int popUps, int moving, float maxTime = 10, float lo = 0.5f, float hi = 0.5f) {
    auto stage = std::make_shared<ShootingTargetData>();
    stage->TargetTemplate = engine::TemplateRef{kTarget};
    stage->MaxTime = maxTime;
    // Posts are spread along x so that pop-ups of one stage do not share a place.
    for (int i = 0; i < popUps; ++i) stage->normalPosts.push_back({float(i), 0, 10});
    for (int i = 0; i < moving; ++i) stage->movingPosts.push_back({{0, 0, 12}, {1, 0, 12}, 1});
    stage->MinInterval = lo;
    stage->MaxInverval = hi;
    return stage;
}

// Builds a lesson that passes the load check unless the caller leaves out stages or weapons. The
// default reward rule gives 1 point for a hit and 1 more for a head, so a lesson of 4 targets has
// 8 possible points.
std::shared_ptr<ShootingLessonData> Lesson(std::vector<std::shared_ptr<ShootingTargetData>> stages, int weapons = 1) {
    auto lesson = std::make_shared<ShootingLessonData>();
    lesson->Ammo = 10;
    lesson->TicketPrice = 20;
    lesson->MaxGoldReward = 100;
    lesson->RoundTransitionTime = 3;
    // Each weapon gets its own data object, so a test can break one lesson's rifle without
    // changing another's.
    for (int i = 0; i < weapons; ++i) lesson->Weapons.push_back(Rifle());
    lesson->Targets = std::move(stages);
    lesson->Reward = std::make_shared<RewardBase>();
    return lesson;
}

// A tenth of the gold is granted once anything is hit, and the other nine tenths follow the share
// of points. For 2 heads in 6 hits on 10 targets that is 8 of 20 points: 10 + 0.4 * 90 = 46. One
// body hit gives 10 + 0.05 * 90 = 14.5, which becomes 14.
TEST(RangeReward, PaysATenthForTheFirstHitAndAllForEveryHeadWithHalvesToEven) {
    RewardBase rule;  // 1 point a hit, 1 more for the head
    struct Case {
        int heads, hits, expected;
    } cases[] = {{2, 6, 46}, {0, 1, 14}, {5, 10, 77}, {10, 10, 100}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(rule.GetReward(c.heads, c.hits, 10, 100), c.expected) << c.hits << " hits, " << c.heads << " heads";
    // Guards: nothing possible, more hits than targets, no gold.
    EXPECT_EQ(rule.GetReward(1, 1, 0, 100), 0);
    // 60 points against a possible 20 must still pay no more than the full 100.
    EXPECT_EQ(rule.GetReward(30, 30, 10, 100), 100);
    EXPECT_EQ(rule.GetReward(1, 1, 10, 0), 0);
    // With -1 a hit, 3 hits score -3 of a possible -10, a ratio of +0.3 that would pay 37. Looking
    // at the ratio alone is therefore not enough to get 0 here.
    RewardBase negative;
    negative.basePoint = -1;
    negative.bonusPoint = 0;
    EXPECT_EQ(negative.GetReward(0, 3, 10, 100), 0);
}

// Seconds are cut, not rounded, so 65.5 gives 01:05. Whole hours are dropped: 3700 s is 61 minutes
// 40 seconds and shows as 01:40.
TEST(RangeFormats, TimerAndLessonTimeWrapMinutesAndNeverShowMinusZero) {
    EXPECT_EQ(ShootingChallengeUI::TimeText(65.5f), "01:05");
    EXPECT_EQ(ShootingChallengeUI::TimeText(-0.01f), "00:00");
    EXPECT_EQ(ShootingChallengeUI::TimeText(3700), "01:40");
    EXPECT_EQ(ShootingLessonUI::LessonTimeText(95), "01:35");
    EXPECT_EQ(ShootingLessonUI::PriceText(12.5f), "12.5");
    EXPECT_EQ(ShootingLessonUI::PriceText(20), "20");
}

// Every lesson but one breaks a single rule, so each logged field can be traced to one cause.
TEST(RangeData, UnusableLessonsAreRefusedAtLoadWithTheirField) {
    gridtown::testing::LogCapture log;
    auto library = std::make_shared<ShootingLessonLibrary>();
    library->SetAddress("data/Lessons.json");
    auto good = Lesson({Stage(2, 0)});
    auto zeroPoints = Lesson({Stage(1, 0)});
    // Both parts go to 0 because the rule is about their sum; a zero in one of them alone is not
    // what this case covers.
    zeroPoints->Reward->basePoint = zeroPoints->Reward->bonusPoint = 0;
    auto noStages = Lesson({});
    auto noWeapons = Lesson({Stage(1, 0)}, 0);
    auto noModel = Lesson({Stage(1, 0)});
    noModel->Weapons[0]->weaponData->WeaponTemplate = {};
    auto noAim = Lesson({Stage(1, 0)});
    std::dynamic_pointer_cast<WeaponAnimationData>(noAim->Weapons[0]->weaponData->HumanoidAnimationData)->AimClip.clear();
    auto noTime = Lesson({Stage(1, 0, 0)});
    // The shortest interval, 2 s, lies above the longest, 1 s, so no gap could satisfy both.
    auto badInterval = Lesson({Stage(1, 0, 10, 2, 1)});
    library->LessonLibrary = {zeroPoints, good, noStages, noWeapons, noModel, noAim, noTime, badInterval};
    // The result is the number of lessons kept, not refused: 1 of 8. The usable lesson was second
    // in the list and moves to the front once the one before it is removed.
    EXPECT_EQ(library->RefuseBadLessons(), 1u);
    EXPECT_EQ(library->LessonLibrary.front(), good);
    for (const char* field : {"Reward: points sum to 0", "Targets: no stages", "Weapons: none", "WeaponTemplate: no model",
                              "no aim clip", "Targets[0].MaxTime", "Targets[0].MinInterval"})
        EXPECT_TRUE(log.Contains(field)) << field;
    EXPECT_TRUE(log.Contains("data/Lessons.json"));
}

// The range built in code: host, ads, profile, handler, shooter and the screen controller.
class RangeTest : public gridtown::testing::WorldFixture {
protected:
    // Creation order matters here. The host exists before the range, which registers with it on
    // creation, and the range object stays inactive until its handler has a shooter and a library.
    void SetUp() override {
        WorldFixture::SetUp();
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        // All coin checks count up or down from this 50.
        progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 50});
        ads = CreateObject("Ads")->AddComponent<AnswerAds>();
        // The ad service is set through a static call, so it is not tied to this fixture's
        // lifetime and TearDown has to clear it.
        ThirdPartyPlugin::SetAds(ads);
        if (withHost) host = CreateObject("Host")->AddComponent<MinigameManager>();
        engine::GameObject* shooterObj = CreateObject("Shooter");
        shooter = shooterObj->AddComponent<ShootingChallenge::Character>();
        weapon = shooterObj->AddComponent<CharacterWeaponControl>();
        shooter->weaponControl = weapon;
        engine::GameObject* rangeObj = CreateObject("Range");
        rangeObj->SetActive(false);
        handler = rangeObj->AddComponent<ShootingChallengeHandler>();
        handler->character = shooter;
        handler->lessonLibrary = std::make_shared<ShootingLessonLibrary>();
        // Two pop-ups, then one pop-up and one moving target: 4 targets and 8 possible points.
        // That 8 is the divisor behind the rewards of 32 and 21 expected further down.
        handler->lessonLibrary->LessonLibrary.push_back(Lesson({Stage(2, 0), Stage(1, 1)}));
        rangeObj->SetActive(true);
        engine::GameObject* screen = CreateObject("Screen");
        screen->SetActive(false);  // its fields are set before it wakes, as content sets them
        board = CreateObject("Board")->AddComponent<ButtonSection>();
        win = CreateObject("Win");
        board->WinSection = win;
        board->LoseSection = CreateObject("Lose");
        ui = screen->AddComponent<ShootingChallengeUI>();
        ui->buttonSection = board;
        screen->SetActive(true);
        // Keeps only the stage number, so an entry tells which stage was announced and its place
        // on the tape tells when.
        tape.Watch(Hub::StageUpdate, [](int stage, float, float, const std::string&) { return "stage " + std::to_string(stage); });
        // An entry reads as shown or hidden, reward, hits/heads, then " ad" if an ad is offered,
        // for example "result shown 32 2/0 ad".
        tape.Watch(Hub::EnableResultScreen, [](bool shown, int reward, int hits, int heads, int, bool ad) {
            return std::string("result ") + (shown ? "shown " : "hidden ") + std::to_string(reward) + " " +
                   std::to_string(hits) + "/" + std::to_string(heads) + (ad ? " ad" : "");
        });
        StepFrames(1);
    }
    void TearDown() override {
        // Done before the base teardown, so the static service pointer does not outlast the
        // component made in this world.
        ThirdPartyPlugin::SetAds(nullptr);
        WorldFixture::TearDown();
    }
    float Coins() { return progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount; }
    // The lesson has to be set before InitGame, because the round takes its stages and weapon from
    // it.
    void Start() {
        auto lesson = handler->lessonLibrary->LessonLibrary.front();
        handler->SetLessonData(lesson, lesson->Weapons.front());
        handler->InitGame(true);
    }
    // Up to the live stage with every target standing.
    void ToLiveStage(float extra = 1.5f) { StepSeconds(3 + 2 + extra); }
    // Counts only targets that still exist, as a reference to a destroyed object tests false. The
    // result is a separate list, so a caller can loop over it while hits change the handler's own.
    std::vector<engine::GameObject*> Targets() {
        std::vector<engine::GameObject*> out;
        for (auto& t : handler->currentTargets)
            if (t) out.push_back(t.Get());
        return out;
    }
    // Hits are reported with the object of the zone, not of the target, so tests go through this
    // to pick head or body. Gives null if the target has no zone for that part.
    engine::GameObject* Zone(engine::GameObject* target, HitPart part) {
        for (auto* zone : target->GetComponentsInChildren<HitDetector>())
            if (zone->Part() == part) return &zone->GetGameObject();
        return nullptr;
    }

    bool withHost = true;
    ProgressManager* progress = nullptr;
    AnswerAds* ads = nullptr;
    MinigameManager* host = nullptr;
    ShootingChallenge::Character* shooter = nullptr;
    CharacterWeaponControl* weapon = nullptr;
    ShootingChallengeHandler* handler = nullptr;
    ShootingChallengeUI* ui = nullptr;
    ButtonSection* board = nullptr;
    engine::GameObject* win = nullptr;
    gridtown::testing::EventTape tape;
};

TEST_F(RangeTest, RegistersWithTheHostAtCreation) {
    // The cast gives the handler's address as the interface, the type in which the host holds its
    // current game.
    EXPECT_EQ(host->CurrentGame(), static_cast<IMinigameApplication*>(handler));
    EXPECT_TRUE(handler->HasHost());
}

TEST_F(RangeTest, StagesAreAnnouncedTimedAndEndedByTheirHitsOrTheClock) {
    Start();
    StepFrames(1);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"stage 1"})) << "stage 1 is announced at once";
    StepSeconds(4.9f);
    EXPECT_FALSE(handler->gameIsStarting) << "the announcement and the countdown come first";
    StepSeconds(0.2f);
    ASSERT_TRUE(handler->gameIsStarting);
    EXPECT_EQ(Targets().size(), 1u) << "the first pop-up comes at once";
    StepSeconds(1.0f);
    ASSERT_EQ(Targets().size(), 2u);
    // Two hits end a stage of two.
    for (engine::GameObject* t : Targets()) handler->WeaponControl_OnHit(Zone(t, HitPart::BODY));
    // The second hit moves the stage on within the same call, with no frame in between. The index
    // counts from 0, so 1 here is what the tape will call "stage 2".
    EXPECT_EQ(handler->currentStage, 1);
    EXPECT_EQ(handler->hitCount, 2);
    StepSeconds(1.9f);
    EXPECT_EQ(tape.entries.size(), 1u) << "later stages wait 2 s first";
    StepSeconds(0.2f);
    EXPECT_EQ(tape.entries.back(), "stage 2");
    StepSeconds(5.1f);
    ASSERT_TRUE(handler->gameIsStarting);
    EXPECT_EQ(Targets().size(), 1u) << "the moving target waits an interval";
    StepSeconds(1.0f);
    ASSERT_EQ(Targets().size(), 2u);
    // A reference notices when its object is destroyed; a plain pointer would dangle and could not
    // be tested after the stage ends.
    engine::Ref<engine::GameObject> standing(Targets().front());
    // The clock ends the last stage: standing targets are lowered and destroyed.
    for (int frame = 0; frame < 1000 && handler->IsInitialized; ++frame) StepFrames(1);
    EXPECT_FALSE(handler->gameIsStarting);
    EXPECT_FALSE(handler->IsInitialized);
    // The result comes between 1.4 s and 1.6 s after the round ends. Checking on both sides of
    // that moment shows that the coins arrive with the result and not earlier.
    StepSeconds(1.4f);
    EXPECT_FALSE(standing) << "left standing, lowered and destroyed";
    EXPECT_EQ(Coins(), 50) << "no pay before the result";
    StepSeconds(0.2f);
    // No fade image: the result step runs at the end of the delay all the same.
    const int reward = handler->CurrentReward();
    EXPECT_EQ(reward, 32);  // 2 of 8 points: 22.5 + 10, the half to the even neighbour
    EXPECT_EQ(tape.entries.back(), "result shown " + std::to_string(reward) + " 2/0 ad");
    EXPECT_EQ(Coins(), 50 + reward);
    StepSeconds(3);
    EXPECT_EQ(Coins(), 50 + reward) << "paid once";
}

// A hit counts only if its zone leads to a target, the target is listed in the running stage and
// it is fully up. Each case below breaks one of these conditions.
TEST_F(RangeTest, OnlyAStandingTargetOfTheRunningStageScores) {
    Start();
    ToLiveStage(0.1f);
    ASSERT_EQ(Targets().size(), 1u);
    engine::GameObject* first = Targets().front();
    engine::GameObject* scenery = CreateObject("Tree");
    scenery->AddComponent<HitDetector>();  // a zone with no host
    // This target is complete and its zone does point to it, yet the handler never placed it, so
    // only the check against the current targets can reject it.
    engine::GameObject* stray = CreateObject("Stray");
    stray->AddComponent<ShootingTarget>();
    auto* strayZone = CreateObject("StrayZone")->AddComponent<HitDetector>();
    strayZone->SetHitHost(stray);

    handler->WeaponControl_OnHit(Zone(first, HitPart::BODY));
    EXPECT_EQ(handler->hitCount, 0) << "still rising: its colliders are off";
    StepSeconds(0.5f);
    // The expected numbers are running totals, so the order of the cases matters. The head shot
    // adds one hit and one headshot, and the last case must leave both at 1 because that shot has
    // already knocked the target down.
    struct Case {
        const char* what;
        engine::GameObject* hit;
        int hits, heads;
    };
    const Case cases[] = {{"scenery", scenery, 0, 0},
                          {"a target from nowhere", &strayZone->GetGameObject(), 0, 0},
                          {"null", nullptr, 0, 0},
                          {"the head", Zone(first, HitPart::HEAD), 1, 1},
                          {"the falling one again", Zone(first, HitPart::BODY), 1, 1}};
    for (const Case& c : cases) {
        handler->WeaponControl_OnHit(c.hit);
        EXPECT_EQ(handler->hitCount, c.hits) << c.what;
        EXPECT_EQ(handler->headshotCount, c.heads) << c.what;
    }
    EXPECT_EQ(first->GetComponent<ShootingTarget>()->CurrentPhase(), ShootingTarget::Phase::Falling);
    // The stage's second target, then a left-over of stage 1 hit in stage 2.
    StepSeconds(1);
    ASSERT_EQ(Targets().size(), 1u);
    engine::GameObject* second = Targets().front();
    engine::GameObject* secondZone = Zone(second, HitPart::BODY);
    // One hit is on the count and the stage needs two, so a wrongly accepted shot here would show
    // as 2.
    handler->currentTargets.clear();  // as if left from an earlier stage
    handler->WeaponControl_OnHit(secondZone);
    EXPECT_EQ(handler->hitCount, 1) << "a left-over target never counts";
}

TEST_F(RangeTest, EndingAStageStopsItsRoutineAndClearsEveryTargetRisenOrNot) {
    // Three pop-ups 1 s apart under a 0.6 s clock: they are due at 0, 1 and 2 s, so the stage ends
    // with one placed and two pending.
    auto lesson = Lesson({Stage(3, 0, 0.6f, 1, 1), Stage(1, 0)});
    handler->SetLessonData(lesson, lesson->Weapons.front());
    handler->InitGame(true);
    StepSeconds(5.05f);
    ASSERT_TRUE(handler->gameIsStarting);
    ASSERT_EQ(Targets().size(), 1u);
    engine::Ref<engine::GameObject> early(Targets().front());
    StepSeconds(0.7f);  // the clock runs out before the other two come up
    // The clock alone moved the stage on, as no target was hit.
    EXPECT_EQ(handler->currentStage, 1);
    EXPECT_TRUE(handler->currentTargets.empty());
    StepSeconds(1.9f);  // past both late spawn times, inside the next stage's pause
    EXPECT_TRUE(handler->currentTargets.empty()) << "the ended stage placed nothing more";
    EXPECT_FALSE(early);
    size_t targets = 0;
    // Adds 1 for each target whose object is active in the world, so a target that had dropped out
    // of the handler's list but still stood would be found too.
    for (auto* t : World().FindObjectsOfType<ShootingTarget>()) targets += t->GetGameObject().ActiveInHierarchy();
    EXPECT_EQ(targets, 0u);
}

TEST_F(RangeTest, TheAdPaysTwiceTheRewardMoreOnlyWhenGrantedAndLeaveStaysUsableOtherwise) {
    // Sets up the handler's state by hand instead of playing: 2 body hits of 8 points make the
    // reward 32, and showing the result pays it.
    handler->currentLessonData = handler->lessonLibrary->LessonLibrary.front();
    handler->hitCount = 2;
    ui->ShootingChallengeUIEvent_EnableResultScreen(true, handler->CurrentReward(), 2, 0, 4, true);
    const float paid = Coins();
    EXPECT_EQ(paid, 50 + 32);
    int leaves = 0;
    board->OnLeaveEvt.Add([&] { ++leaves; });
    // Not granted: nothing more, the win section stays and Leave still works.
    ads->claim = false;
    board->BtnAdsEvt();
    // An ad that is not granted must leave the coins, the win section and the click guard as they
    // were, or the player could no longer press Leave.
    EXPECT_EQ(Coins(), paid);
    EXPECT_TRUE(win->ActiveSelf());
    EXPECT_FALSE(board->isClicked);
    // No ad service at all: the same.
    ThirdPartyPlugin::SetAds(nullptr);
    board->BtnAdsEvt();
    EXPECT_EQ(Coins(), paid);
    ThirdPartyPlugin::SetAds(ads);
    // Granted: twice the reward on top, the win section goes, the range closes.
    ads->claim = true;
    // Switched on again so that the later check proves the granted ad hid it.
    win->SetActive(true);
    board->BtnAdsEvt();
    // Twice the 32 comes on top of the 32 already paid, 96 in total.
    EXPECT_EQ(Coins(), paid + 64);
    EXPECT_FALSE(win->ActiveSelf());
    StepFrames(2);
    EXPECT_EQ(tape.entries.back(), "result hidden 0 0/0");
    // The range closes after the ad without raising the Leave event, so its listeners must not
    // count on that event for every exit.
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(Coins(), paid + 64) << "closing pays nothing";
}

// The steps behind a fade must run even though there is no image to fade; otherwise the result
// would never show and the range would never close.
TEST_F(RangeTest, ResultAndClosingStepsRunWhenTheHudHasNoFadeImage) {
    auto* hud = CreateObject("HUD")->AddComponent<UIGamePlayManager>();
    ASSERT_EQ(hud->GetUIFade(), nullptr);
    auto lesson = handler->lessonLibrary->LessonLibrary.front();
    handler->SetLessonData(lesson, lesson->Weapons.front());
    handler->hitCount = 1;
    // Setting the end delay directly brings up the result after 0.05 s with no round played. The
    // pay is 10 + 1/8 * 90 = 21.25, so 21.
    handler->currentEndGame = 0.05f;
    StepSeconds(0.1f);
    ASSERT_FALSE(tape.entries.empty());
    EXPECT_EQ(tape.entries.back(), "result shown 21 1/0 ad");  // 1 of 8 points
    EXPECT_EQ(Coins(), 50 + 21);
    handler->CloseGame(0);
    StepFrames(2);
    EXPECT_EQ(tape.entries.back(), "result hidden 0 0/0");
}

TEST_F(RangeTest, TheResultBoardCountsTheRewardUpThenShowsItsButtons) {
    // The buttons come after 1 s of waiting, 4 s of rows and the count-up. A reward of 37 adds 4
    // s, so they are missing at 8.9 s and there at 9.1 s; a reward of 0 adds nothing, which gives
    // 4.9 s and 5.1 s.
    struct Case {
        int reward;
        float countUp;  // seconds from the rows' fade-ins to the buttons
    } cases[] = {{37, 2 + 2}, {0, 0}};
    for (const Case& c : cases) {
        // Both sections are reset because the same board serves both cases, and the first one
        // would otherwise leave its section on for the second.
        board->LoseSection->SetActive(false);
        win->SetActive(false);
        ui->ShootingChallengeUIEvent_EnableResultScreen(true, c.reward, c.reward ? 3 : 0, 0, 4, false);
        StepSeconds(4.9f + c.countUp);  // a second of nothing, four rows of 1 s, then the count-up
        EXPECT_FALSE(board->GetGameObject().ActiveSelf()) << c.reward;
        StepSeconds(0.2f);
        EXPECT_TRUE(board->GetGameObject().ActiveSelf()) << c.reward;
        EXPECT_EQ(board->LoseSection->ActiveSelf(), c.reward == 0) << "no hit: the lose section";
    }
}

TEST_F(RangeTest, TheStageCountdownShowsThreeTwoOneZeroBeforeThePanelReturns) {
    auto* stage = CreateObject("Stage")->AddComponent<ShootingStageUI>();
    engine::GameObject* countdownObj = CreateObject("Countdown");
    auto* text = countdownObj->AddComponent<engine::Text>();
    auto* label = countdownObj->AddComponent<TextUI>();
    label->text = text;
    stage->countdownText = label;
    bool done = false;
    stage->InitStageUI(1, 0, 3, "", [&] { done = true; });
    // The countdown is started by hand, and Tick is called directly so that the step is exactly
    // 0.02 s.
    stage->startCountDown = true;
    std::vector<std::string> shown;
    for (int i = 0; i < 400 && !done; ++i) {
        stage->Tick(0.02f);
        // Stores the text only when it changes, so a number that is skipped, repeated later or
        // shown out of order makes the list differ.
        if (shown.empty() || shown.back() != text->GetText()) shown.push_back(text->GetText());
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
}

TEST_F(RangeTest, TheShooterFiresOncePerRateAndReloadsFromTheReserve) {
    auto lesson = handler->lessonLibrary->LessonLibrary.front();
    lesson->Ammo = 7;
    handler->SetLessonData(lesson, lesson->Weapons.front());  // magazine 5, 0.1 s a shot, 0.5 s a reload
    weapon->InitWeaponStat();
    // A reference to the live values, so each later read sees the current ammunition.
    auto& s = weapon->weaponStat;
    ASSERT_EQ(s.CurrentAmmo, 5);
    // The reserve is counted apart from the loaded magazine: 7 in reserve and 5 in the weapon make
    // 12 shots in all.
    ASSERT_EQ(s.TotalAmmo, 7);
    int shots = 0;
    // 25 ticks of 0.02 s make 0.5 s, with shots at 0, 0.1, 0.2, 0.3 and 0.4 s. The 0.5 s reload
    // cannot finish inside this loop, so the difference in ammunition counts shots only.
    for (int frame = 0; frame < 25; ++frame) {  // held for 0.5 s
        const int before = s.CurrentAmmo;
        weapon->Tick(0.02f, true, false);
        shots += before - s.CurrentAmmo;
    }
    EXPECT_EQ(shots, 5) << "one shot per 0.1 s, the first at once";
    EXPECT_EQ(s.CurrentAmmo, 0);
    // 0.8 s is enough to finish the reload, and the held trigger then fires again. That is why the
    // reserve is checked, 7 - 5 = 2, and not the magazine.
    for (int frame = 0; frame < 40; ++frame) weapon->Tick(0.02f, true, false);
    EXPECT_FALSE(weapon->IsRecharging);
    EXPECT_EQ(s.TotalAmmo, 2) << "a full magazine from the reserve";
    // Empty the magazine again: the reserve of 2 refills it partly.
    while (s.CurrentAmmo > 0 || weapon->IsRecharging) weapon->Tick(0.02f, true, false);
    EXPECT_EQ(s.CurrentAmmo, 0);
    // The trigger is held only until the reserve has been drawn, then released in the next loop so
    // that the 2 loaded rounds are not fired before they are counted.
    for (int frame = 0; frame < 40 && s.TotalAmmo > 0; ++frame) weapon->Tick(0.02f, true, false);
    for (int frame = 0; frame < 40 && weapon->IsRecharging; ++frame) weapon->Tick(0.02f, false, false);
    EXPECT_EQ(s.CurrentAmmo, 2);
    EXPECT_EQ(s.TotalAmmo, 0);
    // Both empty: holding fire only restarts the cooldown.
    for (int frame = 0; frame < 40; ++frame) weapon->Tick(0.02f, true, false);
    EXPECT_EQ(s.CurrentAmmo, 0);
    EXPECT_EQ(s.TotalAmmo, 0);
    EXPECT_FALSE(weapon->IsRecharging);
}

TEST_F(RangeTest, TheRangeCameraStopsAtItsLimits) {
    auto* cam = CreateObject("RangeCam")->AddComponent<CameraHandler>();
    cam->aimTarget = CreateChildAt(nullptr, {0, 0, 0}, "aim");
    // Positive input takes xInput down and yInput up, so the two limits reached here have opposite
    // signs. The second call reaches the other end of both, giving ranges of -30 to 30 and -60 to
    // 60.
    cam->Turn(1, 1, 10);  // far past both limits
    EXPECT_FLOAT_EQ(cam->xInput, -30);
    EXPECT_FLOAT_EQ(cam->yInput, 60);
    cam->Turn(-1, -1, 10);
    EXPECT_FLOAT_EQ(cam->xInput, 30);
    EXPECT_FLOAT_EQ(cam->yInput, -60);
}

// The lesson screen over cards made in code.
class LessonScreenTest : public RangeTest {
protected:
    void SetUp() override {
        RangeTest::SetUp();
        screen = CreateObject("Lessons")->AddComponent<ShootingLessonUI>();
        engine::GameObject* strip = CreateObject("Strip");
        strip->AddComponent<engine::ToggleGroup>();
        screen->weaponParent = &strip->GetTransform();
        screen->weaponTemplate = engine::TemplateRef{"templates/minigames/shooting_range/WeaponCard.json"};
        screen->lessonTemplate = engine::TemplateRef{"templates/minigames/shooting_range/LessonCard.json"};
        // Loops over the addresses of the two members so that each is filled with its own button.
        for (auto** b : {&prev, &next}) {
            *b = CreateObject("Page")->AddComponent<engine::Button>();
        }
        screen->prevButton = prev;
        screen->nextButton = next;
    }
    // Makes a new library on each call, so a test can show the screen again with another number of
    // weapons. The member keeps it at hand for comparing the selected weapon.
    void Show(int weapons) {
        library = std::make_shared<ShootingLessonLibrary>();
        library->LessonLibrary.push_back(Lesson({Stage(1, 0)}, weapons));
        screen->InitShowLesson(library, nullptr);
    }
    // Packs the first visible index and the page buttons that are on into one string, for example
    // "1 prev next" in the middle of the strip.
    std::string Strip() {
        return std::to_string(screen->startIndexWeapon) + (prev->GetGameObject().ActiveSelf() ? " prev" : "") +
               (next->GetGameObject().ActiveSelf() ? " next" : "");
    }
    ShootingLessonUI* screen = nullptr;
    engine::Button* prev = nullptr;
    engine::Button* next = nullptr;
    std::shared_ptr<ShootingLessonLibrary> library;
};

TEST_F(LessonScreenTest, WeaponsPageThreeAtATime) {
    Show(3);
    EXPECT_EQ(Strip(), "0");
    EXPECT_EQ(screen->weaponItemList.size(), 3u);
    Show(5);
    std::vector<std::string> seen{Strip()};
    // With 5 weapons and 3 places the last start index is 5 - 3 = 2, so the third click changes
    // nothing. Two steps back then return to 0.
    for (int i = 0; i < 3; ++i) {
        screen->OnClickNext();
        seen.push_back(Strip());
    }
    screen->OnClickPrev();
    screen->OnClickPrev();
    seen.push_back(Strip());
    EXPECT_EQ(seen, (std::vector<std::string>{"0 next", "1 prev next", "2 prev", "2 prev", "0 next"}));
}

TEST_F(LessonScreenTest, TheLitWeaponSwitchedOffLightsAgainAFrameLater) {
    Show(3);
    StepFrames(1);
    WeaponItem* lit = screen->weaponItemList.front().Get();
    ASSERT_TRUE(lit->Toggle()->IsOn());
    lit->Toggle()->SetIsOn(false);
    // The toggle really is off at first; it is lit again in a later frame, not inside the call
    // that switched it off.
    EXPECT_FALSE(lit->Toggle()->IsOn());
    StepFrames(2);
    EXPECT_TRUE(lit->Toggle()->IsOn());
    EXPECT_EQ(screen->selectedWeapon, library->LessonLibrary.front()->Weapons.front());
}

TEST_F(LessonScreenTest, TooFewCoinsShowsThePopupAndTakesNothing) {
    Show(1);
    // One coin short of the ticket price of 20.
    progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount = 19;
    std::vector<std::string> popups;
    UIEvent::OnMessagePopup.Add(screen, [&](const std::string& m) { popups.push_back(m); });
    screen->Buy();
    EXPECT_EQ(popups, (std::vector<std::string>{"You don't have enough money!"}));
    EXPECT_EQ(Coins(), 19);
    // A refused purchase must not hand the lesson to the handler either, or a round could start
    // unpaid.
    EXPECT_FALSE(handler->currentLessonData);
    // Enough: the ticket is taken and, with no intro and no fade, the challenge starts.
    progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount = 25;
    screen->Buy();
    EXPECT_EQ(Coins(), 5);
    EXPECT_TRUE(handler->IsInitialized);
}

class NoHostRangeTest : public RangeTest {
protected:
    // The constructor runs before SetUp, which reads this flag to decide whether to create a host.
    NoHostRangeTest() { withHost = false; }
};

TEST_F(NoHostRangeTest, PlaysUnregisteredWithoutAnAdOffer) {
    EXPECT_TRUE(Logged("no mini-game host; the range plays unregistered"));
    EXPECT_FALSE(handler->HasHost());
    Start();
    StepSeconds(5.1f);
    for (int i = 0; i < 2 && !Targets().empty(); ++i) {
        StepSeconds(1);
        // Head shots clear the first stage; the second is left to its clock.
        for (engine::GameObject* t : Targets()) handler->WeaponControl_OnHit(Zone(t, HitPart::HEAD));
    }
    // Longer than all that can remain: 2 s of waiting, 5 s before the stage goes live, its 10 s
    // clock and less than 2 s until the result.
    StepSeconds(40);
    ASSERT_FALSE(tape.entries.empty());
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check that leaves the reward and hits open.
    EXPECT_EQ(tape.entries.back().rfind("result shown", 0), 0u) << tape.entries.back();
    EXPECT_EQ(tape.entries.back().find(" ad"), std::string::npos);
}

// Stands in for the player's interactor.
class LocalInteractor : public Interactor {
public:
    Character* who = nullptr;
    // Lets the test choose which character the booth sees, and so whether that character is the
    // local player.
    Character* Entity() const override { return who; }
    void Interact(Interactive*) override {}
};

TEST_F(RangeTest, TheBoothOpensForTheLocalPlayerOnlyAndStaysClosedWithoutALesson) {
    engine::GameObject* playerObj = CreateObject("Player");
    auto* player = playerObj->AddComponent<Character>();
    auto* interactor = playerObj->AddComponent<LocalInteractor>();
    interactor->who = player;
    std::vector<std::string> popups;
    UIEvent::OnMessagePopup.Add(handler, [&](const std::string& m) { popups.push_back(m); });
    int lessons = 0;
    // Adding the flag counts openings only, as a closing event adds 0.
    Hub::EnableLesson.Add(handler, [&](bool shown) { lessons += shown; });
    auto* booth = CreateObject("Booth")->AddComponent<ShootingInteractive>();

    booth->OnInteract(interactor);
    EXPECT_EQ(lessons, 0) << "not the local player";
    EXPECT_TRUE(playerObj->ActiveSelf());
    player->IsLocal = true;
    booth->OnInteract(interactor);
    EXPECT_EQ(lessons, 1);
    // The player's object is switched off while the lesson screen is open, so the test turns it on
    // again before the next try.
    EXPECT_FALSE(playerObj->ActiveSelf());

    playerObj->SetActive(true);
    // With no lesson to offer, the booth must show its message and leave the player active; hiding
    // the player with no screen open would leave them stuck.
    handler->lessonLibrary->LessonLibrary.clear();
    booth->OnInteract(interactor);
    EXPECT_EQ(lessons, 1);
    EXPECT_EQ(popups, (std::vector<std::string>{ShootingInteractive::kClosedMessage}));
    EXPECT_TRUE(playerObj->ActiveSelf());
}

}  // namespace
