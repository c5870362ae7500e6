/*
 * Builds small trees of rects under an 800 by 600 canvas, forces a layout pass and compares the
 * screen rects with sums done by hand. Screen y grows upwards, and a Rect is given by its lower
 * left corner and size, so the canvas centre is (400, 300). The tests go from plain anchors
 * through scaling and the layout groups to a group defined here. The last one looks at which
 * graphics the canvas pass collects and in what order. Edits to anchors or groups are followed by
 * a forced update before the rects are read.
 */
#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::testing {
namespace {
// Graphics the engine does not know: one registers its own type, one only inherits Image's.
class TintedImage : public Image {
    // Declares the type's registration; GT_DEFINE_TYPE below supplies the other half.
    GT_TYPE(TintedImage, Image)
};
// Has no GT_TYPE, so its registered type is the one it inherits from Image.
class PlainImage : public Image {};
}  // namespace
}  // namespace engine::testing

// Stands between the closed and reopened namespaces and names the class in full, so the macro
// expands at global scope.
GT_DEFINE_TYPE(engine::testing::TintedImage, "TestTintedImage") {}

namespace engine::testing {
namespace {

using LayoutTest = UiFixture;

// The last argument names the rect in a failure message, as one test checks several.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheScreenRect) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect screen;
    };
    // The pivot lands on the anchor point plus pos, and the rect is laid out around it. For
    // "centre" that is (400 + 10, 300 + 20) = (410, 320), less half of 100 by 50, giving (360,
    // 295). Where the anchors are apart, size is added to the span between them: "stretch inset"
    // is 800 - 20 = 780 wide.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {360, 295, 100, 50}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 780, 580}},
        {"top left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 40}, {5, 555, 100, 40}},
        {"bottom right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {740, 10, 50, 50}},
        {"row across", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 30}, {0, 285, 800, 30}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {40, 40}, {390, 260, 40, 40}},
    };
    // The rects of earlier cases stay on the canvas; without a layout group there they do not move
    // one another.
    for (const Case& c : cases) {
        RectTransform& rt = Child(canvasObject, c.name, c.pos, c.size);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        Canvas::ForceUpdateCanvases();
        ExpectRect(rt.WorldRect(), c.screen.x, c.screen.y, c.screen.width, c.screen.height, c.name);
        EXPECT_NEAR(rt.Width(), c.screen.width, 1e-3f) << c.name;
        EXPECT_NEAR(rt.Height(), c.screen.height, 1e-3f) << c.name;
    }
}

TEST_F(LayoutTest, OffsetsAndNestedRects) {
    RectTransform& panel = Child(canvasObject, "panel", {0, 0}, {0, 0});
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    // The minimum offset moves the lower left corner and the maximum the upper right, so negative
    // values pull the latter inwards: the width is 800 - 10 - 30 = 760.
    panel.SetOffsetMin({10, 20});
    panel.SetOffsetMax({-30, -40});
    EXPECT_EQ(panel.GetOffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(panel.GetOffsetMax(), glm::vec2(-30, -40));
    RectTransform& inner = Child(&panel.GetGameObject(), "inner", {0, 0}, {-10, -10});
    inner.anchorMin = {0.5f, 0};
    inner.anchorMax = {1, 1};
    Canvas::ForceUpdateCanvases();
    ExpectRect(panel.WorldRect(), 10, 20, 760, 540, "panel");
    // The anchors span the right half of the panel, x 390 to 770. The size of -10 takes 5 off each
    // side, which leaves 395 and a width of 370.
    ExpectRect(inner.WorldRect(), 395, 25, 370, 530, "inner");
    // 3D anchored position keeps z on the Transform.
    inner.SetAnchoredPosition3D({1, 2, 3});
    EXPECT_EQ(inner.GetAnchoredPosition3D(), glm::vec3(1, 2, 3));
    // The anchors already span 380, so a width of 100 needs a size delta of -280, not 100.
    inner.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(inner.Width(), 100, 1e-3f);
}

TEST_F(LayoutTest, ScalerMatchesWidthOrHeightFromTheReference) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    Screen::SetSize(1600, 600);
    RectTransform& box = Child(canvasObject, "box", {0, 0}, {100, 100});
    // The width ratio is 1600 / 800 = 2 and the height ratio 600 / 600 = 1. Halfway between them
    // the scale is the geometric mean, the square root of 2 * 1, about 1.414, and not the average
    // of 1.5.
    const struct { float match, scale; } cases[] = {{0, 2}, {1, 1}, {0.5f, std::sqrt(2.0f)}};
    for (const auto& c : cases) {
        scaler->matchWidthOrHeight = c.match;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4f) << c.match;
        EXPECT_NEAR(box.WorldRect().width, 100 * c.scale, 1e-3f) << c.match;
        // The canvas is measured in its own units, so its width shrinks as the scale grows: 1600 /
        // 2 = 800.
        EXPECT_NEAR(canvas->GetRectTransform().Width(), 1600 / c.scale, 1e-2f) << c.match;
    }
    // The screen size is shared state, so the usual one is put back for the tests that follow.
    Screen::SetSize(800, 600);
}

