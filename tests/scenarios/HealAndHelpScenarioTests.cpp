// The heal button and the pause help in the real city, driven by scripted input and read back
// through the frame trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "game/characters/EntityHealth.h"
#include "game/player/FrameTrace.h"
#include "game/ui/SpriteFollowCam.h"
#include "game/ui/UIGamePlayManager.h"
#include "engine/render/Camera.h"
#include "tests/support/BootToCity.h"

namespace {

// What the trace says of the heal button and the pause help in one frame.
struct HealFrame {
    float health = 0;
    float healFill = -1;  // -1: ready, no cooldown showing
    bool healReady = false, paused = false;
    std::string help;

    // A missing value keeps its default. Without a hud, healFill stays -1 and healReady stays
    // false, so the frame reads as neither cooling down nor ready.
    static HealFrame Read(engine::World& world) {
        const engine::Value all = FrameTrace::Sample(world);
        HealFrame f;
        if (const engine::Value* h = all.Find("health"); h && !h->IsNull()) f.health = float(h->AsDouble());
        const engine::Value* hud = all.Find("hud");
        if (!hud || hud->IsNull()) return f;
        if (const engine::Value* v = hud->Find("healFill"); v && !v->IsNull()) f.healFill = float(v->AsDouble());
        if (const engine::Value* v = hud->Find("healReady")) f.healReady = v->AsBool();
        if (const engine::Value* v = hud->Find("paused")) f.paused = v->AsBool();
        if (const engine::Value* v = hud->Find("help"); v && v->IsString()) f.help = v->AsString();
        return f;
    }
};

class HealAndHelpInTheCity : public gridtown::testing::BootToCity {
protected:
    // Boot is called here, after the seeding, so the city starts with the tutorial record already
    // in place.
    void SetUp() override {
        // A player past the gameplay tutorial, so the tutorial lock shows the heal button.
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
    }
    void Play(const char* script) {
        auto* input = World().GetSystem<engine::InputSystem>();
        ASSERT_TRUE(input->RunScriptFile((engine::ContentDatabase::Get().Root() / script).string()));
    }
    // Steps first and reads second, so the sample shows the result of the frame just run.
    HealFrame Next() {
        StepFrames(1);
        return HealFrame::Read(World());
    }
};

TEST_F(HealAndHelpInTheCity, VHealsThenTheRingReturnsAfter30SecondsAndEscapeShowsTheOnFootHelp) {
    EntityHealth* health = Local()->CharacterHealth();
    ASSERT_NE(health, nullptr);
    const float full = health->GetCurrentMaxHP();
    // Half health leaves room for the heal to show; the loop takes the first frame back at full
    // health as the moment of healing.
    health->SetCurrentHP(full / 2);
    HealFrame f = HealFrame::Read(World());
    ASSERT_TRUE(f.healReady) << "the ready ring shows before the first heal";
    EXPECT_FLOAT_EQ(f.health, full / 2);

    Play("input/HealAndPauseHelp.json");
    const float dt = engine::Time::FixedDeltaTime();
    // -1 marks a moment not reached yet. For lastFill it lies below every real fill, so the first
    // sample passes the growth check.
    float healedAt = -1, readyAt = -1, lastFill = -1;
    std::vector<float> fills;
    bool monotonic = true;
    // 33 seconds cover the heal at the start, the 30 second cooldown and the pause that follows
    // it.
    for (int frame = 0; frame < int(33.0f / dt); ++frame) {
        f = Next();
        const float t = frame * dt;
        if (healedAt < 0 && f.health >= full) healedAt = t;
        if (healedAt >= 0 && readyAt < 0) {
            if (f.healFill >= 0) {
                monotonic &= f.healFill >= lastFill;
                lastFill = f.healFill;
                // With a 0.02 s step, 250 frames are 5 s, so neighbouring samples differ by 5/30,
                // about 0.167. Frames 250, 500, 750, 1000 and 1250 all fall inside a cooldown that
                // starts near zero, which gives the five samples required below.
                if (frame % 250 == 0) fills.push_back(f.healFill);
            } else if (f.healReady) {
                readyAt = t;
            }
        }
        // The window stays clear of the frames where the pause opens and closes, so only the
        // steady paused state is checked.
        if (t > 31.05f && t < 31.9f) {
            EXPECT_TRUE(f.paused) << t;
            EXPECT_EQ(f.help, "foot") << t;
        }
    }
    ASSERT_GE(healedAt, 0) << "V never healed";
    EXPECT_LT(healedAt, 0.2f);
    EXPECT_TRUE(monotonic) << "the fill only grows";
    ASSERT_GE(fills.size(), 5u);
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_NEAR(fills[i] - fills[i - 1], 5.0f / 30, 0.01f);
    // If the ring never returned, readyAt is still -1 and the difference is negative, so this
    // fails too.
    EXPECT_NEAR(readyAt - healedAt, 30, 0.1f) << "the ring returns when the cooldown is over";
    EXPECT_FALSE(f.paused) << "the second Escape continued";
}

TEST_F(HealAndHelpInTheCity, InACarThePauseShowsTheDrivingHelpAndDoorSignsFaceTheCamera) {
    // The signs over the city's doors turn to the camera.
    const auto signs = World().FindObjectsOfType<SpriteFollowCam>();
    EXPECT_EQ(signs.size(), 24u);
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    // The count above is only an EXPECT and lets the test go on, so an empty list has to stop here
    // before front() is called.
    ASSERT_FALSE(signs.empty());
    const engine::Transform& sign = signs.front()->GetTransform();
    const glm::vec3 toCam = glm::normalize(cam->GetTransform().GetPosition() - sign.GetPosition());
    // Both vectors have unit length, so 0.999 allows about 2.6 degrees between the sign's forward
    // axis and the camera.
    EXPECT_GT(glm::dot(sign.Forward(), toCam), 0.999f);

    engine::GameObject* car = nullptr;
    // The loop does not stop at a match, so with several cars of this name the last one is used.
    for (VehicleInteractive* v : World().FindObjectsOfType<VehicleInteractive>())
        if (v->GetGameObject().GetName() == "ParkedCar_Spawn") car = &v->GetGameObject();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(EnterVehicle(*car));
    engine::Input::OnKey(engine::KeyCode::Escape, true);
    HealFrame f = Next();
    // The key is released and another frame stepped before the pause is read, which also makes the
    // later Escape a new press and not a held key.
    engine::Input::OnKey(engine::KeyCode::Escape, false);
    f = Next();
    EXPECT_TRUE(f.paused);
    EXPECT_EQ(f.help, "car");
    engine::Input::OnKey(engine::KeyCode::Escape, true);
    Next();
    engine::Input::OnKey(engine::KeyCode::Escape, false);
    EXPECT_FALSE(Next().paused);
}

}  // namespace
