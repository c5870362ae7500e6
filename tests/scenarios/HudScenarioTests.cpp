/*
 * Boots the game into the city and checks the HUD through the frame trace rather than through
 * pixels. The fixture seeds a free-play record, loads the Boot scene and steps frames until a
 * local character exists. Each test then drives keys, an axis or the player's position, steps the
 * world and reads a fresh HudFrame. Widgets are reached directly through UIGamePlayManager where
 * the trace has no field for them. Key state and time scale are static and outlive the world, so
 * the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/TraceFrame.h"
#include "tests/support/TutorialSeed.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::TouchControls;

// What the trace says about the HUD in one frame.
struct HudFrame {
    bool present = false, shown = false, paused = false, phoneOpen = false, melee = false;
    std::string ammo, coins;
    // The defaults are chosen so that a missing value cannot pass for a real one: -1 is no fill,
    // and a negative wasted means the popup is not up, which the death test waits on in both
    // directions.
    float healthFill = -1, fadeAlpha = 0, timeScale = 1, wasted = -1;
    int interact = 0;
    std::vector<std::string> notices;
    glm::vec3 position{0};

    // The position is read before the early return, so it is valid even in a frame without a HUD.
    // The other fields then keep their defaults and present stays false.
    static HudFrame Read(engine::World& world) {
        const engine::Value all = FrameTrace::Sample(world);
        HudFrame f;
        f.position = gridtown::testing::TraceFrame::Read(world).position;
        const engine::Value* h = all.Find("hud");
        if (!h || h->IsNull()) return f;
        f.present = true;
        // A missing key or a value of another type reads as false, so the caller needs no checks
        // of its own.
        auto b = [&](const char* k) {
            const engine::Value* v = h->Find(k);
            return v && v->IsBool() && v->AsBool();
        };
        auto s = [&](const char* k) {
            const engine::Value* v = h->Find(k);
            return v && v->IsString() ? v->AsString() : std::string();
        };
        // Null counts as absent and gives the default, so a null wasted reads as -1, the closed
        // state, and not as a popup at progress 0.
        auto n = [&](const char* k, float dflt) {
            const engine::Value* v = h->Find(k);
            return v && !v->IsNull() ? float(v->AsDouble()) : dflt;
        };
        f.shown = b("shown");
        f.paused = b("paused");
        f.phoneOpen = b("phoneOpen");
        f.melee = b("melee");
        f.ammo = s("ammo");
        f.coins = s("coins");
        f.healthFill = n("healthFill", -1);
        f.fadeAlpha = n("fadeAlpha", 0);
        f.timeScale = n("timeScale", 1);
        f.wasted = n("wasted", -1);
        f.interact = int(n("interact", 0));
        if (const engine::Value* list = h->Find("notices"); list && list->IsArray())
            for (size_t i = 0; i < list->Size(); ++i) f.notices.push_back(list->At(i).AsString());
        return f;
    }
};

// The real boot into the city, with the HUD's tweens running.
class HudInTheCity : public gridtown::testing::WorldFixture {
protected:
    // The systems and the seeded record must be in place before Boot loads, because the boot
    // decides from the record where the player goes. The wait is capped at 600 frames, so a boot
    // that never spawns a player ends in the asserts instead of hanging. The last second lets the
    // HUD settle before the first sample.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        engine::InstallTweens(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        engine::Time::SetTimeScale(1);
        gridtown::testing::SeedTutorialRecord(true, true);  // free play, not the first run's tutorial
        ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
        for (int frame = 0; frame < 600 && !Local(); ++frame) StepFrames(1);
        ASSERT_EQ(World().Scenes().ActiveSceneName(), "City");
        ASSERT_NE(Local(), nullptr);
        StepSeconds(1.0f);
    }
    // A test that stops early may leave the axis held or the time scale at 0, and the next test's
    // world would start with them.
    void TearDown() override {
        TouchControls::SetAxis("Vertical", 0);
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    Character* Local() const {
        return EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr;
    }
    HudFrame Step(int frames = 1) {
        StepFrames(frames);
        return HudFrame::Read(World());
    }
    // The key stays down for one whole frame so that the input system sees the press before the
    // release. The result is the second frame after the release, three steps after the press.
    HudFrame Tap(const char* key) {
        TouchControls::PressKey(key);
        StepFrames(1);
        TouchControls::ReleaseKey(key);
        return Step(2);
    }
};

TEST_F(HudInTheCity, ANewPlayerSeesTheHudAndItFollowsWeaponsPauseAndThePhone) {
    HudFrame f = Step();
    ASSERT_TRUE(f.present);
    EXPECT_TRUE(f.shown);
    EXPECT_FALSE(f.paused);
    EXPECT_NEAR(f.healthFill, 0.8f, 1e-4) << "full health fills 0.8 of the ring";
    EXPECT_FALSE(f.coins.empty());
    EXPECT_EQ(f.ammo, "");
    EXPECT_TRUE(f.melee) << "a new player starts bare-handed";
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    ASSERT_NE(hud, nullptr);
    CharacterUIController* ui = hud->GetCharacterUIController();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->phoneNotification.Get(), nullptr);
    EXPECT_TRUE(ui->phoneNotification->ActiveInHierarchy());
    EXPECT_EQ(ui->countNoti->GetText(), "4") << "four unseen phone items";

    // A weapon switch flips the regions and shows the rounds.
    f = Tap("SwitchWeapon");
    // The switch takes some frames, so this polls until melee drops, for at most 30 of them.
    for (int i = 0; i < 30 && f.melee; ++i) f = Step();
    EXPECT_FALSE(f.melee);
    EXPECT_EQ(f.ammo, "30/90");
    ASSERT_NE(ui->weaponImage->sprite, nullptr) << "the rifle's icon";

    // Escape pauses: time stops, the player does not move; Escape again continues.
    f = Tap("Pause");
    EXPECT_TRUE(f.paused);
    EXPECT_EQ(f.timeScale, 0);
    // The position is taken once the pause is already in effect, so any drift over the next 30
    // frames comes from the held axis. The axis goes back to 0 before the second Escape, or the
    // player would walk off on resuming.
    const glm::vec3 before = f.position;
    TouchControls::SetAxis("Vertical", 1);
    f = Step(30);
    EXPECT_LT(glm::distance(f.position, before), 1e-3f) << "frozen while paused";
    EXPECT_TRUE(f.paused);
    TouchControls::SetAxis("Vertical", 0);
    f = Tap("Pause");
    EXPECT_FALSE(f.paused);
    EXPECT_EQ(f.timeScale, 1);

    // Tab opens the phone, hiding the action controls; Tab again closes it.
    f = Tap("Tab");
    EXPECT_TRUE(f.phoneOpen);
    EXPECT_FALSE(ui->actionControl->ActiveSelf());
    f = Tap("Tab");
    EXPECT_FALSE(f.phoneOpen);
    EXPECT_TRUE(ui->actionControl->ActiveSelf());
}

TEST_F(HudInTheCity, AParkedCarShowsTheVehicleInteractIcon) {
    // Stand beside the nearest parked car's entry until the interactor reports it.
    Character* me = Local();
    const glm::vec3 start = me->GetTransform().GetPosition();
    VehicleInteractive* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    // A plain minimum search: best starts at infinity, so the first car is taken whatever its
    // distance, and nearest stays null only when the scene has no car.
    for (VehicleInteractive* v : World().FindObjectsOfType<VehicleInteractive>()) {
        const float d = glm::distance(v->GetTransform().GetPosition(), start);
        if (d < best) best = d, nearest = v;
    }
    ASSERT_NE(nearest, nullptr);
    const glm::vec3 at = nearest->GetTransform().GetPosition();
    HudFrame f;
    // The side on which the car can be entered is not known here, so the player is put 1.5 units
    // away on each of four sides in turn, at his own starting height. Each side gets up to 30
    // frames to report interact 3, and the first that does ends the search.
    for (const glm::vec3 offset :
         {glm::vec3(1.5f, 0, 0), glm::vec3(-1.5f, 0, 0), glm::vec3(0, 0, 1.5f), glm::vec3(0, 0, -1.5f)}) {
        me->GetTransform().SetPosition({at.x + offset.x, start.y, at.z + offset.z});
        for (int i = 0; i < 30 && f.interact != 3; ++i) f = Step();
        if (f.interact == 3) break;
    }
    EXPECT_EQ(f.interact, 3) << "VEHICLE";
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    EXPECT_TRUE(hud->ObjInteract->ActiveInHierarchy());
    EXPECT_EQ(hud->spriteInteract->neutralSprite, hud->GetDetectionUI(DetectionType::VEHICLE));
}

TEST_F(HudInTheCity, DeathAtTheBoundaryRunsTheWastedTimelineAndThePenaltyNoticeFollowsTheRespawn) {
    // Coins to pay the revive penalty with; the display truncates them.
    ASSERT_NE(ProgressManager::Instance(), nullptr);
    // The fraction tells truncating from rounding: 2999.99 must show as 2999, where rounding would
    // give 3000.
    ProgressManager::Instance()->SetCurrenccy("COIN_TYPE", 2999.99f);
    HudFrame f = Step();
    ASSERT_EQ(f.coins, "2999");
    const int coinsBefore = 2999;
    // The respawned player is told apart by id, so Local() is asked again after the death instead
    // of keeping a pointer to the first character.
    const int firstId = Local()->id;
    // Out of the playable box: the boundary kills within its half-second interval.
    Local()->GetTransform().SetPosition({400, 1, 0});
    int frame = 0;
    for (; frame < 60 && f.wasted < 0; ++frame) f = Step();
    ASSERT_GE(f.wasted, 0) << "the wasted popup did not open";
    // The caption over 3 s, the picture over 3 s more, hidden 2 s later.
    StepSeconds(3.05f);
    f = HudFrame::Read(World());
    EXPECT_NEAR(f.wasted, 1, 0.03f) << "caption in after 3 s";
    // 3.05 s and 4.5 s make 7.55 s since the popup was seen, just short of the 8 s at which it
    // hides.
    StepSeconds(4.5f);
    f = HudFrame::Read(World());
    EXPECT_GE(f.wasted, 0) << "still up at 7.5 s";
    bool penaltySeen = false;
    std::string penalty;
    // Waits for two things that may come in either order: a notice starting with a minus sign and
    // the popup gone. The notice is latched because it may have left the list by the time the
    // popup hides.
    for (frame = 0; frame < 600; ++frame) {
        f = Step();
        for (const auto& n : f.notices)
            if (!n.empty() && n[0] == '-') penaltySeen = true, penalty = n;
        if (penaltySeen && f.wasted < 0) break;
    }
    EXPECT_LT(f.wasted, 0) << "the popup hides";
    ASSERT_NE(Local(), nullptr);
    EXPECT_NE(Local()->id, firstId) << "respawned";
    ASSERT_TRUE(penaltySeen) << "the revive penalty notice";
    const int coinsAfter = std::stoi(HudFrame::Read(World()).coins);
    EXPECT_LT(coinsAfter, coinsBefore);
    // A negative difference prints with its own minus sign, so 2999 coins falling to 2899 would
    // need the notice "-100".
    EXPECT_EQ(penalty, std::to_string(coinsAfter - coinsBefore)) << "the notice shows what was taken";
    EXPECT_NEAR(HudFrame::Read(World()).healthFill, 0.8f, 1e-4) << "the new player's ring is full";
}

}  // namespace
