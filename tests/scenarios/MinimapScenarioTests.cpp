/*
 * Boots the city and checks its minimaps frame by frame against the marks they should show. A
 * shared helper rebuilds where each icon belongs from the marking registry, the map anchor and the
 * map root's rotation, and compares that with the positions read from the live icons, so both the
 * camera minimap and the canvas minimap go through the same check. Other scenarios wreck a car to
 * drive the stars and the hotspot, or lay out the HUD at several screen sizes. Stepping comes
 * before reading throughout, because the views are judged on the frame they have just placed.
 */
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
#include "game/render_tools/MapMarkingMinimap.h"
#include "game/render_tools/MapMarkingMinimapv2.h"
#include "game/render_tools/MinimapDemo.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicles/VehicleCollisionAudio.h"
#include "game/vehicles/VehicleHealth.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

// Every mark a minimap shows must sit on the map picture where its place is drawn: its map
// position turned by the map root's yaw and zoomed, as the view placed the map this frame.
template <typename View>
void ExpectIconsOverTheirPlacesOn(const View& minimap, float zoom, const std::vector<glm::vec2>& shown, int frame) {
    // The anchor holds the map's slide, so adding it to a mark's x and z gives the offset from the
    // minimap's centre before rotation. With no turn and zoom 1, a mark at x 30, z 40 under an
    // anchor of (-10, -20) belongs at (20, 20).
    const glm::vec3 anchor = minimap.mapAnchor->GetLocalPosition();
    const glm::quat turn = minimap.mapRoot->GetLocalRotation();
    // Only the first count entries are filled in, and the loop below indexes by count, so the
    // vector must stay at least as large as the number of marks.
    std::vector<IMapMarking::MarkPoint> marks(256);
    const int count = IMapMarking::I()->GetAllMarks(marks);
    std::vector<glm::vec2> expected;
    for (int i = 0; i < count; ++i) {
        // A view draws just the mark types in its own typeChecks, so other marks must not add to
        // the expected count. A type that passes here also needs an entry in mapping, since at()
        // throws without one.
        if (!minimap.typeChecks.count(marks[i].type)) continue;
        const glm::vec3 onMap = turn * glm::vec3(marks[i].position.x + anchor.x, marks[i].position.z + anchor.y, 0);
        glm::vec2 at = glm::vec2(onMap.x, onMap.y) * zoom;
        const bool border = minimap.mapping.at(marks[i].type).showOnBorder;
        // Past the circle a mark either vanishes or, if its type shows on the border, is pulled
        // back along its own direction to the rim. With a radius of 90, a place at (120, 90) is
        // 150 away and its icon belongs at (72, 54).
        if (glm::length(at) > minimap.circleRadius) {
            if (!border) continue;
            at = glm::normalize(at) * minimap.circleRadius;
        }
        expected.push_back(at);
    }
    // The equal count catches stray icons that the search below would not notice, as that search
    // only looks for expected places. A failed assertion leaves just this function, so callers
    // that loop must test HasFatalFailure themselves.
    ASSERT_EQ(shown.size(), expected.size()) << "frame " << frame;
    for (const glm::vec2& e : expected) {
        // Icons come in no promised order, so each expected place is looked for among all the
        // shown ones, with 0.05 of slack for float error.
        bool found = false;
        for (const glm::vec2& s : shown) found |= glm::distance(e, s) < 0.05f;
        EXPECT_TRUE(found) << "frame " << frame << ": no icon at " << e.x << ", " << e.y;
    }
}

class MinimapInTheCity : public gridtown::testing::BootToCity {
protected:
    MapMarkingMinimapv2* Minimap() const { return world_->FindObjectOfType<MapMarkingMinimapv2>(); }

