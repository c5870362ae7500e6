#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterController.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/SceneLoaderUI.h"
#include "game/player/FrameTrace.h"
#include "game/ui/UIGamePlayManager.h"
#include "tests/support/TraceFrame.h"
#include "tests/support/BootToCity.h"
#include "tests/support/WorldFixture.h"
#include "tools/citygen/CityLayout.h"

namespace {

using citygen::CityLayout;
using engine::TouchControls;

// Driven through the touch controls from the real boot into the city.
class BootToStreet : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        BootToCity::SetUp();
        EXPECT_TRUE(sawLoading) << "the city came up without the loading panel";
    }

    // The centre line of the north-south street nearest to x.
    static float NearestStreetX(float x) {
        const int k = static_cast<int>(std::lround((x - CityLayout::StreetCenter(0)) / CityLayout::Pitch()));
        return CityLayout::StreetCenter(std::clamp(k, 0, CityLayout::kBlocks));
    }
};

TEST_F(BootToStreet, StepsOffTheKerbWalksThirtyMetresJumpsBackUpAndPunches) {
    Frame f = Step();
    ASSERT_EQ(f.input, "CHARACTER");
    ASSERT_TRUE(f.grounded);
    ASSERT_NEAR(f.position.y, CityLayout::kKerbHeight, 0.05) << "the start is on a sidewalk";
    const float streetX = NearestStreetX(f.position.x);
    const float kerbX = streetX + std::copysign(CityLayout::kStreetWidth * 0.5f, f.position.x - streetX);
    const float towardStreet = f.position.x > streetX ? -1.0f : 1.0f;  // the camera looks along +z
    ASSERT_LT(std::fabs(f.position.x - kerbX), CityLayout::kSidewalkWidth) << "beside the street";

    // Off the kerb onto the road: sideways until two metres past the kerb, never below the road.
    TouchControls::SetAxis("Horizontal", towardStreet);
    int frame = 0;
    for (; frame < 240 && (f.position.x - kerbX) * towardStreet < 2; ++frame) {
        f = Step();
        ASSERT_EQ(f.input, "CHARACTER") << "frame " << frame;
        ASSERT_GE(f.position.y, -0.05) << "frame " << frame;
        ASSERT_LE(f.position.y, CityLayout::kKerbHeight + 0.05) << "frame " << frame;
    }
    TouchControls::SetAxis("Horizontal", 0);
    ASSERT_LT(frame, 240) << "did not reach the road, stuck at x " << f.position.x;
    for (int settle = 0; settle < 30; ++settle) f = Step();
    ASSERT_TRUE(f.grounded);
    ASSERT_NEAR(f.position.y, 0, 0.05) << "on the road";

    // Thirty metres or more up the street on the road, grounded at road level every frame and
    // straight on, then on until beside the middle of a block, clear of its corner light.
    const glm::vec3 start = f.position;
    auto besideABlock = [](float z) {
        for (int j = 0; j < CityLayout::kBlocks; ++j) {
            const citygen::Rect b = CityLayout::Block(0, j);
            if (z > b.minZ + 8 && z < b.maxZ - 12) return true;
        }
        return false;
    };
    TouchControls::SetAxis("Vertical", 1);
    for (frame = 0; frame < 1200 && (f.position.z - start.z < 30 || !besideABlock(f.position.z)); ++frame) {
        f = Step();
        ASSERT_EQ(f.input, "CHARACTER") << "frame " << frame;
        ASSERT_TRUE(f.grounded) << "frame " << frame << " at y " << f.position.y;
        ASSERT_NEAR(f.position.y, 0, 0.05) << "frame " << frame;
        ASSERT_NEAR(f.position.x, start.x, 0.5) << "frame " << frame;
    }
    TouchControls::SetAxis("Vertical", 0);
    ASSERT_GE(f.position.z - start.z, 30) << "stopped at z " << f.position.z;
    ASSERT_TRUE(besideABlock(f.position.z)) << "stopped at z " << f.position.z;
    for (int settle = 0; settle < 30; ++settle) f = Step();
    const float roadY = f.position.y;

    // Back to the kerb and jump it: up off the road, down on the sidewalk. The controller's
    // landing event comes once, not while the character is still in the air.
    CharacterController* move = Local()->MoveController();
    ASSERT_NE(move, nullptr);
    int landings = 0;
    const auto token = move->OnEndJump.Add([&] { ++landings; });
    TouchControls::SetAxis("Horizontal", -towardStreet);
    for (frame = 0; frame < 240 && (f.position.x - kerbX) * towardStreet > 1.0f; ++frame) f = Step();
    ASSERT_NEAR(f.position.y, roadY, 0.05) << "still on the road before the jump";
    TouchControls::PressKey("Jump");
    bool airborne = false, landed = false;
    float peak = f.position.y;
    for (frame = 0; frame < 150 && !landed; ++frame) {
        f = Step();
        if (frame == 0) TouchControls::ReleaseKey("Jump");
        // Over the sidewalk: let go, so the jump ends short of the buildings.
        if ((f.position.x - kerbX) * towardStreet < -0.8f) TouchControls::SetAxis("Horizontal", 0);
        ASSERT_EQ(f.input, "CHARACTER") << "frame " << frame;
        peak = std::max(peak, f.position.y);
        if (f.position.y > CityLayout::kKerbHeight + 0.1f) {
            EXPECT_EQ(landings, 0) << "landing event in the air, frame " << frame << " y " << f.position.y;
        }
        if (!f.grounded)
            airborne = true;
        else if (airborne)
            landed = true;
    }
    TouchControls::SetAxis("Horizontal", 0);
    for (int settle = 0; settle < 20; ++settle) f = Step();
    move->OnEndJump.Remove(token);
    EXPECT_TRUE(airborne);
    EXPECT_TRUE(landed);
    EXPECT_GT(peak, CityLayout::kKerbHeight + 0.4f);
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(f.grounded);
    EXPECT_NEAR(f.position.y, roadY + CityLayout::kKerbHeight, 0.05) << "up on the sidewalk";
    EXPECT_LT((f.position.x - kerbX) * towardStreet, 0) << "on the kerb's sidewalk side, x " << f.position.x;

    // A punch with bare hands starts an attack; the player stays on foot.
    ASSERT_EQ(FrameTrace::Sample(World()).Find("weapon")->AsString(), "");
    CharacterCombat* combat = Local()->CombatController();
    ASSERT_NE(combat, nullptr);
    ASSERT_FALSE(combat->IsAttacking());
    TouchControls::PressKey("Fire");
    bool attacked = false;
    for (frame = 0; frame < 30 && !attacked; ++frame) {
        Step();
        attacked = combat->IsAttacking();
    }
    TouchControls::ReleaseKey("Fire");
    EXPECT_TRUE(attacked);
    EXPECT_EQ(Step().input, "CHARACTER");

    // The HUD shows the player's health on its ring and no ammo for bare hands.
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    ASSERT_NE(hud, nullptr);
    CharacterUIController* ui = hud->GetCharacterUIController();
    ASSERT_NE(ui, nullptr);
    EntityHealth* hp = Local()->CharacterHealth();
    ASSERT_NE(hp, nullptr);
    EXPECT_FLOAT_EQ(ui->CurrentHealUI->fillAmount, hp->currentHP() / hp->GetCurrentMaxHP() * ui->rateByUI);
    EXPECT_EQ(ui->AmmoText->GetText(), "");
    EXPECT_TRUE(ui->MeleeRegion->ActiveInHierarchy());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
