#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "game/characters/CharacterController.h"
#include "game/characters/RifleGunMechanic.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Character.h"
#include "game/npc/police/HotspotMinimap.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/police/PoliceUICanvas.h"
#include "game/render_tools/MapMarking3D.h"
#include "game/render_tools/MapMarkingHUD.h"
#include "game/render_tools/MapMarkingMinimapv2.h"
#include "game/vehicles/VehicleCollisionAudio.h"
#include "game/vehicles/VehicleHealth.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

class MinimapInTheCity : public gridtown::testing::BootToCity {
protected:
    MapMarkingMinimapv2* Minimap() const { return world_->FindObjectOfType<MapMarkingMinimapv2>(); }

    // Every mark the minimap shows must sit on the map picture where its place is drawn: its
    // map position turned by the map root's yaw, as the view placed the map this frame.
    void ExpectIconsOverTheirPlaces(MapMarkingMinimapv2& minimap, int frame) {
        const glm::vec3 anchor = minimap.mapAnchor->GetLocalPosition();
        const glm::quat turn = minimap.mapRoot->GetLocalRotation();
        std::vector<IMapMarking::MarkPoint> marks(256);
        const int count = IMapMarking::I()->GetAllMarks(marks);
        std::vector<glm::vec2> expected;
        for (int i = 0; i < count; ++i) {
            if (!minimap.typeChecks.count(marks[i].type)) continue;
            const glm::vec3 onMap = turn * glm::vec3(marks[i].position.x + anchor.x, marks[i].position.z + anchor.y, 0);
            glm::vec2 at(onMap.x, onMap.y);
            const bool border = minimap.mapping.at(marks[i].type).showOnBorder;
            if (glm::length(at) > minimap.circleRadius) {
                if (!border) continue;
                at = glm::normalize(at) * minimap.circleRadius;
            }
            expected.push_back(at);
        }
        std::vector<glm::vec2> shown;
        for (size_t i = 0; i < minimap.rootPool->ChildCount(); ++i) {
            engine::Transform* icon = minimap.rootPool->GetChild(i);
            if (icon->GetGameObject().ActiveSelf())
                shown.emplace_back(icon->GetLocalPosition().x, icon->GetLocalPosition().y);
        }
        ASSERT_EQ(shown.size(), expected.size()) << "frame " << frame;
        for (const glm::vec2& e : expected) {
            bool found = false;
            for (const glm::vec2& s : shown) found |= glm::distance(e, s) < 0.05f;
            EXPECT_TRUE(found) << "frame " << frame << ": no icon at " << e.x << ", " << e.y;
        }
    }
};

TEST_F(MinimapInTheCity, TheMinimapTurnsWithTheCameraAndItsIconsFollowThePlaces) {
    MapMarkingMinimapv2* minimap = Minimap();
    ASSERT_NE(minimap, nullptr) << "the City places no minimap";
    ASSERT_NE(minimap->renderTexture, nullptr);
    ASSERT_NE(minimap->targetMinimapImage.Get(), nullptr);
    EXPECT_EQ(minimap->targetMinimapImage->texture, minimap->renderTexture);
    EXPECT_TRUE(minimap->targetMinimapImage->GetGameObject().ActiveInHierarchy()) << "the HUD shows the minimap";
    EXPECT_NE(world_->FindObjectOfType<MapMarkingHUD>(), nullptr);
    auto* doors = world_->FindObjectOfType<MapMarking3D>();
    ASSERT_NE(doors, nullptr);
    EXPECT_GT(doors->rootMark->ChildCount(), 0u) << "door markers hang in the city";

    // Next to the first taxi stand, then turn the camera for two seconds and walk.
    std::vector<IMapMarking::MarkPoint> marks(256);
    const int count = IMapMarking::I()->GetAllMarks(marks);
    ASSERT_GT(count, 20) << "citygen's places carry marks";
    glm::vec3 taxi(0);
    for (int i = 0; i < count; ++i)
        if (marks[i].type == 2) taxi = marks[i].position;
    Local()->MoveController()->SetPositionAndRotation(taxi + glm::vec3(4, 0.2f, 4), glm::quat(1, 0, 0, 0));
    StepSeconds(0.5f);

    const int rendersBefore = minimap->RenderCount();
    float firstYaw = -1, lastYaw = -1, turned = 0;
    CameraManager* cameras = CameraManager::Instance();
    ASSERT_NE(cameras, nullptr);
    const float pitch = cameras->tpsAxisY;
    const glm::vec3 startAnchor = minimap->mapAnchor->GetLocalPosition();
    TouchControls::SetAxis("Vertical", 1);
    for (int frame = 0; frame < 120; ++frame) {
        cameras->CustomSetPosCamTPS(frame * 1.5f, pitch);
        Step();
        const float yaw = minimap->mapRoot->GetLocalEulerAngles().z;
        if (firstYaw < 0) firstYaw = yaw;
        if (lastYaw >= 0) turned += std::fabs(std::remainder(yaw - lastYaw, 360.0f));
        lastYaw = yaw;
        ExpectIconsOverTheirPlaces(*minimap, frame);
        if (HasFatalFailure()) return;
    }
    TouchControls::SetAxis("Vertical", 0);
    EXPECT_EQ(minimap->RenderCount() - rendersBefore, 120) << "one manual render per frame";
    EXPECT_GT(turned, 20) << "the minimap turns with the camera";
    EXPECT_GT(glm::distance(minimap->mapAnchor->GetLocalPosition(), startAnchor), 2) << "the map slides as the player walks";
}

