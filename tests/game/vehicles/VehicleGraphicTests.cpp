/*
 * Builds small vehicle scenes, pushes events or state into them, and checks what the visuals show:
 * which renderers are on, how far a door has turned, where graphic and wheel transforms sit, and
 * which of two models is active. Inputs are public fields, direct calls such as OnLODChanged and
 * UpdateProcess, or events raised on the seat and the health. The direct calls pass the band or
 * time step explicitly, so those checks don't depend on the length of a frame. Where a component
 * must first start or link itself to its neighbours, the test steps one frame before it goes on.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/GraphicTransformInterpolator.h"
#include "game/vehicles/VehicleGraphicController.h"
#include "game/vehicles/VehicleGraphicInterpolator.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/vehicles/VehicleHealthGraphic.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// A car: the seat on the root, the graphic child with three detail sets and traffic renderers.
class VehicleGraphicTest : public gridtown::testing::WorldFixture {
protected:
    // Table tests call this once per row, and each call overwrites the fixture's pointers. The
    // frame is stepped last, so the seat flags, profiles and door settings are all in place when
    // it runs. The 0.8 set here is the blend time that the door test later splits into two steps
    // of 0.4.
    void Build(bool local, bool traffic) {
        root = CreateObject("car");
        seat = root->AddComponent<VehicleInteractive>();
        seat->IsLocal = local;
        seat->isTrafficVehicle = traffic;
        seat->interactTime = 0.8f;
        GameObject* sit = CreateObject("sit");
        sit->GetTransform().SetParent(&root->GetTransform());
        seat->SitPoint = &sit->GetTransform();
        GameObject* graphic = CreateObject("graphic");
        graphic->GetTransform().SetParent(&root->GetTransform());
        gfx = graphic->AddComponent<VehicleGraphicController>();
        // Profile and renderer share the index, so lod[1] is the one renderer of band 1 and the
        // second digit of Shown().
        for (int band = 0; band < 3; ++band) {
            LODProfile p;
            p.LODGroup = static_cast<CustomLODGroup>(band);
            lod[band] = CreateObject("lod")->AddComponent<MeshRenderer>();
            p.renderers.push_back(lod[band]);
            gfx->profiles.push_back(p);
        }
        trafficR = CreateObject("traffic")->AddComponent<MeshRenderer>();
        gfx->trafficLODrenderers.push_back(trafficR);
        GameObject* door = CreateObject("door");
        door->GetTransform().SetParent(&graphic->GetTransform());
        gfx->_driverDoor = &door->GetTransform();
        gfx->_openEulerAngle = {0, 70, 0};
        StepFrames(1);
    }
    // Which renderers are on: LOD0, LOD1, LOD2, traffic.
    std::string Shown() const {
        // One digit per renderer makes a whole state comparable at once: "0001" means that the
        // traffic renderer is on and all three detail sets are off.
        std::string s;
        for (auto* r : lod) s += r->IsEnabled() ? '1' : '0';
        s += trafficR->IsEnabled() ? '1' : '0';
        return s;
    }

    GameObject* root = nullptr;
    VehicleInteractive* seat = nullptr;
    VehicleGraphicController* gfx = nullptr;
    MeshRenderer* lod[3]{};
    MeshRenderer* trafficR = nullptr;
};

}  // namespace

TEST_F(VehicleGraphicTest, DetailBandTable) {
    // Bands -1 and 3 have no profile, so everything goes dark. A traffic car swaps in its traffic
    // renderer at band 0 but uses the ordinary set at band 1. A local car stays on set 0 with its
    // sit point active, whatever band arrives.
    struct Case {
        bool local, traffic;
        int band;
        const char* shown;
        bool sitActive;
    } cases[] = {
        {false, false, -1, "0000", false}, {false, false, 0, "1000", true}, {false, false, 1, "0100", false},
        {false, true, 0, "0001", true},    {false, true, 1, "0100", false}, {false, false, 3, "0000", false},
        {true, false, -1, "1000", true},   {true, true, 1, "1000", true},
    };
    for (const Case& c : cases) {
        Build(c.local, c.traffic);
        // No remote row expects band 2, so a second call that did nothing would fail the
        // currentLOD() check.
        gfx->OnLODChanged(2);  // a prior band, kept by the player's car
        gfx->OnLODChanged(c.band);
        EXPECT_EQ(Shown(), c.shown) << c.local << c.traffic << " band " << c.band;
        EXPECT_EQ(seat->SitPoint->GetGameObject().ActiveSelf(), c.sitActive) << c.band;
        // For a remote car the band is stored as given, even -1 or 3, and not clamped to the
        // profiles.
        EXPECT_EQ(gfx->currentLOD(), c.local ? CustomLODGroup::LOD0 : static_cast<CustomLODGroup>(c.band));
        World::DestroyImmediate(root);
    }
}

TEST_F(VehicleGraphicTest, DoorReachesItsGoalAfterTheBlendTime) {
    Build(false, false);
    // Build never hands the seat to the controller, so a moving door also shows that the
    // controller subscribed to the seat's event by itself.
    seat->OnOpenDoorEvt.Raise();
    const glm::quat open = math::FromEulerDegrees({0, 70, 0});
    gfx->UpdateProcess(0.4f);
    const float halfway = math::QuaternionAngle(gfx->_driverDoor->GetLocalRotation(), open);
    // Only a lower bound is checked halfway, so the shape of the blend curve may change as long as
    // the door hasn't arrived early.
    EXPECT_GT(halfway, 1.0f);
    gfx->UpdateProcess(0.4f);
    EXPECT_NEAR(math::QuaternionAngle(gfx->_driverDoor->GetLocalRotation(), open), 0, 0.01f);
    // The interaction time is used up: later frames leave the door alone.
    gfx->_driverDoor->SetLocalRotation(glm::quat(1, 0, 0, 0));
    gfx->UpdateProcess(0.1f);
    EXPECT_EQ(gfx->_currentUpdateTime, 0);
    EXPECT_NEAR(math::QuaternionAngle(gfx->_driverDoor->GetLocalRotation(), glm::quat(1, 0, 0, 0)), 0, 1e-3f);
    // Closing restarts from where the door is.
    gfx->_driverDoor->SetLocalRotation(open);
    seat->OnCloseDoorEvt.Raise();
    // The event itself resets the progress, before any update. Progress left over from opening
    // would cut the closing blend short.
    EXPECT_FLOAT_EQ(gfx->_currentDelta, 0);
    gfx->UpdateProcess(0.8f);
    EXPECT_NEAR(math::QuaternionAngle(gfx->_driverDoor->GetLocalRotation(), glm::quat(1, 0, 0, 0)), 0, 0.01f);
}

class GraphicInterpolationTest : public gridtown::testing::WorldFixture {};

TEST_F(GraphicInterpolationTest, BlendIsClampedAndForceSnaps) {
    GameObject* body = CreateObject("body");
    GameObject* child = CreateObject("graphic");
    child->GetTransform().SetParent(&body->GetTransform());
    auto* gi = body->AddComponent<GraphicTransformInterpolator>();
    gi->interpolatorTarget = &child->GetTransform();
    gi->fixedTime = 1;
    gi->fixedDeltaTime = 0.02f;
    // The blend is the time since fixedTime divided by fixedDeltaTime, held to 0..1. At 0.99 it
    // would be -0.5 and becomes 0, at 1.01 it is 0.01 / 0.02 = 0.5, and at 1.5 it would be 25 and
    // becomes 1.
    EXPECT_FLOAT_EQ(gi->BlendAt(0.99f), 0);
    EXPECT_NEAR(gi->BlendAt(1.01f), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(gi->BlendAt(1.5f), 1);  // no extrapolation past the latest step

    gi->currentWorldPos = {0, 0, 0};
    gi->targetWorldPos = {10, 0, 0};
    body->GetTransform().SetPosition({3, 0, 0});
    // The stored positions 0 and 10 both disagree with the body at 3, so a child that lands on 3
    // took the body's own position.
    gi->ForceUpdateInterpolator = true;
    StepFrames(1);
    EXPECT_NEAR(glm::length(child->GetTransform().GetPosition() - glm::vec3(3, 0, 0)), 0, 1e-4f);
}

TEST_F(GraphicInterpolationTest, WheelModelsFollowPresentCornersOnly) {
    GameObject* car = CreateObject("car");
    auto* wi = car->AddComponent<VehicleGraphicInterpolator>();
    GameObject* state = CreateObject("wheel state");
    GameObject* model = CreateObject("wheel model");
    state->GetTransform().SetPosition({1, 2, 3});
    InterpolatorObject fr;
    fr.stateTransform = &state->GetTransform();
    fr.IsUpdateRot = true;
    fr.SetTarget({&model->GetTransform()});
    wi->wheelFR.push_back(fr);  // the other corners have no record
    StepFrames(1);
    // Exact equality holds because the wheel model takes the state's position as it is, without
    // blending.
    EXPECT_EQ(model->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    // After the clear, the state moves but the model must keep its last position: dropping a
    // record doesn't reset what it drove.
    wi->Clear();
    state->GetTransform().SetPosition({5, 5, 5});
    StepFrames(1);
    EXPECT_EQ(model->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
}

class VehicleHealthGraphicTest : public gridtown::testing::WorldFixture {};

TEST_F(VehicleHealthGraphicTest, DeathSwapsToTheWreckAndResetRestores) {
    GameObject* car = CreateObject("car");
    auto* health = car->AddComponent<VehicleHealth>();
    health->maxHP = 100;
    GameObject* graphic = CreateObject("graphic");
    graphic->GetTransform().SetParent(&car->GetTransform());
    auto* hg = graphic->AddComponent<VehicleHealthGraphic>();
    GameObject* intact = CreateObject("intact");
    GameObject* wreck = CreateObject("wreck");
    // Starts switched off, so finding it active later proves that the death event changed it.
    wreck->SetActive(false);
    hg->graphics.push_back(intact);
    hg->CorpseGraphic = wreck;
    int resets = 0;
    hg->OnResetGraphicEvt.Add([&] { ++resets; });
    StepFrames(1);
    // The link to the health on the parent must exist before the events are raised, or nothing
    // below would react.
    ASSERT_EQ(hg->vehicleHealth.Get(), health);

    health->OnDeathEvt().Raise();  // no effects manager: the look still changes
    EXPECT_TRUE(wreck->ActiveSelf());
    EXPECT_FALSE(intact->ActiveSelf());
    health->OnReset().Raise();
    EXPECT_FALSE(wreck->ActiveSelf());
    EXPECT_TRUE(intact->ActiveSelf());
    // The count covers both events, so exactly 1 also shows that death doesn't raise the reset
    // event.
    EXPECT_EQ(resets, 1);
}