    // Reads the icons of the camera minimap from its pool. Pooled children that are switched off
    // are spare and would spoil the count, so they are left out. The zoom is 1 because these icons
    // sit in the same units as the map positions.
    void ExpectIconsOverTheirPlaces(MapMarkingMinimapv2& minimap, int frame) {
        std::vector<glm::vec2> shown;
        for (size_t i = 0; i < minimap.rootPool->ChildCount(); ++i) {
            engine::Transform* icon = minimap.rootPool->GetChild(i);
            if (icon->GetGameObject().ActiveSelf())
                shown.emplace_back(icon->GetLocalPosition().x, icon->GetLocalPosition().y);
        }
        ExpectIconsOverTheirPlacesOn(minimap, 1, shown, frame);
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
    // The loop runs to the end, so the last mark of type 2 is the one kept; with none, the player
    // would be put near the world origin.
    for (int i = 0; i < count; ++i)
        if (marks[i].type == 2) taxi = marks[i].position;
    Local()->MoveController()->SetPositionAndRotation(taxi + glm::vec3(4, 0.2f, 4), glm::quat(1, 0, 0, 0));
    StepSeconds(0.5f);

    // The render count and the anchor are read after the move and the settling time, so the
    // teleport itself counts neither as a render nor as sliding of the map.
    const int rendersBefore = minimap->RenderCount();
    // A negative yaw means that no frame has been read yet, so the first frame adds nothing to the
    // turn.
    float firstYaw = -1, lastYaw = -1, turned = 0;
    CameraManager* cameras = CameraManager::Instance();
    ASSERT_NE(cameras, nullptr);
    const float pitch = cameras->tpsAxisY;
    const glm::vec3 startAnchor = minimap->mapAnchor->GetLocalPosition();
    TouchControls::SetAxis("Vertical", 1);
    for (int frame = 0; frame < 120; ++frame) {
        // The heading goes up 1.5 degrees a frame, from 0 to 178.5 on the last one, while the
        // pitch stays as it was found.
        cameras->CustomSetPosCamTPS(frame * 1.5f, pitch);
        Step();
        const float yaw = minimap->mapRoot->GetLocalEulerAngles().z;
        if (firstYaw < 0) firstYaw = yaw;
        // The remainder folds the difference into -180 to 180 degrees, so crossing zero does not
        // count as a full turn: going from 359 to 1 gives -358, which becomes 2.
        if (lastYaw >= 0) turned += std::fabs(std::remainder(yaw - lastYaw, 360.0f));
        lastYaw = yaw;
        ExpectIconsOverTheirPlaces(*minimap, frame);
        if (HasFatalFailure()) return;
    }
    TouchControls::SetAxis("Vertical", 0);
    // The loop steps exactly 120 times between the two readings, so an extra Step inside it would
    // break this equality.
    EXPECT_EQ(minimap->RenderCount() - rendersBefore, 120) << "one manual render per frame";
    EXPECT_GT(turned, 20) << "the minimap turns with the camera";
    EXPECT_GT(glm::distance(minimap->mapAnchor->GetLocalPosition(), startAnchor), 2) << "the map slides as the player walks";
}

// Follows one crime through to the HUD: the wreck raises the rating, the rating lights the stars
// and starts their blinking, and the hotspot circle grows from nothing to its scaled radius.
TEST_F(MinimapInTheCity, WreckingAParkedCarLightsTheStarsAndGrowsTheHotspot) {
    auto* stars = world_->FindObjectOfType<PoliceUICanvas>();
    auto* hotspot = world_->FindObjectOfType<HotspotMinimap>();
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(hotspot, nullptr);
    ASSERT_TRUE(stars->IsSubscribed());
    // Counts the stars that are switched on, and is called before and after the wreck so both
    // readings use the same rule.
    auto shown = [&] {
        int n = 0;
        for (const auto& s : stars->starsRating) n += s->ActiveSelf();
        return n;
    };
    EXPECT_EQ(shown(), 0);
    EXPECT_NEAR(hotspot->hotspotMinimapTransform->GetLocalScale().x, 0, 1e-4f);

    // The key stays down for one full step so that the game sees the press, and the wait after it
    // gives the rifle time to come into the hand.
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
    // The player stands 8 units off along the diagonal, about 5.66 in x and in z, and the look
    // rotation takes the opposite direction so that he faces the car.
    const glm::vec3 away = glm::normalize(glm::vec3(1, 0, 1));
    Local()->MoveController()->SetPositionAndRotation(carAt + away * 8.0f, glm::quatLookAt(-away, glm::vec3(0, 1, 0)));
    StepSeconds(0.5f);
    // Lowering the health to three hits' worth keeps the shooting well inside the 120 frames
    // allowed, while the car still dies by gunfire and not by a direct kill.
    health->SetCurrentHP(3 * rifle->AttackDmg);
    for (int frame = 0; frame < 120 && health->IsAlive(); ++frame) {
        glm::vec3 origin;
        ASSERT_TRUE(RifleGunMechanic::CameraRayOrigin(origin));
        // The aim is worked out anew each frame because the camera ray's origin can move; it
        // points 0.8 above the car's position.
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
    // Counts the frames on which the group is fully transparent. At least one proves the blinking,
    // and at most three in 60 proves that the stars are not simply hidden.
    int hidden = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        hidden += group->alpha == 0;
    }
    EXPECT_GE(hidden, 1);
    EXPECT_LE(hidden, 3);
    // The hotspot's world radius times the map ratio gives the scale the circle must reach: a
    // radius of 50 at a ratio of 2 would need a scale of 100. A zero radius is ruled out first,
    // since a circle that never grew would then pass.
    const float radius = PoliceManager::Instance()->PoliceSystemStats().HotspotRadius * hotspot->worldmapRatio;
    ASSERT_GT(radius, 0);
    EXPECT_NEAR(hotspot->hotspotMinimapTransform->GetLocalScale().x, radius, 1e-3f);
    StepSeconds(3);
    EXPECT_FLOAT_EQ(group->alpha, 1) << "the blinking ends after 3 s";
}


// Compares the screen rectangles of five HUD elements pair by pair at three screen shapes. Whether
// an element is active plays no part in the comparison, so a panel has to keep its place clear
// even while it is not showing.
TEST_F(MinimapInTheCity, NothingInTheTopRightCornerCoversTheMinimapOrTheStars) {
    // Returns the first rect with that exact name, or null, which the loop below turns into a
    // failure naming the missing element.
    auto named = [&](const std::string& name) -> engine::RectTransform* {
        for (auto* rect : world_->FindObjectsOfType<engine::RectTransform>(true))
            if (rect->GetGameObject().GetName() == name) return rect;
        return nullptr;
    };
    const char* names[] = {"Minimap", "WantedStars", "TowButton", "Weapon", "Coins"};
    // The rifle in hand shows the weapon panel.
    TouchControls::PressKey("Alpha1");
    Step();
    TouchControls::ReleaseKey("Alpha1");
    StepSeconds(1.0f);
    ASSERT_TRUE(named("Weapon")->GetGameObject().ActiveInHierarchy());
    // The reference screen, a wide phone and a 4:3 tablet.
    const glm::ivec2 screens[] = {{1280, 720}, {1600, 720}, {1280, 960}};
    for (const glm::ivec2 screen : screens) {
        engine::Screen::SetSize(screen.x, screen.y);
        Step();
        engine::Canvas::ForceUpdateCanvases();  // the layout runs with drawing, which this run skips
        // Filled in the order of names, so one index picks both an element's rectangle and its
        // name in the failure text.
        std::vector<engine::Rect> rects;
        for (const char* name : names) {
            engine::RectTransform* rect = named(name);
            ASSERT_NE(rect, nullptr) << name;
            rects.push_back(rect->WorldRect());
        }
        // Starting b after a visits each pair once: five elements make ten pairs, nine of them
        // checked after the skip.
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                // These two may overlap each other. The test looks for them in this order only, so
                // Minimap has to stay ahead of WantedStars in names.
                if (std::string(names[a]) == "Minimap" && std::string(names[b]) == "WantedStars") continue;
                const engine::Rect both = rects[a].Intersect(rects[b]);
                // Both sides must be positive to count as an overlap, so panels that merely share
                // an edge pass.
                EXPECT_FALSE(both.width > 0 && both.height > 0)
                    << names[a] << " and " << names[b] << " overlap at " << screen.x << "x" << screen.y;
            }
    }
}