TEST_F(MinimapInTheCity, WreckingAParkedCarLightsTheStarsAndGrowsTheHotspot) {
    auto* stars = world_->FindObjectOfType<PoliceUICanvas>();
    auto* hotspot = world_->FindObjectOfType<HotspotMinimap>();
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(hotspot, nullptr);
    ASSERT_TRUE(stars->IsSubscribed());
    auto shown = [&] {
        int n = 0;
        for (const auto& s : stars->starsRating) n += s->ActiveSelf();
        return n;
    };
    EXPECT_EQ(shown(), 0);
    EXPECT_NEAR(hotspot->hotspotMinimapTransform->GetLocalScale().x, 0, 1e-4f);

    TouchControls::PressKey("Alpha1");
    Step();
    TouchControls::ReleaseKey("Alpha1");
    StepSeconds(1.0f);
    auto* rifle = world_->FindObjectOfType<RifleGunMechanic>();
    ASSERT_NE(rifle, nullptr);
    engine::GameObject* car = nullptr;
    for (VehicleCollisionAudio* audio : world_->FindObjectsOfType<VehicleCollisionAudio>())
        if (audio->GetGameObject().GetName() == "ParkedCar_Spawn") car = &audio->GetGameObject();
    ASSERT_NE(car, nullptr);
    auto* health = car->GetComponent<VehicleHealth>();
    const glm::vec3 carAt = car->GetTransform().GetPosition();
    const glm::vec3 away = glm::normalize(glm::vec3(1, 0, 1));
    Local()->MoveController()->SetPositionAndRotation(carAt + away * 8.0f, glm::quatLookAt(-away, glm::vec3(0, 1, 0)));
    StepSeconds(0.5f);
    health->SetCurrentHP(3 * rifle->AttackDmg);
    for (int frame = 0; frame < 120 && health->IsAlive(); ++frame) {
        glm::vec3 origin;
        ASSERT_TRUE(RifleGunMechanic::CameraRayOrigin(origin));
        rifle->AttackDirection = carAt + glm::vec3(0, 0.8f, 0) - origin;
        rifle->Attack();
        Step();
    }
    ASSERT_FALSE(health->IsAlive()) << "the car never exploded";
    ASSERT_EQ(PoliceManager::Instance()->CurrentRating(), CrimeRating::MEDIUM);
    EXPECT_EQ(shown(), 2) << "MEDIUM shows two stars";

    // The stars blink while the hotspot grows to its radius on the minimap.
    auto* group = stars->canvasGroup.Get();
    ASSERT_NE(group, nullptr);
    int hidden = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        hidden += group->alpha == 0;
    }
    EXPECT_GE(hidden, 1);
    EXPECT_LE(hidden, 3);
    const float radius = PoliceManager::Instance()->PoliceSystemStats().HotspotRadius * hotspot->worldmapRatio;
    ASSERT_GT(radius, 0);
    EXPECT_NEAR(hotspot->hotspotMinimapTransform->GetLocalScale().x, radius, 1e-3f);
    StepSeconds(3);
    EXPECT_FLOAT_EQ(group->alpha, 1) << "the blinking ends after 3 s";
}

}  // namespace