TEST_F(LayoutTest, HorizontalGroupSpacesPaddsAndExpands) {
    RectTransform& row = Child(canvasObject, "row", {0, 0}, {300, 50});
    auto* group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 10;
    // With forced expansion the children would share the spare width; here it must go to the one
    // that asks for it.
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = true;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) {
        RectTransform& k = Child(&row.GetGameObject(), "k" + std::to_string(i), {0, 0}, {0, 0});
        auto* le = k.GetGameObject().AddComponent<LayoutElement>();
        le->preferredWidth = 50;
        // The last child is the one with a positive flexible width, so it gets 50 + 110 = 160
        // while the others keep 50.
        le->flexibleWidth = i == 2 ? 1 : -1;
        kids.push_back(&k);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
    // Row spans 250..550 on screen; the last child takes the 300-20-20-150 = 110 left over.
    ExpectRect(kids[0]->WorldRect(), 260, 280, 50, 40, "first");
    ExpectRect(kids[1]->WorldRect(), 320, 280, 50, 40, "second");
    ExpectRect(kids[2]->WorldRect(), 380, 280, 160, 40, "flexible");
    // Padding, three widths of 50 and two gaps make 190; the extra width given to the last child
    // does not count as preferred.
    EXPECT_NEAR(group->PreferredWidth(), 20 + 150 + 20, 1e-3f);

    // Without control of sizes and no flexible space, the alignment places the content.
    group->childControlWidth = false;
    group->childControlHeight = false;
    group->childAlignment = TextAnchor::MiddleRight;
    // Three widths of 40 and two gaps of 10 make 140. Right-aligned against the padding at x =
    // 540, the content starts at 400 and its last child at 500.
    for (auto* k : kids) k->sizeDelta = {40, 20};
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    ExpectRect(kids[2]->WorldRect(), 500, 290, 40, 20, "right aligned");
    ExpectRect(kids[0]->WorldRect(), 400, 290, 40, 20, "first right aligned");
}

TEST_F(LayoutTest, VerticalGroupAndFitterSizeTheContent) {
    RectTransform& col = Child(canvasObject, "col", {0, 0}, {200, 10});
    // With the pivot on the top edge, that edge stays at y = 300 and the fitter's growth goes
    // downwards.
    col.pivot = {0.5f, 1};
    auto* group = col.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 5;
    group->childForceExpandHeight = false;
    auto* fitter = col.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) {
        RectTransform& k = Child(&col.GetGameObject(), "r" + std::to_string(i), {0, 0}, {0, 0});
        k.GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 30;
    }
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(col.Height(), 4 * 30 + 3 * 5, 1e-3f);
    RectTransform* last = col.GetTransform().GetChild(3)->GetGameObject().GetComponent<RectTransform>();
    // The column is 135 high, so the bottom of the last row is at 300 - 135 = 165. The row also
    // takes the full width of 200.
    ExpectRect(last->WorldRect(), 300, 300 - 135, 200, 30, "last row");
}

