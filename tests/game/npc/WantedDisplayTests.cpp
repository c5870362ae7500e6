/*
 * Checks what the player sees of a police rating: the stars on the canvas and the hotspot marker
 * on the minimap. The police manager raises a rating event that the stars subscribe to, and
 * announces a hotspot radius that the marker scales to. The fixtures build each part on demand,
 * because some tests need it to be absent. Where a manager is wanted, MakePolice has to come
 * before MakeStars, since the stars look for it in their first frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/police/HotspotMinimap.h"
#include "game/npc/police/HotspotMinimapEvent.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/police/PoliceUICanvas.h"
#include "tests/support/WorldFixture.h"

namespace {

using R = CrimeRating;

// Holds the registry and a local player; police remains null until a test calls MakePolice.
class WantedDisplay : public gridtown::testing::WorldFixture {
protected:
    EntityManager* registry = nullptr;
    Character* player = nullptr;
    PoliceManager* police = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        engine::GameObject* go = CreateObject("Player");
        player = go->AddComponent<Character>();
        player->Initialize();
        registry->SetLocalCharacter(player);
    }
    void MakePolice(float radius = 12) {
        auto config = std::make_shared<PoliceSystemConfig>();
        // Point bounds for each rating. The tests' 15 points lie below the 20 of LOW and already
        // count as LOW, so the number is not a minimum to be reached first.
        config->RatingConfig = {{R::LOW, 20}, {R::MEDIUM, 100}, {R::HIGH, 150}, {R::EXTREME, 200}, {R::WANTED, 250}};
        config->Activities = {{CrimeActivityType::DESTROY_VEHICLE, 20}};
        police = CreateObject("Police")->AddComponent<PoliceManager>();
        police->config = config;
        police->Hotspot = CreateChildAt(nullptr, {0, 0, 0}, "Hotspot");
        // One response per rating, all of the same type and with the same radius; they differ only
        // in Rating.
        for (R r : {R::LOW, R::MEDIUM, R::HIGH, R::EXTREME, R::WANTED}) {
            auto data = std::make_shared<LowPoliceResponseData>();
            data->Rating = r;
            data->hotspotRadius = radius;
            police->responses.push_back(data);
        }
        // Comes last, once the config, the hotspot and the responses are in place.
        police->Initialize(player);
    }
    PoliceUICanvas* MakeStars() {
        engine::GameObject* go = CreateObject("Stars");
        auto* group = go->AddComponent<engine::CanvasGroup>();
        auto* stars = go->AddComponent<PoliceUICanvas>();
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* star = CreateObject("Star" + std::to_string(i));
            // Stars start switched off, so Shown counts those the canvas has lit.
            star->SetActive(false);
            stars->starsRating.emplace_back(star);
        }
        stars->canvasGroup = group;
        StepFrames(1);  // Start subscribes
        return stars;
    }
    // Adds up the active flags as 0 or 1. It tells how many stars are lit, not which ones.
    static int Shown(const PoliceUICanvas& stars) {
        int n = 0;
        for (const auto& s : stars.starsRating) n += s->ActiveSelf();
        return n;
    }
};

TEST_F(WantedDisplay, StarsShowRatingPlusOneFromTheManagersEvent) {
    MakePolice();
    PoliceUICanvas* stars = MakeStars();
    ASSERT_TRUE(stars->IsSubscribed());
    // The ratings go up and down on purpose, 5 to 1 to 3 to 0 stars, so the canvas must switch
    // stars off as well as on.
    const std::pair<R, int> cases[] = {{R::WANTED, 5}, {R::LOW, 1}, {R::HIGH, 3}, {R::NONE, 0}};
    for (auto [rating, count] : cases) {
        police->CrimeRatingChangeEvent.Raise(rating);
        EXPECT_EQ(Shown(*stars), count) << CrimeRatingName(rating);
        // The blink time is set to the full 3 s on each change, the one to NONE included.
        EXPECT_FLOAT_EQ(stars->animatedTime, 3);
    }
    // A crime through the manager lights the first star.
    police->AddPoint(15);
    EXPECT_EQ(Shown(*stars), 1);
}

TEST_F(WantedDisplay, StarsHideForOneFrameEveryHalfSecondForThreeSecondsAndRestartOnChange) {
    MakePolice();
    PoliceUICanvas* stars = MakeStars();
    auto* group = stars->canvasGroup.Get();
    const float dt = 1.0f / 60;
    police->CrimeRatingChangeEvent.Raise(R::MEDIUM);
    std::vector<int> hiddenFrames;
    for (int frame = 0; frame < 240; ++frame) {
        // Ticks the canvas directly with a fixed 1/60 s, so frame numbers turn into times exactly
        // as counted here; 240 frames cover 4 s, one more than the blinking lasts.
        stars->Tick(dt);
        if (group->alpha == 0) hiddenFrames.push_back(frame);
        else EXPECT_FLOAT_EQ(group->alpha, 1) << frame;
    }
    // The first frame hides, then one frame in every 30 until the 3 s run out.
    ASSERT_FALSE(hiddenFrames.empty());
    EXPECT_EQ(hiddenFrames.front(), 0);
    for (size_t i = 1; i < hiddenFrames.size(); ++i) EXPECT_EQ(hiddenFrames[i] - hiddenFrames[i - 1], 30);
    EXPECT_LT(hiddenFrames.back(), 180);
    // 3 s at one hidden frame per 0.5 s gives six: frames 0, 30, 60, 90, 120 and 150.
    EXPECT_EQ(hiddenFrames.size(), 6u);
    EXPECT_FLOAT_EQ(stars->animatedTime, 0);

    // A second change 1 s into the blinking gives it 3 s again.
    police->CrimeRatingChangeEvent.Raise(R::LOW);
    for (int frame = 0; frame < 60; ++frame) stars->Tick(dt);
    police->CrimeRatingChangeEvent.Raise(R::HIGH);
    int hiddenAfter = 0, lastHidden = -1;
    for (int frame = 0; frame < 240; ++frame) {
        stars->Tick(dt);
        if (group->alpha == 0) {
            ++hiddenAfter;
            lastHidden = frame;
        }
    }
    // Without the restart, 2 s or 120 frames would be left and nothing could be hidden after frame
    // 119.
    EXPECT_GE(lastHidden, 150) << "the blinking runs 3 s from the second change, not 2 s from the first";
    EXPECT_LT(lastHidden, 180);
    // Five is the lower bound because the test does not fix where in its half second the blinking
    // stands when the second change arrives.
    EXPECT_GE(hiddenAfter, 5);
}

TEST_F(WantedDisplay, StarsWithoutAManagerStayHiddenAndUnsubscribeWhenDestroyed) {
    // Made before any manager exists, so its first frame finds nothing to subscribe to; that must
    // not be logged as an error.
    PoliceUICanvas* orphan = MakeStars();
    EXPECT_FALSE(orphan->IsSubscribed());
    EXPECT_TRUE(Errors().empty());
    StepFrames(5);
    EXPECT_EQ(Shown(*orphan), 0);

    MakePolice();
    PoliceUICanvas* stars = MakeStars();
    ASSERT_TRUE(stars->IsSubscribed());
    engine::World::Destroy(&stars->GetGameObject());
    // Destroy takes effect with the frame, so one is stepped before the event is raised.
    StepFrames(1);
    police->CrimeRatingChangeEvent.Raise(R::WANTED);  // must reach no destroyed handler
    // Zero also covers the orphan, which is still alive: it did not subscribe when the manager
    // turned up later.
    EXPECT_EQ(police->CrimeRatingChangeEvent.Count(), 0u);
}

class HotspotMarker : public WantedDisplay {
protected:
    HotspotMinimap* marker = nullptr;
    engine::Transform* markerTransform = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    engine::Transform* camera = nullptr;

    // Adds a camera and a marker host to the fixture. It works without MakePolice too, which the
    // last test uses.
    void MakeMarker(float ratio = 2) {
        auto* cam = CreateObject("Camera");
        camera = &cam->GetTransform();
        auto* cameras = CreateObject("Cameras")->AddComponent<CameraManager>();
        cameras->targetCamera = cam->AddComponent<engine::Camera>();
        engine::GameObject* dot = CreateObject("HotspotMarker");
        markerTransform = &dot->GetTransform();
        markerTransform->SetLocalScale(glm::vec3(0));
        sprite = dot->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* host = CreateObject("Minimap");
        // The host stays off until the marker's fields are filled, so the component first comes
        // alive with its transform and ratio set.
        host->SetActive(false);
        marker = host->AddComponent<HotspotMinimap>();
        marker->hotspotMinimapTransform = markerTransform;
        marker->worldmapRatio = ratio;
        host->SetActive(true);
        StepFrames(1);
        ClearLog();  // the bare camera manager's set-up complaints
    }
};

TEST_F(HotspotMarker, SitsWhereTheHotspotLiesRelativeToPlayerAndCameraHeading) {
    MakePolice();
    MakeMarker();
    camera->SetForward({1, 0, 0});
    struct Case {
        glm::vec3 hotspot;
        glm::vec3 expected;
    };
    // Ahead along the camera is up the minimap; its right (world -z when looking along +x) is right.
    const Case cases[] = {{{10, 0, 0}, {0, 10, 0}}, {{0, 0, -10}, {10, 0, 0}}, {{-5, 3, 0}, {0, -5, 0}}};
    for (const Case& c : cases) {
        police->Hotspot->SetPosition(c.hotspot);
        StepFrames(1);
        const glm::vec3 at = markerTransform->GetLocalPosition();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(at.z, 0, 1e-4f);
    }
    // The distance keeps the height that the marker's position drops: for (-5, 3, 0) it is sqrt(25
    // + 9), about 5.83, not 5.
    EXPECT_NEAR(marker->currentDistance, glm::length(glm::vec3(-5, 3, 0)), 1e-4f);
}

TEST_F(HotspotMarker, ScalesToRadiusTimesRatioAndBackToNothingAndPulsesWithinItsBounds) {
    MakePolice(12);
    MakeMarker(2);
    police->AddPoint(15);  // LOW: radius 12 announced
    StepSeconds(0.25f);
    // The scale grows over time: after 0.25 s it is on its way to 24, which is radius 12 times
    // ratio 2, and by 0.65 s it has arrived.
    const float mid = markerTransform->GetLocalScale().x;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 24);
    StepSeconds(0.4f);
    EXPECT_NEAR(markerTransform->GetLocalScale().x, 24, 1e-3f);
    EXPECT_NEAR(markerTransform->GetLocalScale().y, 24, 1e-3f);

    // Start at the opposite ends, so the first sample replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 90; ++i) {
        StepFrames(1);
        lo = std::min(lo, sprite->color.a);
        hi = std::max(hi, sprite->color.a);
    }
    // The tolerance allows for frames that fall just beside the turning points of the pulse.
    EXPECT_NEAR(lo, 0.2f, 0.03f);
    EXPECT_NEAR(hi, 0.7f, 0.03f);

    police->ResetCurrentRating(player);  // announces 0
    StepSeconds(0.6f);
    EXPECT_NEAR(markerTransform->GetLocalScale().x, 0, 1e-3f);
}

TEST_F(HotspotMarker, DisablingKillsThePulseAndWithoutAManagerNothingMoves) {
    MakeMarker();
    const glm::vec3 before = markerTransform->GetLocalPosition();
    // Sent straight to the event, so the marker hears a radius although no manager stands behind
    // it.
    HotspotMinimapEvent::NotifyRadiusUpdate(30);
    StepSeconds(1);
    EXPECT_EQ(markerTransform->GetLocalScale(), glm::vec3(0)) << "no manager: no scale";
    EXPECT_EQ(markerTransform->GetLocalPosition(), before) << "no hotspot: no move";
    EXPECT_TRUE(Errors().empty());

    marker->SetEnabled(false);
    // Read after disabling, because the pulse may have stopped at any value in its range.
    const float alpha = sprite->color.a;
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(sprite->color.a, alpha) << "the pulse stopped where it was";
    marker->SetEnabled(true);
    // Checked without stepping a frame: the restart sets the low end at once.
    EXPECT_FLOAT_EQ(sprite->color.a, 0.2f) << "enabling starts the pulse again from its low end";
}

}  // namespace