// The MinimapDemo boot scene: the city with the canvas minimap beside the camera one, and a walk.
class MinimapDemoBoot : public gridtown::testing::BootToCity {
protected:
    // Set in the constructor because the test framework builds the fixture before it calls SetUp,
    // so the name is in place ahead of any set-up work.
    MinimapDemoBoot() { bootScene = "MinimapDemo"; }
};

// Sets no input of its own: the demo moves the player and the camera, while each frame checks the
// canvas icons against their places and the canvas yaw against the camera minimap's.
TEST_F(MinimapDemoBoot, TheCanvasMinimapTurnsWithTheCameraMinimapWhileTheScriptedWalkPlays) {
    auto* demo = world_->FindObjectOfType<MinimapDemo>();
    ASSERT_NE(demo, nullptr) << "the demo boot scene carries its helper into the city";
    MapMarkingMinimap* canvas = demo->Placed();
    ASSERT_NE(canvas, nullptr) << "no canvas minimap placed";
    auto* camera = world_->FindObjectOfType<MapMarkingMinimapv2>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(canvas->circleRadius, 90) << "the configuration's UI radius";
    EXPECT_TRUE(canvas->iconRoot->GetGameObject().ActiveInHierarchy());
    const glm::vec3 start = Local()->GetTransform().GetPosition();
    const glm::vec3 startAnchor = canvas->mapAnchor->GetLocalPosition();
    float lastYaw = -1, turned = 0, walked = 0, slid = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Step();
        // The walk curves with the camera, so its farthest point counts, not its last.
        walked = std::max(walked, glm::distance(Local()->GetTransform().GetPosition(), start));
        slid = std::max(slid, glm::distance(canvas->mapAnchor->GetLocalPosition(), startAnchor));
        std::vector<glm::vec2> shown;
        // These icons are laid out on a canvas, so their place is the anchored position, and the
        // zoom passed below brings the map positions to the same scale.
        for (size_t i = 0; i < canvas->iconRoot->ChildCount(); ++i) {
            engine::Transform* icon = canvas->iconRoot->GetChild(i);
            if (icon->GetGameObject().ActiveSelf())
                shown.push_back(icon->GetGameObject().GetComponent<engine::RectTransform>()->GetAnchoredPosition());
        }
        ExpectIconsOverTheirPlacesOn(*canvas, canvas->zoomAmount, shown, frame);
        const float yaw = canvas->mapRoot->GetLocalEulerAngles().z;
        // The difference is wrapped before it is compared, so 359.98 against 0.01 counts as 0.03
        // degrees apart and passes.
        EXPECT_NEAR(std::remainder(yaw - camera->mapRoot->GetLocalEulerAngles().z, 360.0f), 0, 0.05f)
            << "frame " << frame << ": both minimaps face the camera's heading";
        if (lastYaw >= 0) turned += std::fabs(std::remainder(yaw - lastYaw, 360.0f));
        lastYaw = yaw;
        // A count mismatch in the helper ends only the helper, so this stops the test at the first
        // bad frame.
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(walked, 5) << "the scripted walk moves the player";
    EXPECT_GT(slid, 1) << "the map slides under the icons (" << walked << " m walked)";
    EXPECT_GT(turned, 20) << "the map turns as the camera does";
}

}  // namespace
