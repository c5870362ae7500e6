// The grid that fits its cells, the home row's spreading and the camera-facing sign.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/AdvancedLayoutGroup.h"
#include "game/ui/FakeItemHolderUI.h"
#include "game/ui/SpriteFollowCam.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using Core::UI::NewVersion::AdvancedLayoutGroup;
using Fit = AdvancedLayoutGroup::FitType;
using gridtown::testing::LogCapture;

// Each grid a test builds appends its children to one shared list, so an index into cells counts
// in creation order across all the grids made so far, inactive children included.
class GridTest : public gridtown::testing::WorldFixture {
protected:
    // Builds the grid but lays nothing out: the test sets the remaining fields and then calls
    // CalculateLayoutInput itself. The children are parented first, so that call finds them in
    // creation order.
    AdvancedLayoutGroup* Grid(Fit fit, int children, glm::vec2 size = {300, 300}) {
        engine::GameObject* go = CreateObject("Grid");
        engine::RectTransform::Of(*go).sizeDelta = size;
        auto* grid = go->AddComponent<AdvancedLayoutGroup>();
        grid->fitType = fit;
        for (int i = 0; i < children; ++i) {
            engine::GameObject* c = CreateObject("Cell");
            c->GetTransform().SetParent(&go->GetTransform(), false);
            cells.push_back(&engine::RectTransform::Of(*c));
        }
        return grid;
    }
    // A cell as placed from the grid's top-left corner: left inset, top inset, width, height.
    glm::vec4 Cell(int i) const {
        // The anchored position marks the pivot, with y growing upward, so the share of the size
        // before the pivot is taken off. With a centred pivot, a width of 86 and x at 53, the left
        // inset is 53 - 43 = 10.
        const engine::RectTransform& c = *cells[i];
        return {c.anchoredPosition.x - c.sizeDelta.x * c.pivot.x,
                -c.anchoredPosition.y - c.sizeDelta.y * (1 - c.pivot.y), c.sizeDelta.x, c.sizeDelta.y};
    }
    std::vector<engine::RectTransform*> cells;
};

TEST_F(GridTest, CountsRowsAndColumnsByItsFit) {
    struct Case {
        Fit fit;
        int children, rows, columns, fixed;
    };
    // For five children the square root rounds up to 3, which sets both counts for Uniform, the
    // columns for Width and the rows for Height. The other count is five divided by the first,
    // rounded up: 5 / 3 gives 2. A fixed count of 2 leaves 5 / 2, so 3.
    for (const Case c : {Case{Fit::Uniform, 5, 3, 3, 0}, Case{Fit::Width, 5, 2, 3, 0}, Case{Fit::Height, 5, 3, 2, 0},
                         Case{Fit::FixedColumns, 5, 3, 2, 2}, Case{Fit::FixedRows, 5, 2, 3, 2}}) {
        AdvancedLayoutGroup* grid = Grid(c.fit, c.children);
        grid->columns = grid->rows = c.fixed;
        grid->CalculateLayoutInput();
        EXPECT_EQ(grid->rows, c.rows) << int(c.fit);
        EXPECT_EQ(grid->columns, c.columns) << int(c.fit);
    }
}

TEST_F(GridTest, PlacesActiveChildrenRowByRowWithMarginsAndSpacing) {
    AdvancedLayoutGroup* grid = Grid(Fit::Uniform, 6);
    // With index 2 switched off, cells[3] becomes the third active child and cells[4] the fourth.
    // The index in cells and the place in the grid differ from here on.
    cells[2]->GetGameObject().SetActive(false);
    grid->padding = {10, 20, 30, 0};
    grid->spacing = {6, 4};
    grid->fitX = grid->fitY = true;
    grid->CalculateLayoutInput();
    ASSERT_EQ(grid->columns, 3) << "five active children";
    // (300 - 6 * 2 - 10 - 20) / 3 wide, (300 - 4 * 2 - 30) / 3 high.
    EXPECT_FLOAT_EQ(grid->cellSize.x, 86);
    EXPECT_NEAR(grid->cellSize.y, 262.0f / 3, 1e-3f);
    // Three columns put the fourth active child at row 1, column 0. Its top inset is the padding,
    // one cell height and one gap: 30 + 87.33 + 4 = 121.33.
    const glm::vec4 first = Cell(0), second = Cell(1), fourth = Cell(4);
    EXPECT_NEAR(first.x, 10, 1e-3f);
    EXPECT_NEAR(first.y, 30, 1e-3f);
    EXPECT_NEAR(second.x, 10 + 86 + 6, 1e-3f);
    EXPECT_NEAR(fourth.x, 10, 1e-3f) << "the fourth active child starts the second row";
    EXPECT_NEAR(fourth.y, 30 + 262.0f / 3 + 4, 1e-3f);
    EXPECT_NEAR(fourth.z, 86, 1e-3f);
}

TEST_F(GridTest, AnEmptyGridPlacesNothingAndACountBelowOneUsesOne) {
    AdvancedLayoutGroup* empty = Grid(Fit::Uniform, 0);
    empty->fitX = empty->fitY = true;
    empty->CalculateLayoutInput();
    EXPECT_EQ(empty->rows, 0);
    EXPECT_TRUE(std::isfinite(empty->cellSize.x)) << "no cell to divide by";

    for (Fit fit : {Fit::FixedColumns, Fit::FixedRows}) {
        // Declared inside the loop, so each fit counts only its own error lines.
        LogCapture log(engine::LogLevel::Error);
        AdvancedLayoutGroup* grid = Grid(fit, 3);
        grid->rows = grid->columns = 0;
        grid->fitX = grid->fitY = true;
        grid->CalculateLayoutInput();
        // The first pass replaces the 0 with 1 and logs it. The second pass finds a valid 1 and
        // must stay silent, which is why a single line is expected after two calls.
        grid->CalculateLayoutInput();
        EXPECT_EQ(log.lines.size(), 1u) << "one line, then 1 stands";
        EXPECT_EQ(fit == Fit::FixedColumns ? grid->columns : grid->rows, 1);
        EXPECT_TRUE(std::isfinite(grid->cellSize.x) && std::isfinite(grid->cellSize.y));
    }
}

TEST_F(GridTest, TheHomeRowSpreadsTheSpareWidthIntoThreeGaps) {
    engine::Screen::SetSize(1920, 1080);
    engine::GameObject* canvas = CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* row = CreateObject("Row");
    row->GetTransform().SetParent(&canvas->GetTransform(), false);
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    row->AddComponent<FakeItemHolderUI>()->layoutGroup = layout;
    StepFrames(1);
    // The row's fixed width is 1158, so at canvas scale 1 the gap is (1920 - 1158) / 3 = 762 / 3 =
    // 254.
    EXPECT_FLOAT_EQ(layout->spacing, 254);
}

TEST_F(GridTest, ASignTurnsTowardTheMainCamera) {
    engine::GameObject* cam = CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->GetTransform().SetPosition({10, 2, 0});
    engine::GameObject* sign = CreateObject("Sign");
    sign->AddComponent<SpriteFollowCam>();
    StepFrames(1);
    const glm::vec3 forward = sign->GetTransform().Forward();
    // The sign stands at the origin, so the camera's position is also the direction to it. The
    // tolerance rejects a sign that only turns about the vertical axis: its dot product would be
    // 10 / sqrt(104), about 0.981.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(10, 2, 0))), 1, 1e-4f);
}

}  // namespace
