/*
 * Drives the presentation side of a character through its events and setters, steps frames, then
 * reads back layer weights, blend axes, clips or the audio that is playing. The hit, weapon and
 * sound tests use the full body from MakeBody, while the movement tests swap the real controller
 * for FakeMovement so that velocity, grounding and input can be set directly. Many effects appear
 * only after a frame has run, so the stepping between a change and its check is part of each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "game/characters/BaseWeaponVisual.h"
#include "game/characters/CharacterSoundController.h"
#include "game/characters/IVehicleSeatOccupant.h"
#include "tests/game/characters/PresentationTestSupport.h"

using presentation_test::Body;
using presentation_test::Current;
using presentation_test::PresentationWorld;

namespace presentation_test {

// A movement whose read view the test sets.
class FakeMovement : public engine::Component, public IMovementBehaviour {
    GT_TYPE(FakeMovement, engine::Component)
public:
    glm::vec3 velocity{0};
    bool grounded = true, sprint = false, stationary = true;
    // Returned by speed(). It sets the footstep pace, independently of velocity, which decides
    // whether there are steps at all.
    float input = 0;
    ::JumpStage stage = ::JumpStage::NONE;
    float startAir = 0, air = 0, end = 0;

    glm::vec3 CurrentVelocity() const override { return velocity; }
    bool IsGrounded() const override { return grounded; }
    bool IsSprint() const override { return sprint; }
    float speed() const override { return input; }
    void Reset() override {}
    ::JumpStage JumpStage() const override { return stage; }
    float NormalizeStartAirTime() const override { return startAir; }
    float NormalizeAirTime() const override { return air; }
    float NormalizeEndTime() const override { return end; }
    bool OnStationary() const override { return stationary; }
    void SetOnStationary(bool v) override { stationary = v; }
};

}  // namespace presentation_test

GT_DEFINE_TYPE(presentation_test::FakeMovement, "presentation_test::FakeMovement") {}
// FakeSeat is declared in the shared support header, but its type is defined here, in one source
// file, because a definition in the header would be repeated in each source that includes it.
GT_DEFINE_TYPE(presentation_test::FakeSeat, "presentation_test::FakeSeat") {}

namespace {

using presentation_test::FakeMovement;
using presentation_test::FakeSeat;

class GraphicTest : public PresentationWorld {};

TEST_F(GraphicTest, HitWeightFollowsTheHandsAndDeathSilencesHitsUntilReset) {
    Body b = MakeBody();
    StepFrames(2);
    int visuals = 0, deaths = 0;
    b.healthGraphic->OnHitVisualEvent.Add([&] { ++visuals; });
    b.healthGraphic->OnDeathEvent.Add([&] { ++deaths; });
    bool fatal = false;
    ASSERT_TRUE(b.inventory->IsHandMelee());
    b.health->TakeDamage(0, 5, {0, 1, 0}, -1, fatal);
    // Hit reactions weigh 0.8 on the hit layer with a melee weapon in hand and 0.6 with the rifle.
    // The layer weight is read right after TakeDamage, with no frame in between, so it must be set
    // during the call itself.
    EXPECT_FLOAT_EQ(b.animator->LayerWeight(AnimationHelper::HIT_LAYER), 0.8f);
    EXPECT_EQ(Current(*b.animator, AnimationHelper::HIT_LAYER), b.animator->HitState());
    EXPECT_EQ(visuals, 1);

    GiveRifle(b);
    StepSeconds(1);
    ASSERT_FALSE(b.inventory->IsHandMelee());
    b.health->TakeDamage(-1, 5, {0, 1, 0}, -1, fatal);
    EXPECT_FLOAT_EQ(b.animator->LayerWeight(AnimationHelper::HIT_LAYER), 0.6f);
    EXPECT_EQ(visuals, 2);

    b.health->KillInstantly();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(b.healthGraphic->isDead);
    // Zeroing the layer by hand clears what the earlier hits left on it, so any weight found after
    // the next TakeDamage could only come from a reaction to a hit on a dead body.
    b.animator->UpdateLayerWeight(AnimationHelper::HIT_LAYER, 0);
    StepSeconds(1);
    b.health->TakeDamage(-1, 5, {0, 1, 0}, -1, fatal);
    EXPECT_EQ(visuals, 2);
    EXPECT_FLOAT_EQ(b.animator->LayerWeight(AnimationHelper::HIT_LAYER), 0);
    b.health->ResetCurrentHP();
    // The health graphic's dead flag is checked only after the reset event has been raised; here
    // the test raises that event itself after restoring the hit points.
    b.health->OnReset().Raise();
    EXPECT_FALSE(b.healthGraphic->isDead);
}

TEST_F(GraphicTest, AnimationSetChoiceFollowsSexAndRig) {
    WeaponData w;
    auto humanoid = std::make_shared<BaseWeaponAnimationData>();
    auto femaleHumanoid = std::make_shared<BaseWeaponAnimationData>();
    auto generic = std::make_shared<BaseWeaponAnimationData>();
    auto femaleGeneric = std::make_shared<BaseWeaponAnimationData>();
    w.HumanoidAnimationData = humanoid;
    w.GenericAnimationData = generic;
    struct Case {
        bool female, generic, femaleSetsPresent;
        // A raw pointer used only for identity. The shared pointers declared above keep the sets
        // alive for the whole loop.
        BaseWeaponAnimationData* expected;
    };
    // Each row reads female, generic rig, female sets present, expected set. The rig picks between
    // generic and humanoid, and a female character gets the female variant only if it exists. So
    // {true, true, false} falls back to the plain generic set, and {false, true, true} stays with
    // it even though a female one is there.
    const Case cases[] = {
        {true, true, false, generic.get()},      {true, false, false, humanoid.get()},
        {true, true, true, femaleGeneric.get()}, {true, false, true, femaleHumanoid.get()},
        {false, true, true, generic.get()},      {false, false, true, humanoid.get()},
    };
    for (const Case& c : cases) {
        // The same WeaponData serves all rows, so both female fields are written each time, null
        // included; otherwise a set from one row would leak into the next.
        w.FemaleGenericAnimationData = c.femaleSetsPresent ? femaleGeneric : nullptr;
        w.FemaleHumanoidAnimationData = c.femaleSetsPresent ? femaleHumanoid : nullptr;
        EXPECT_EQ(CharacterCombatGraphic::ChooseAnimationSet(w, c.female, c.generic), c.expected)
            << c.female << c.generic << c.femaleSetsPresent;
    }
}

TEST_F(GraphicTest, WeaponInHandSwitchesClipSetsAndAWeaponWithoutVisualIsSkipped) {
    Body b = MakeBody();
    StepFrames(2);
    GiveRifle(b);
    StepFrames(2);
    ASSERT_TRUE(b.combatGraphic->weaponVisual);
    EXPECT_FALSE(b.animator->isMelee);
    EXPECT_TRUE(b.animator->AimIdleState());
    EXPECT_EQ(b.animator->WeaponAttackState()->Clip(), presentation_test::Clip("anim/rifle/shot"));

    // A weapon object without a visual: the clip sets still change, the visual calls are skipped.
    engine::GameObject* bare = CreateObject("BareWeapon");
    // Raising the event directly bypasses the inventory, so the combat graphic is handed a bat
    // identifier together with an object that carries no visual component.
    b.combat->OnWeaponInstantiateEvt.Raise("BASEBALL_BAT", bare);
    EXPECT_FALSE(b.combatGraphic->weaponVisual);
    EXPECT_TRUE(b.animator->isMelee);
    // An attack must also cope with the null visual. Three frames later the local attack flag has
    // to be down, so it must not wait on a visual that is absent.
    b.combat->Attack();
    StepFrames(3);
    EXPECT_FALSE(b.combatGraphic->isLocalAttacking);
}

class MovementGraphicTest : public PresentationWorld {
protected:
    FakeMovement* move = nullptr;
    CharacterMovementGraphic* graphic = nullptr;
    CharacterAnimator* animator = nullptr;
    // Each entry is the clock value at the start of the frame in which the step sounded, because
    // Run advances the clock only after the frame has been stepped.
    std::vector<float> steps;  // times of the footsteps

    void SetUp() override {
        PresentationWorld::SetUp();
        engine::GameObject* root = CreateObject("Walker");
        move = root->AddComponent<FakeMovement>();
        engine::GameObject* model = CreateObject("Model");
        model->GetTransform().SetParent(&root->GetTransform(), false);
        model->SetActive(false);
        animator = presentation_test::AddAnimator(*model, presentation_test::ContentAnimationData());
        // AddAnimator leaves the model active, so it is switched off again here. The graphic is
        // then added to an inactive object and wakes with the parent, the movement and the
        // animator already in place.
        model->SetActive(false);
        graphic = model->AddComponent<CharacterMovementGraphic>();
        model->SetActive(true);
        graphic->OnPlayMoveSound.Add([this](float) { steps.push_back(clock); });
    }
    float clock = 0;
    void Run(float seconds) {
        // Rounding keeps the frame count right when the float quotient lands just under a whole
        // number; plain truncation would then lose a frame. Run(0.1f) gives 5 frames and Run(1)
        // gives 50.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) {
            StepFrames(1);
            clock += 0.02f;
        }
    }
};

TEST_F(MovementGraphicTest, BlendAxesDescribeMotionRelativeToTheGraphic) {
    struct Case {
        glm::vec3 velocity;
        glm::vec2 axes;
    };
    const Case cases[] = {
        {{0, 0, 3}, {0, 1}}, {{0, 0, -3}, {0, -1}}, {{0, 0, 0}, {0, 0}}, {{2, 0, 0}, {1, 0}}};
    for (const Case& c : cases) {
        animator->ResetParam();
        move->velocity = c.velocity;
        // At 5 per second, one second covers a change of up to 5, far more than the distance of 1
        // the axes need here. Speeds of 2 and 3 both end at 1, so the axes give direction rather
        // than speed.
        Run(1);  // the mixer eases at 5 per second
        const glm::vec2 p = animator->MoveState()->Parameter();
        EXPECT_NEAR(p.x, c.axes.x, 1e-4f) << c.velocity.x << "," << c.velocity.z;
        EXPECT_NEAR(p.y, c.axes.y, 1e-4f) << c.velocity.x << "," << c.velocity.z;
    }
    // Turned half round, forward motion reads as backwards.
    graphic->GetTransform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    move->velocity = {0, 0, 3};
    Run(1);
    EXPECT_NEAR(animator->MoveState()->Parameter().y, -1, 1e-4f);
}

TEST_F(MovementGraphicTest, FootstepsFollowTheIntervalTable) {
    struct Case {
        float speed, interval;
    };
    // All three intervals fit 0.35 / (0.5 + 0.5 * speed): speed 1 gives 0.35, speed 0 gives 0.35 /
    // 0.5 = 0.7, and speed 1.41 gives 0.35 / 1.205, about 0.29.
    for (const Case& c : {Case{1, 0.35f}, Case{0, 0.7f}, Case{1.41f, 0.35f / (0.5f + 0.5f * 1.41f)}}) {
        SCOPED_TRACE(c.speed);
        steps.clear();
        move->velocity = {0, 0, 0};
        // Standing still between rows separates them: no step may sound here, and the first step
        // of the next row must then come at once instead of waiting out the old interval.
        Run(0.1f);
        EXPECT_TRUE(steps.empty());
        move->velocity = {0, 0, 1};
        move->input = c.speed;
        const float start = clock;
        // Two seconds are enough even for the slowest row, whose steps fall at about 0, 0.7 and
        // 1.4 and so just reach the three that are required below.
        Run(2);
        ASSERT_GE(steps.size(), 3u);
        EXPECT_NEAR(steps[0], start, 1e-4f);  // the first step sounds at once
        // Paced in whole frames: each gap is the interval rounded up to a frame.
        const float gap = std::ceil(c.interval / 0.02f - 1e-3f) * 0.02f;
        // For 0.35 the quotient is 17.5 frames, rounded up to 18, or 0.36 seconds. The small 1e-3
        // subtracted before rounding stops float noise from turning the exact 35 frames of 0.7
        // into 36. The tolerance allows a difference of one frame.
        EXPECT_NEAR(steps[2] - steps[1], gap, 0.021f);
    }
    // Airborne: no steps and the timer keeps its value; culled: nothing at all.
    move->grounded = false;
    steps.clear();
    // The velocity is still {0, 0, 1} from the last row, so only the missing ground can be what
    // holds the steps back.
    Run(1);
    EXPECT_TRUE(steps.empty());
    move->grounded = true;
    graphic->EnableLogic = false;
    // Sideways motion would pull the x axis towards 1 if the graphic still ran, so an exactly
    // unchanged parameter shows that the blend is frozen along with the steps.
    const glm::vec2 before = animator->MoveState()->Parameter();
    move->velocity = {3, 0, 0};
    Run(1);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(animator->MoveState()->Parameter(), before);
}

TEST_F(MovementGraphicTest, MovingFadesTheReactionLayerAndDisablingIsAnnounced) {
    animator->UpdateLayerWeight(AnimationHelper::OTHER_LAYER, 1);
    move->stationary = false;
    Run(0.2f);
    // The layer loses 2 per second while the character is not stationary: 1 - 2 * 0.2 = 0.6 after
    // ten frames.
    EXPECT_NEAR(animator->LayerWeight(AnimationHelper::OTHER_LAYER), 0.6f, 1e-4f);
    int disabled = 0;
    graphic->OnDisableEvent.Add([&] { ++disabled; });
    graphic->SetEnabled(false);
    EXPECT_EQ(disabled, 1);
}

class SoundTest : public PresentationWorld {
protected:
    Body b;
    CharacterSoundController* sound = nullptr;
    FakeSeat* seat = nullptr;
    // The controller gets this same pointer, so a test can empty keys later and the change reaches
    // the controller without assigning them again.
    std::shared_ptr<CharacterSoundKeyData> keys = std::make_shared<CharacterSoundKeyData>();

    void SetUp() override {
        PresentationWorld::SetUp();
        keys->moveKey = {"footstep_1"};
        keys->hitKeys = {"hit"};
        keys->deadKey = "death";
        keys->openDoorKey = "door_open";
        keys->closeDoorKey = "door_close";
        keys->endJumpKey = "landing";
        // The seat and the sound controller are added through the callback so that they, and the
        // keys, are in place before the body wakes.
        b = MakeBody(true, [this](Body& body) {
            seat = body.root->AddComponent<FakeSeat>();
            sound = body.model->AddComponent<CharacterSoundController>();
            sound->characterSoundKey = keys;
        });
        StepFrames(2);
    }
    // Raises the event at its source component rather than calling the controller, so the
    // controller's subscriptions are tested too. The numbers match the first column of the case
    // table.
    void Cue(int which) {
        switch (which) {
            case 0:
                b.animator->OnTriggerCharacterAudio.Raise(CharacterAnimationAudio::OPEN_DOOR);
                break;
            case 1:
                b.movementGraphic->OnPlayMoveSound.Raise(1);
                break;
            case 2:
                b.move->OnEndJump.Raise();
                break;
            case 3:
                b.healthGraphic->OnDeathEvent.Raise();
                break;
            case 4:
                b.healthGraphic->OnHitVisualEvent.Raise();
                break;
        }
        StepFrames(1);  // the hit sound waits for the end of the frame
    }
    // Stops what earlier cues left playing, since Playing() would otherwise count it together with
    // the next one.
    void Silence() {
        for (AudioPoolObj* a : World().FindObjectsOfType<AudioPoolObj>())
            if (engine::AudioSource* s = a->AudioSource()) s->Stop();
    }
};

TEST_F(SoundTest, CuesPlayWithTheirVolumeAndRangeAndSeatedSilencesBodyMotion) {
    struct Case {
        int cue;
        float volume, range;
        bool whileSeated;
    };
    // Each row reads cue, volume, range, heard while seated. Doors carry to 20 while the others
    // reach 2. Footsteps, landings and door cues go quiet in a seat; death and hits do not.
    const Case cases[] = {
        {0, 1, 20, false}, {1, 0.2f, 2, false}, {2, 0.5f, 2, false}, {3, 1, 2, true}, {4, 1, 2, true}};
    for (const Case& c : cases) {
        for (bool seated : {false, true}) {
            SCOPED_TRACE(testing::Message() << "cue " << c.cue << " seated " << seated);
            Silence();
            seat->seated = seated;
            Cue(c.cue);
            std::vector<Heard> heard = Playing();
            if (seated && !c.whileSeated) {
                EXPECT_TRUE(heard.empty());
                continue;
            }
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_FLOAT_EQ(heard[0].volume, c.volume);
            EXPECT_FLOAT_EQ(heard[0].maxDistance, c.range);
            EXPECT_EQ(heard[0].follows, &b.model->GetTransform());
        }
    }
}

TEST_F(SoundTest, HitSoundIsDeferredAndSilentWhenSwitchedOffOrEmpty) {
    b.healthGraphic->OnHitVisualEvent.Raise();
    // No frame has run since the event, so silence here proves the delay, and the single frame
    // below is enough to end it.
    EXPECT_TRUE(Playing().empty());
    StepFrames(1);
    EXPECT_EQ(Playing().size(), 1u);

    Silence();
    sound->SetEnabled(false);
    Cue(4);
    EXPECT_TRUE(Playing().empty());
    Cue(3);  // death does not depend on it
    EXPECT_EQ(Playing().size(), 1u);

    Silence();
    sound->SetEnabled(true);
    // Empty key lists and an empty key string must mean silence without logged errors, which the
    // final check on Errors() covers.
    keys->hitKeys.clear();
    keys->moveKey.clear();
    keys->openDoorKey.clear();
    for (int cue : {0, 1, 4}) Cue(cue);
    EXPECT_TRUE(Playing().empty());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