TEST_F(LayoutTest, GridFillsCellsFromTheCorner) {
    RectTransform& grid = Child(canvasObject, "grid", {0, 0}, {320, 200});
    auto* g = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    // The children's own size of 1 by 1 must give way to cellSize.
    for (int i = 0; i < 5; ++i) Child(&grid.GetGameObject(), "c" + std::to_string(i), {0, 0}, {1, 1});
    g->startCorner = GridLayoutGroup::Corner::UpperLeft;
    Canvas::ForceUpdateCanvases();
    auto cell = [&](int i) {
        return grid.GetTransform().GetChild(i)->GetGameObject().GetComponent<RectTransform>()->WorldRect();
    };
    // Grid spans x 240..560, y 200..400.
    ExpectRect(cell(0), 240, 350, 100, 50, "0");
    ExpectRect(cell(2), 460, 350, 100, 50, "2");
    // With three columns, index 4 is the second cell of the second row: x = 240 + 110 and y = 400
    // - 50 - 10 - 50 = 290.
    ExpectRect(cell(4), 350, 290, 100, 50, "4");
    g->startCorner = GridLayoutGroup::Corner::LowerRight;
    g->startAxis = GridLayoutGroup::StartAxis::Horizontal;
    Canvas::ForceUpdateCanvases();
    // The corner changes the order of filling, not the place of the block, which stays at the top
    // of the grid. Its lower row is therefore at y = 290 rather than at the grid's bottom of 200.
    ExpectRect(cell(0), 460, 290, 100, 50, "0 from lower right");
    EXPECT_NEAR(g->PreferredWidth(), 320, 1e-3f);
    EXPECT_NEAR(g->PreferredHeight(), 110, 1e-3f);
}

// A custom group: children stacked diagonally, to show the base class carries one.
class DiagonalGroup : public LayoutGroup {
public:
    // Reports 20 units per child as the preferred size, once for each axis. The count leaves out
    // children that ignore layout, so two placed children give 40.
    void CalculateLayoutInput() override {
        const float n = static_cast<float>(RectChildren().size());
        SetLayoutInputForAxis(0, n * 20, 0, 0);
        SetLayoutInputForAxis(0, n * 20, 0, 1);
    }
    // Each child moves 20 further along both axes. Positions on axis 1 are measured down from the
    // top edge, so the diagonal runs to the lower right.
    void SetLayout() override {
        int i = 0;
        for (RectTransform* c : RectChildren()) {
            SetChildAlongAxis(*c, 0, padding.left + 20.0f * i, 20);
            SetChildAlongAxis(*c, 1, padding.top + 20.0f * i, 20);
            ++i;
        }
    }
};

TEST_F(LayoutTest, CustomLayoutGroupPlacesChildren) {
    RectTransform& box = Child(canvasObject, "box", {0, 0}, {100, 100});
    auto* g = box.GetGameObject().AddComponent<DiagonalGroup>();
    for (int i = 0; i < 3; ++i) Child(&box.GetGameObject(), "d" + std::to_string(i), {0, 0}, {1, 1});
    // The middle child drops out of RectChildren, so the third takes step 1 instead of leaving a
    // gap.
    box.GetTransform().GetChild(1)->GetGameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    Canvas::ForceUpdateCanvases();
    auto r = [&](int i) {
        return box.GetTransform().GetChild(i)->GetGameObject().GetComponent<RectTransform>()->WorldRect();
    };
    ExpectRect(r(0), 350, 330, 20, 20, "first");
    // The box spans x 350 to 450 and y 250 to 350: one step gives x = 350 + 20 and y = 350 - 20 -
    // 20 = 310.
    ExpectRect(r(2), 370, 310, 20, 20, "third, the ignored one skipped");
    EXPECT_NEAR(g->PreferredWidth(), 40, 1e-3f);
}

// The canvas pass tells the UI components apart by their registered types: graphics derived
// outside the engine, with or without their own type, draw in component order, groups and
// disabled components count as before.
TEST_F(LayoutTest, GraphicsOfEveryKindAreCollectedInComponentOrder) {
    GameObject& go = Child(canvasObject, "mixed", {0, 0}, {10, 10}).GetGameObject();
    auto* tinted = go.AddComponent<TintedImage>();
    // The group sits between the graphics in component order, yet its alpha must also reach the
    // tinted image added before it.
    go.AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* plain = go.AddComponent<PlainImage>();
    auto* off = go.AddComponent<Image>();
    off->SetEnabled(false);
    auto* image = go.AddComponent<Image>();
    Canvas::ForceUpdateCanvases();
    std::vector<const Graphic*> drawn;
    for (const CanvasEntry& e : detail::CanvasEntries()) {
        // The entries cover every canvas graphic, so those of other objects are skipped.
        if (&e.graphic->GetGameObject() != &go) continue;
        drawn.push_back(e.graphic.Get());
        EXPECT_FLOAT_EQ(e.alpha, 0.5f);
        EXPECT_EQ(e.canvas.Get(), canvas);
    }
    // The disabled image is absent, and the other three keep the order in which they were added.
    EXPECT_EQ(drawn, (std::vector<const Graphic*>{tinted, plain, image}));
}

}  // namespace
}  // namespace engine::testing
