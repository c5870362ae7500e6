/*
 * Arranges children in a grid of equal cells, in two steps. CalculateLayoutInput reports the width
 * and height the grid wants; SetLayout works out how many cells fit, aligns the block they occupy
 * and places each child by its index. With the flexible constraint the reported height depends on
 * the rect's current width, so it changes whenever the width does.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

GT_DEFINE_TYPE(GridLayoutGroup, "GridLayoutGroup") {
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("startCorner", &GridLayoutGroup::startCorner);
    t.Field("startAxis", &GridLayoutGroup::startAxis);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

namespace {
// Rounds up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInput() {
    const int n = static_cast<int>(RectChildren().size());
    const int count = std::max(1, constraintCount);
    // Without a constraint the grid can shrink to one column but prefers a roughly square shape:
    // 10 children give ceil(3.16) = 4 columns.
    int minCols = 1, prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    if (constraint == Constraint::FixedColumnCount) {
        minCols = prefCols = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minCols = prefCols = CeilDiv(n, count);
    }
    const float padH = padding.Horizontal(), padV = padding.Vertical();
    // Each column brings one spacing and the last one is taken off again: 3 columns of 100 with
    // spacing 10 need 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(padH + (cellSize.x + spacing.x) * minCols - spacing.x,
                          padH + (cellSize.x + spacing.x) * prefCols - spacing.x, -1, 0);
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        const float width = GetRectTransform().GetRect().width;
        // The spacing is added to the width because the last column needs none: 320 holds (320 +
        // 10) / 110 = 3 columns of 100. The 0.001 keeps float rounding from losing a column that
        // fits exactly.
        const int cols = std::max(
            1, static_cast<int>(std::floor((width - padH + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = CeilDiv(n, cols);
    }
    const float h = padV + (cellSize.y + spacing.y) * rows - spacing.y;
    SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::SetLayout() {
    const auto children = RectChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Rect r = GetRectTransform().GetRect();
    const int count = std::max(1, constraintCount);
    int cellsX, cellsY;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        cellsX = CeilDiv(n, cellsY);
    } else {
        // Gives one cell when cell plus gap is not positive, which rules out a division by zero,
        // and also when the space is too small for a single cell.
        const auto fit = [](float space, float cell, float gap) {
            return cell + gap <= 0
                       ? 1
                       : std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
        };
        cellsX = fit(r.width - padding.Horizontal(), cellSize.x, spacing.x);
        cellsY = fit(r.height - padding.Vertical(), cellSize.y, spacing.y);
    }
    // Corner values work as two bits: the remainder says right, the quotient says lower. LowerLeft
    // (2) gives x 0, y 1.
    const int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        perMain = cellsX;
        // Counts only cells in use, so 2 children in a 5-column grid are aligned as a block 2
        // cells wide.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMain));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMain));
    }
    const glm::vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                             actualY * cellSize.y + (actualY - 1) * spacing.y);
    const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == StartAxis::Horizontal) {
            x = i % perMain;
            y = i / perMain;
        } else {
            x = i / perMain;
            y = i % perMain;
        }
        // Mirrors the index within the used cells: with 3 columns, column 0 becomes 2, so filling
        // starts at the right.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine
