/*
 * Checks the manager that owns the player's orbit camera, the vehicle camera and the main camera's
 * settings. SetUp builds the whole rig by hand and steps one frame, in which the manager finds its
 * parts and records the original targets. Tests then call the manager and read the cameras
 * directly. Changes to the orbit camera's lens or pose reach the main camera through the brain, so
 * those checks need another frame, while targets, flags and enabled states can be read at once.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/cinema/BlendDefinition.h"
#include "engine/cinema/CameraBrain.h"
#include "engine/cinema/CinemaSeams.h"
#include "engine/cinema/FreeLookCamera.h"
#include "engine/cinema/VehicleFollowCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/framework/CameraManager.h"
#include "game/framework/SettingManager.h"
#include "game/render_tools/CullingSystem.h"
#include "game/render_tools/GameplayCullingSystem.h"
#include "engine/render/CullingGroup.h"
#include "tests/support/WorldFixture.h"

using engine::GameObject;
using engine::Transform;

namespace {

// A settings manager (medium preset), a player placeholder with look-at and follow points, the
// main camera with brain, vehicle camera and aim target, the orbit camera and the manager.
class CameraManagerTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Replaces the default physics cast with an empty one for these tests. It is global to the
        // process, so TearDown resets it for whatever runs next.
        engine::CinemaPhysics::SetDefaultCast({});
        settings = CreateObject("Settings")->AddComponent<SettingManager>();
        GameObject* player = CreateObject("Player");
        player->GetTransform().SetPosition({10, 0, 10});
        lookAt = &Child(player, "LookAt", {0, 1.6f, 0});
        follow = &Child(player, "Follow", {0, 1, 0});

        GameObject* main = CreateObject("Main Camera");
        main->SetTag("MainCamera");
        camera = main->AddComponent<engine::Camera>();
        brain = main->AddComponent<engine::CameraBrain>();
        vehicleCam = main->AddComponent<engine::VehicleFollowCamera>();
        // A child of the main camera, 20 units along its local z axis. The manager has to find it
        // by itself, as no reference to it is assigned here.
        aim = &Child(main, "AimTarget", {0, 0, 20});

        orbit = CreateObject("TPS")->AddComponent<engine::FreeLookCamera>();
        manager = CreateObject("CameraManager")->AddComponent<CameraManager>();
        manager->TPScamera = orbit;
        manager->targetCamera = camera;
        // Must come before StepFrames: the targets set here are the ones the manager records as
        // originals when it starts, and ResetTPS later returns to them.
        manager->SetTPSCamera(lookAt, follow);  // as the spawner does before the manager starts
        StepFrames(1);
    }
    void TearDown() override {
        // A static hook that would otherwise outlive this world and leave the next test reaching
        // for a camera that has been destroyed.
        GameplayCullingSystem::CameraSource = nullptr;
        engine::CinemaPhysics::ResetDefaultCast();
        WorldFixture::TearDown();
    }
    // Places a child at a local offset. With the player at (10, 0, 10), the look-at point ends up
    // at (10, 1.6, 10) in the world.
    Transform& Child(GameObject* parent, const char* name, glm::vec3 local) {
        return *CreateChildAt(&parent->GetTransform(), local, name);
    }

    SettingManager* settings = nullptr;
    Transform* lookAt = nullptr;
    Transform* follow = nullptr;
    Transform* aim = nullptr;
    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::VehicleFollowCamera* vehicleCam = nullptr;
    engine::FreeLookCamera* orbit = nullptr;
    CameraManager* manager = nullptr;
};

// The gameplay culling bands are measured from the manager's main camera, whatever camera the
// culling system was given in the scene.
TEST_F(CameraManagerTest, GameplayCullingMeasuresFromTheMainCamera) {
    GameObject* cullingObject = CreateObject("Culling");
    CullingSystem* culling = nullptr;
    {
        // Both culling components are added inside one batch, so neither is set up before the
        // other exists on the object.
        engine::CreationBatch batch(World());
        culling = cullingObject->AddComponent<CullingSystem>();
        cullingObject->AddComponent<GameplayCullingSystem>();
    }
    StepFrames(2);
    ASSERT_NE(culling->Group(), nullptr);
    // No camera was handed to the culling system here, so the main camera can have come from the
    // manager alone.
    EXPECT_EQ(culling->Group()->GetTargetCamera(), camera);
}

TEST_F(CameraManagerTest, StartTakesTheRigAndRecordsTheOriginalTargets) {
    EXPECT_TRUE(manager->isInit());
    EXPECT_EQ(CameraManager::Instance(), manager);
    EXPECT_EQ(manager->OriginalFollow(), follow);
    EXPECT_EQ(manager->OriginalLookAt(), lookAt);
    EXPECT_EQ(manager->Brain(), brain);
    EXPECT_EQ(manager->vehicleCameraController.Get(), vehicleCam);
    // The vehicle camera was added enabled by default, so finding it disabled shows that the
    // manager switches it off at start and leaves the view to the orbit camera.
    EXPECT_FALSE(vehicleCam->IsEnabled());
    EXPECT_EQ(manager->AimTarget(), aim);
    EXPECT_EQ(manager->mainCam(), camera);
}

TEST_F(CameraManagerTest, FarClipFollowsTheDistanceViewThroughTheLiveLens) {
    struct Case {
        int type;
        bool known;
        float farClip;
    };
    // Distance views 0, 1 and 2 give 200, 450 and 600. The values just outside the range, -1 and
    // 3, must be reported as unknown; the output is not checked for them.
    for (const Case& c : {Case{0, true, 200}, Case{1, true, 450}, Case{2, true, 600}, Case{-1, false, 0},
                          Case{3, false, 0}}) {
        float farClip = 0;
        EXPECT_EQ(CameraManager::FarClipForDistanceView(c.type, farClip), c.known) << c.type;
        if (c.known) {
            EXPECT_FLOAT_EQ(farClip, c.farClip) << c.type;
        }
    }
    // Medium at start; the brain hands the orbit camera's lens to the main camera.
    EXPECT_FLOAT_EQ(orbit->lens.farClipPlane, 450);
    // The orbit camera's lens already holds 450, but the main camera receives it when the brain
    // updates, so a frame has to pass before the check.
    StepFrames(1);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 450);

    settings->ApplySetting(SettingPreset::All(2));
    EXPECT_FLOAT_EQ(orbit->lens.farClipPlane, 600);
    // Preset 7 has no entry in the table, so the lens keeps the 600 set by preset 2 and does not
    // fall back to a default.
    settings->ApplySetting(SettingPreset::All(7));  // outside the table: unchanged
    EXPECT_FLOAT_EQ(orbit->lens.farClipPlane, 600);
    StepFrames(1);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 600);
}

TEST_F(CameraManagerTest, ThirdPersonTargets) {
    manager->ResetTPS();  // nothing changed yet: no-op
    EXPECT_EQ(orbit->follow.Get(), follow);
    EXPECT_EQ(orbit->lookAt.Get(), lookAt);

    GameObject* ragdoll = CreateObject("Ragdoll");
    // The follow target changes while the null look-at leaves the old one in place, so the two can
    // point at different objects after this call.
    manager->SetThirdPersonTarget(&ragdoll->GetTransform(), nullptr);
    EXPECT_EQ(orbit->follow.Get(), &ragdoll->GetTransform());
    EXPECT_EQ(orbit->lookAt.Get(), lookAt);  // a null look-at keeps the previous one
    manager->SetThirdPersonTarget(&ragdoll->GetTransform(), &ragdoll->GetTransform());
    EXPECT_EQ(orbit->lookAt.Get(), &ragdoll->GetTransform());

    // Goes back to the targets recorded at start, not to the pair before the last change: two
    // changes were made, and one reset undoes both.
    manager->ResetTPS();
    EXPECT_EQ(orbit->follow.Get(), follow);
    EXPECT_EQ(orbit->lookAt.Get(), lookAt);
}

TEST_F(CameraManagerTest, VehicleCameraSwitchesAndKeepsItsTargetWhenCleared) {
    GameObject* car = CreateObject("Car");
    manager->SetVehicleTarget(&car->GetTransform());
    EXPECT_TRUE(vehicleCam->IsEnabled());
    EXPECT_EQ(vehicleCam->target.Get(), &car->GetTransform());
    // Null switches the camera off but does not erase its target, so the camera still refers to
    // the car while disabled.
    manager->SetVehicleTarget(nullptr);
    EXPECT_FALSE(vehicleCam->IsEnabled());
    EXPECT_EQ(vehicleCam->target.Get(), &car->GetTransform());
    manager->SetVehicleTarget(&car->GetTransform());
    manager->DisableVehicleCamera();
    EXPECT_FALSE(vehicleCam->IsEnabled());
}

TEST_F(CameraManagerTest, ClearFlagsAlwaysComeWithOpaqueBlack) {
    for (CameraClearFlags flags : {CameraClearFlags::Skybox, CameraClearFlags::SolidColor,
                                   CameraClearFlags::Depth, CameraClearFlags::Nothing}) {
        // Set to a half-transparent red before each call, so black from the previous round cannot
        // satisfy the check.
        camera->backgroundColor = engine::Color{1, 0, 0, 0.5f};
        manager->SetCameraClearFlag(flags);
        // The game's enum is cast straight to the engine's, so the two must keep the same numeric
        // values. Reordering either one would break this line.
        EXPECT_EQ(camera->clearFlags, static_cast<engine::CameraClearFlags>(flags));
        EXPECT_EQ(camera->backgroundColor, (engine::Color{0, 0, 0, 1}));
    }
}

TEST_F(CameraManagerTest, OrbitPoseLookAndBlend) {
    manager->CustomSetPosCamTPS(108, 0.3f);
    EXPECT_FLOAT_EQ(orbit->xAxis.value, 108);
    EXPECT_FLOAT_EQ(orbit->yAxis.value, 0.3f);
    manager->SetMouseLook(0.25f, -0.5f);
    EXPECT_FLOAT_EQ(orbit->xAxis.inputAxisValue, 0.25f);
    EXPECT_FLOAT_EQ(orbit->yAxis.inputAxisValue, -0.5f);
    // Clears the look input before frames are stepped; otherwise the axes would keep turning and
    // the pose below would depend on how long the test ran.
    manager->SetMouseLook(0, 0);

    manager->SetBlendMode(engine::BlendDefinition(engine::BlendStyle::HardIn, 0.8f));
    EXPECT_EQ(brain->DefaultBlend().style, engine::BlendStyle::HardIn);
    EXPECT_FLOAT_EQ(brain->DefaultBlend().time, 0.8f);

    // The main camera sits on the orbit and looks at the player's look-at point.
    StepFrames(2);
    const CameraRay ray = manager->ForwardRay();
    const glm::vec3 toTarget = glm::normalize(lookAt->GetPosition() - camera->GetTransform().GetPosition());
    // A dot product of 0.99 between unit vectors is an angle of about 8 degrees, which leaves room
    // for damping or framing offsets while still requiring the camera to face the player.
    EXPECT_GT(glm::dot(ray.direction, toTarget), 0.99f);
    EXPECT_LT(glm::distance(ray.origin, camera->GetTransform().GetPosition()), 0.5f);

    manager->EnableTPSCamera(false);
    EXPECT_FALSE(orbit->IsEnabled());
    manager->EnableTPSCamera(true);
    EXPECT_TRUE(orbit->IsEnabled());
}

}  // namespace
