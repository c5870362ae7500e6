/*
 * Checks how map marks become minimap icons, HUD icons and 3D markers. The first tests call the
 * placement maths directly with tables of inputs and expected points. The rest use MapViews, which
 * builds a scene with one registry and three views that share one configuration: a test edits the
 * configuration, calls Build, adds marks, steps frames and then reads the pooled children the
 * views created. Configuration edits belong before Build, because the views read their rows while
 * it runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/render_tools/MapMarkViewMath.h"
#include "game/render_tools/MapMarking3D.h"
#include "game/render_tools/MapMarkingConfiguration.h"
#include "game/render_tools/MapMarkingHUD.h"
#include "game/render_tools/MapMarkingInit.h"
#include "game/render_tools/MapMarkingMinimapv2.h"
#include "game/render_tools/MapMarkingSystem.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

namespace mv = map_mark_view;

// The tolerance absorbs the rounding of the turns, and the label names the table row that failed.
void ExpectNear(glm::vec2 a, glm::vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

// An offset is the mark minus the reference on the ground plane, turned so that the heading points
// up. For the mark at (13, 0, 20) seen from (10, 0, 20) facing north that gives (3, 0).
// ClampToCircle then either keeps the point, pulls it onto the rim or reports that it should not
// be drawn.
TEST(MapMarkPlacement, MinimapOffsetsTurnWithTheHeadingAndKeepToTheCircle) {
    struct Case {
        glm::vec3 mark, reference, heading;
        float radius;
        bool border;
        bool drawn;
        glm::vec2 at;
    };
    const glm::vec3 o(0), north(0, 0, 1), east(1, 0, 0);
    const Case cases[] = {
        {{0, 0, 10}, o, north, 60, false, true, {0, 10}},        // ahead is up
        {{10, 5, 0}, o, east, 60, false, true, {0, 10}},         // looking east: east is up, height ignored
        {{0, 0, -10}, o, east, 60, false, true, {10, 0}},        // looking east: south is right
        {{13, 0, 20}, {10, 0, 20}, north, 60, false, true, {3, 0}},
        {{60, 0, 0}, o, north, 60, false, true, {60, 0}},        // exactly on the circle
        {{60.5f, 0, 0}, o, north, 60, true, true, {60, 0}},      // just outside: pulled onto the rim
        {{60.5f, 0, 0}, o, north, 60, false, false, {}},         // just outside: dropped
        {{0, 0, 100}, o, glm::vec3(0), 60, true, true, {0, 60}}, // zero heading: no turn
    };
    for (const Case& c : cases) {
        glm::vec2 at = mv::RotatedOffset(c.mark, c.reference, c.heading);
        // The point is changed in place, so it holds the rim position after a pull: 60.5 becomes
        // 60 when the border flag is set.
        const bool drawn = mv::ClampToCircle(at, c.radius, c.border);
        EXPECT_EQ(drawn, c.drawn);
        // A dropped mark has no meaningful position, so its row leaves the expected point empty
        // and it is not compared.
        if (drawn) ExpectNear(at, c.at, "mark " + std::to_string(c.mark.x) + "," + std::to_string(c.mark.z));
    }
    EXPECT_EQ(mv::FlatHeading(nullptr), glm::vec3(0, 0, 1)) << "no reference faces world forward";
    // Yaw runs clockwise from world forward and is reported from 0 upwards, so west reads 270 and
    // not -90.
    EXPECT_NEAR(mv::YawDegrees({0, 0, 1}), 0, 1e-3f);
    EXPECT_NEAR(mv::YawDegrees({1, 0, 0}), 90, 1e-3f);
    EXPECT_NEAR(mv::YawDegrees({-1, 0, 0}), 270, 1e-3f);
}

// With a margin of 0.05 the result stays within 0.05 to 0.95 on both axes. A point behind the
// camera is mirrored through the centre and pushed out to the edge before the margin applies. For
// (0.4, 0.1) the mirrored offset is (0.1, 0.4); stretched until its longer side is 0.5 it becomes
// (0.125, 0.5), which gives (0.625, 1) and, after the margin, (0.625, 0.95).
TEST(MapMarkPlacement, HudPointsStayInTheMarginAndBehindTheCameraGoToTheOppositeEdge) {
    struct Case {
        glm::vec3 viewport;
        glm::vec2 at;
    };
    const Case cases[] = {
        {{0.3f, 0.6f, 5}, {0.3f, 0.6f}},     // in front: where it projects
        {{0, 0.5f, 5}, {0.05f, 0.5f}},       // left edge: the margin
        {{1.4f, -0.2f, 5}, {0.95f, 0.05f}},  // off screen in front: clamped
        {{0.2f, 0.5f, -3}, {0.95f, 0.5f}},   // behind: mirrored onto the right edge
        {{0.5f, 0.5f, -3}, {0.5f, 0.5f}},    // right behind the centre: stays there
        {{0.5f, 0.5f, 0}, {0.5f, 0.5f}},     // on the camera plane counts as behind
        {{0.4f, 0.1f, -3}, {0.5f + 0.5f * 0.2f / 0.8f, 0.95f}},  // behind, low: the top edge
    };
    for (const Case& c : cases)
        ExpectNear(mv::HudPlacement(c.viewport, 0.05f), c.at,
                   std::to_string(c.viewport.x) + "," + std::to_string(c.viewport.y) + "," + std::to_string(c.viewport.z));
}

TEST(MapMarkPlacement, HudIconsShrinkWithHorizontalDistance) {
    // Size falls linearly from 60 at distance 10 to 20 at distance 110, and is held constant
    // outside that span. At 60 the mark is halfway, so 60 - 0.5 * 40 = 40.
    const glm::vec2 sizes(20, 60), distances(10, 110);
    const std::pair<float, float> cases[] = {{5, 60}, {60, 40}, {200, 20}, {10, 60}, {110, 20}};
    for (auto [d, size] : cases)
        EXPECT_NEAR(mv::HudIconSize({0, 0, 0}, {d, 50, 0}, sizes, distances), size, 1e-3f) << d;
    // Equal distances leave a span of zero to divide by, and the expected answer is the near size,
    // even at 500.
    EXPECT_NEAR(mv::HudIconSize({0, 0, 0}, {500, 0, 0}, sizes, {30, 30}), 60, 1e-3f) << "near equals far";
}

// A registry with views, as the City places them: minimap rig, HUD canvas and 3D root.
class MapViews : public WorldFixture {
protected:
    // Made with the fixture so that a test can change rows and limits before Build hands it to the
    // views.
    std::shared_ptr<MapMarkingConfiguration> conf = std::make_shared<MapMarkingConfiguration>();
    MapMarkingSystem* registry = nullptr;
    MapMarkingMinimapv2* minimap = nullptr;
    MapMarkingHUD* hud = nullptr;
    MapMarking3D* marks3D = nullptr;
    // Stays null when Build is told to leave the camera out.
    engine::Camera* minimapCamera = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::RawImage* image = nullptr;
    engine::Transform *pool = nullptr, *anchor = nullptr, *root = nullptr, *reference = nullptr, *root3D = nullptr;
    engine::RectTransform *canvas = nullptr, *hudRoot = nullptr;

    // A row shown on the minimap alone; callers switch on the other views as they need them.
    static MapMarkingConfiguration::MarkPoint Row(int type) {
        MapMarkingConfiguration::MarkPoint r;
        r.type = type;
        r.enableMinimap = true;
        r.minimapIcon = "ui/icons/MapDoor.json";
        return r;
    }

    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        engine::InstallRender(World());
        conf->maxTrackPoint = 16;
        conf->detectInterval = 1;
        conf->maxMinimapPoint = 16;
        // Type 1 goes to the minimap and the 3D view, type 2 to the minimap and the HUD. The split
        // lets a test tell from the child counts which view took which marks.
        auto door = Row(1);
        door.enable3D = true;
        door.object3DTemplate.address = "templates/world/DoorMarker.json";
        door.height3D = 2;
        auto taxi = Row(2);
        // Type 2 keeps to the rim when it is out of range.
        taxi.minimapShowOnBorder = true;
        taxi.enableHUD = true;
        taxi.hudIcon = "ui/icons/MapTaxi.json";
        taxi.hudScaleWithDistance = true;
        taxi.hudSize = {20, 60};
        taxi.hudDistance = {10, 110};
        conf->points = {door, taxi};
    }

    void Build(bool withCamera = true) {
        // Components are added first and their fields filled in afterwards. The set-up work that
        // reads those fields runs as the batch closes, which is why tests can check its results
        // right after Build, before any frame.
        engine::CreationBatch batch(World());
        auto* cam = CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        mainCamera = cam->AddComponent<engine::Camera>();
        reference = CreateChildAt(nullptr, {0, 0, 0}, "Reference");
        auto* rig = CreateObject("Rig");
        // Without this camera the minimap's reference stays empty, which is the set-up error one
        // of the tests looks for.
        if (withCamera) {
            auto* mc = CreateObject("MinimapCamera");
            minimapCamera = mc->AddComponent<engine::Camera>();
            minimapCamera->orthographic = true;
        }
        // The anchor hangs under the map root, so it is shifted first and turned second. The icon
        // pool is a sibling of the root: the root's turn does not reach the icons, whose offsets
        // have already been turned by the placement maths.
        root = CreateChildAt(&rig->GetTransform(), {}, "MapRoot");
        anchor = CreateChildAt(root, {}, "MapAnchor");
        pool = CreateChildAt(&rig->GetTransform(), {}, "IconPool");
        auto* raw = CreateObject("MinimapView");
        raw->AddComponent<engine::RectTransform>();
        image = raw->AddComponent<engine::RawImage>();
        auto* canvasObject = CreateObject("Canvas");
        canvas = canvasObject->AddComponent<engine::RectTransform>();
        // A viewport point scales by this size, so the centre (0.5, 0.5) lands at (500, 250).
        canvas->SetSizeDelta({1000, 500});
        auto* hudObject = CreateObject("Icons");
        hudObject->GetTransform().SetParent(&canvasObject->GetTransform());
        hudRoot = hudObject->AddComponent<engine::RectTransform>();
        auto* tmpl = CreateObject("IconTemplate");
        // The template sits under the canvas and not under the icon root, so counting the root's
        // children never includes it.
        tmpl->GetTransform().SetParent(&canvasObject->GetTransform());
        tmpl->AddComponent<engine::RectTransform>()->SetSizeDelta({32, 32});
        auto* tmplImage = tmpl->AddComponent<engine::Image>();
        // Switched off so that the template itself is not shown as an icon.
        tmpl->SetActive(false);
        root3D = CreateChildAt(nullptr, {}, "Markers");

        auto* go = CreateObject("MapMarking");
        registry = go->AddComponent<MapMarkingSystem>();
        minimap = go->AddComponent<MapMarkingMinimapv2>();
        minimap->circleRadius = 60;
        minimap->templateSprite.address = "templates/world/MinimapIcon.json";
        minimap->rootPool = pool;
        minimap->mapAnchor = anchor;
        minimap->mapRoot = root;
        minimap->referenceTransform = reference;
        minimap->minimapCamera = minimapCamera;
        minimap->targetMinimapImage = image;
        hud = go->AddComponent<MapMarkingHUD>();
        hud->rootCanvas = canvas;
        hud->rootHUDIcon = hudRoot;
        hud->templateHUDElement = tmplImage;
        hud->referenceCamera = mainCamera;
        marks3D = go->AddComponent<MapMarking3D>();
        marks3D->rootMark = root3D;
        // The init component carries the shared configuration and the links to the registry and to
        // all three views.
        auto* init = go->AddComponent<MapMarkingInit>();
        init->configuration = conf;
        init->mapMarkingSystem = registry;
        init->minimapv2 = minimap;
        init->markHud = hud;
        init->mark3D = marks3D;
    }

    int64_t Mark(glm::vec3 at, int type) {
        int64_t id = -1;
        registry->AddMark(at, type, id);
        return id;
    }
    // Counts direct children by their own active flag, so a hidden parent does not change the
    // result. Pooled objects that are not in use stay as children and are told apart by that flag.
    int ActiveIn(engine::Transform* parent) const {
        int n = 0;
        for (size_t i = 0; i < parent->ChildCount(); ++i) n += parent->GetChild(i)->GetGameObject().ActiveSelf();
        return n;
    }
    std::vector<glm::vec2> IconPositions() const {
        std::vector<glm::vec2> out;
        for (size_t i = 0; i < pool->ChildCount(); ++i)
            if (pool->GetChild(i)->GetGameObject().ActiveSelf()) {
                const glm::vec3 p = pool->GetChild(i)->GetLocalPosition();
                out.emplace_back(p.x, p.y);
            }
        return out;
    }
};

TEST_F(MapViews, CameraMinimapRendersOncePerFrameIntoItsTextureAndFollowsTheReference) {
    Build();
    // No frame has been stepped yet, so the texture and the camera settings below come from the
    // set-up itself.
    ASSERT_TRUE(minimap->renderTexture);
    EXPECT_EQ(minimap->renderTexture->Width(), 256);
    EXPECT_EQ(minimap->renderTexture->Height(), 256);
    EXPECT_EQ(minimap->renderTexture->antiAliasing, 2);
    EXPECT_FALSE(minimapCamera->IsEnabled()) << "drawn by hand only";
    EXPECT_EQ(minimapCamera->targetTexture, minimap->renderTexture);
    EXPECT_EQ(image->texture, minimap->renderTexture);

    Mark({0, 0, 20}, 1);
    Mark({30, 0, 0}, 2);
    // The reference is moved and turned after the marks were added, so the icons have to follow
    // its current pose. The taxi stand lies 30 east and 10 south of it, and facing east that is 30
    // ahead and 10 to the right.
    reference->SetPosition({0, 0, 10});
    reference->SetForward({1, 0, 0});
    StepFrames(3);
    // One render per stepped frame, with three marks' worth of views or none making no difference
    // to the count.
    EXPECT_EQ(minimap->RenderCount(), 3);
    const auto icons = IconPositions();
    ASSERT_EQ(icons.size(), 2u);
    // Looking east from (0, 0, 10): the door 10 north is on the left, the taxi stand ahead-right.
    ExpectNear(icons[0], {-10, 0}, "door");
    ExpectNear(icons[1], {10, 30}, "taxi");
    // The anchor takes the negated ground position of the reference, (0, -10), so the spot under
    // the reference comes to the centre. The root then turns by the yaw of 90, which brings the
    // map's east side to the top.
    EXPECT_NEAR(anchor->GetLocalPosition().x, 0, 1e-4f);
    EXPECT_NEAR(anchor->GetLocalPosition().y, -10, 1e-4f);
    EXPECT_NEAR(root->GetLocalEulerAngles().z, 90, 1e-2f);
}

TEST_F(MapViews, PoolsHoldTheMostMarksShownAndHideWhatIsNotNeeded) {
    Build();
    std::vector<int64_t> ids;
    // Types alternate 1, 2, 1, 2, 1, which makes three doors and two taxi stands.
    for (int i = 0; i < 5; ++i) ids.push_back(Mark({i * 2.0f, 0, 5}, 1 + i % 2));
    StepFrames(1);
    EXPECT_EQ(pool->ChildCount(), 5u);
    EXPECT_EQ(root3D->ChildCount(), 3u) << "doors only";
    // Removing the first three leaves one taxi stand and one door. The pool keeps its five icons
    // and hides three of them, while the single door leaves one active 3D marker.
    for (int i = 0; i < 3; ++i) registry->RemoveMark(ids[static_cast<size_t>(i)]);
    StepFrames(1);
    EXPECT_EQ(pool->ChildCount(), 5u);
    EXPECT_EQ(ActiveIn(pool), 2);
    EXPECT_EQ(ActiveIn(root3D), 1);

    // The state is noted before the last marks go, because what matters is that it does not
    // change, not what it is.
    const bool hudRootWas = hudRoot->GetGameObject().ActiveSelf();
    registry->RemoveMark(ids[3]);
    registry->RemoveMark(ids[4]);
    StepFrames(1);
    EXPECT_EQ(ActiveIn(pool), 0);
    EXPECT_EQ(ActiveIn(root3D), 0);
    EXPECT_EQ(ActiveIn(&hudRoot->GetTransform()), 0);
    EXPECT_EQ(hudRoot->GetGameObject().ActiveSelf(), hudRootWas) << "with no marks the HUD root is left alone";
}

TEST_F(MapViews, HudAndDoorMarkersSitOverTheirPoints) {
    Build();
    // The camera stands at the origin, so the z values of the marks below are their distances
    // ahead or behind.
    mainCamera->GetTransform().SetPosition({0, 0, 0});
    Mark({0, 0, 60}, 2);   // taxi stand ahead: centre of the view, 40 wide at 60 units
    Mark({0, 0, -5}, 2);   // right behind: centre, 60 wide
    Mark({10, 0, 5}, 1);   // door: a marker 2 above it
    StepFrames(1);
    ASSERT_EQ(ActiveIn(&hudRoot->GetTransform()), 2);
    std::vector<engine::RectTransform*> icons;
    for (size_t i = 0; i < hudRoot->GetTransform().ChildCount(); ++i)
        icons.push_back(hudRoot->GetTransform().GetChild(i)->GetGameObject().GetComponent<engine::RectTransform>());
    // The mark straight ahead projects to the middle of the 1000 by 500 canvas. At 60 units it is
    // halfway through the 10 to 110 span, hence 40 wide.
    ExpectNear(icons[0]->GetAnchoredPosition(), {500, 250}, "ahead");
    EXPECT_NEAR(icons[0]->sizeDelta.x, 40, 1e-3f);
    ExpectNear(icons[1]->GetAnchoredPosition(), {500, 250}, "behind");
    // Five units is nearer than the near distance of 10, so the full size applies, even behind the
    // camera.
    EXPECT_NEAR(icons[1]->sizeDelta.x, 60, 1e-3f);
    ASSERT_EQ(root3D->ChildCount(), 1u);
    const glm::vec3 marker = root3D->GetChild(0)->GetLocalPosition();
    // The y of 2 is the height3D of the door row added to the point's own height of 0.
    EXPECT_NEAR(glm::distance(marker, glm::vec3(10, 2, 5)), 0, 1e-4f);
    EXPECT_TRUE(hudRoot->GetGameObject().ActiveSelf());
}

TEST_F(MapViews, LaterRowsReplaceEarlierOnesAndBadIconsDrawBlank) {
    auto again = Row(1);
    again.minimapShowOnBorder = true;
    again.minimapIcon = "ui/icons/NoSuchIcon.json";
    // Added after the two rows from SetUp, so type 1 now occurs twice and the later row decides.
    conf->points.push_back(again);
    Build();
    EXPECT_TRUE(minimap->mapping.at(1).showOnBorder);
    EXPECT_EQ(minimap->mapping.at(1).icon, nullptr);
    // Counting the matching lines shows that the missing icon is reported once in the whole
    // set-up.
    int missing = 0;
    for (const auto& e : Errors()) missing += e.find("NoSuchIcon") != std::string::npos;
    EXPECT_EQ(missing, 1);
    // At 500 units the door is far outside the radius of 60, and it is the later row's border flag
    // that puts it on the rim. The missing icon does not stop the mark from being placed.
    Mark({0, 0, 500}, 1);
    StepFrames(1);
    ASSERT_EQ(IconPositions().size(), 1u);
    ExpectNear(IconPositions()[0], {0, 60}, "a far door on the rim, drawn blank");
}

TEST_F(MapViews, BadSetUpLogsAndLeavesTheViewsIdle) {
    // No camera for the minimap, a 3D row without a template, no query room.
    auto bad3D = Row(3);
    bad3D.enable3D = true;
    conf->points.push_back(bad3D);
    // With no room for query results the views have nothing to show, even for marks the registry
    // accepted.
    conf->maxMinimapPoint = 0;
    Build(false);
    EXPECT_TRUE(Logged("needs minimapCamera"));
    EXPECT_TRUE(Logged("type 3 has no object3DTemplate"));
    EXPECT_TRUE(Logged("maxMinimapPoint is 0"));
    Mark({0, 0, 5}, 1);
    // Taken after the set-up errors, so that the three frames that follow must add none.
    const size_t errors = Errors().size();
    StepFrames(3);
    EXPECT_EQ(Errors().size(), errors) << "idle views stay quiet";
    EXPECT_EQ(pool->ChildCount(), 0u);
    EXPECT_EQ(root3D->ChildCount(), 0u) << "no query room: nothing shown";
    // The faulty row is left out of the mapping by itself and does not take the good row with it.
    EXPECT_FALSE(marks3D->mapping.count(3));
    EXPECT_TRUE(marks3D->mapping.count(1)) << "the good 3D row still works";
}

}  // namespace
}  // namespace gridtown::testing

namespace gridtown::testing {
namespace {

TEST_F(MapViews, TemplatesThatDoNotLoadAreReportedOnceNotEveryFrame) {
    conf->points[0].object3DTemplate.address = "templates/world/NoSuchMarker.json";
    Build();
    // Changed after Build and still reported, so the icon template is not loaded during set-up.
    minimap->templateSprite.address = "templates/world/NoSuchIcon.json";
    // Four marks of type 1 need both an icon and a 3D marker, so both missing templates are asked
    // for.
    for (int i = 0; i < 4; ++i) Mark({i * 3.0f, 0, 5}, 1);
    StepFrames(1);
    // The count after the first frame is the baseline: the marks remain for five more frames, and
    // a view that retried the load would raise it.
    const size_t after = Errors().size();
    EXPECT_TRUE(Logged("NoSuchMarker"));
    EXPECT_TRUE(Logged("NoSuchIcon"));
    StepFrames(5);
    EXPECT_EQ(Errors().size(), after) << "no flood of load errors";
    EXPECT_EQ(pool->ChildCount(), 0u);
    EXPECT_EQ(root3D->ChildCount(), 0u);
}

}  // namespace
}  // namespace gridtown::testing
