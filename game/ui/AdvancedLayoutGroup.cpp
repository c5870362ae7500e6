/*
 * Works out a grid's row and column counts from the number of active children, then the cell size,
 * then each child's position. The order matters, as the later stages divide by the counts found
 * first. Counts and fitted sizes are written back into the public fields, so a computed value
 * replaces what was set there.
 */
#include "game/ui/AdvancedLayoutGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace Core::UI::NewVersion {

GT_DEFINE_TYPE(AdvancedLayoutGroup, "AdvancedLayoutGroup") {
    t.Field("fitType", &AdvancedLayoutGroup::fitType)
        .Field("rows", &AdvancedLayoutGroup::rows)
        .Field("columns", &AdvancedLayoutGroup::columns)
        .Field("cellSize", &AdvancedLayoutGroup::cellSize)
        .Field("spacing", &AdvancedLayoutGroup::spacing)
        .Field("fitX", &AdvancedLayoutGroup::fitX)
        .Field("fitY", &AdvancedLayoutGroup::fitY);
}

int AdvancedLayoutGroup::CalculateChildActive() const {
    int n = 0;
    for (const engine::Transform* c : GetTransform().Children())
        if (c->GetGameObject().ActiveInHierarchy()) ++n;
    return n;
}

void AdvancedLayoutGroup::CalculateLayoutInput() {
    const auto children = RectChildren();
    const int n = CalculateChildActive();
    // Fixed counts are raised to 1 first because they become divisors below.
    if (fitType == FitType::FixedColumns && columns < 1) {
        GT_CLOG_ERROR("FixedColumns needs at least 1 column, not " << columns << ": using 1");
        columns = 1;
    }
    if (fitType == FitType::FixedRows && rows < 1) {
        GT_CLOG_ERROR("FixedRows needs at least 1 row, not " << rows << ": using 1");
        rows = 1;
    }
    // The smallest square that holds n: 5 children give 3 by 3. Width then cuts the rows to 2,
    // Height the columns to 2.
    if (fitType == FitType::Uniform || fitType == FitType::Width || fitType == FitType::Height)
        rows = columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    if (n == 0) return;  // nothing to place, and no cell to divide by
    if (fitType == FitType::Width || fitType == FitType::FixedColumns)
        rows = static_cast<int>(std::ceil(n / static_cast<float>(columns)));
    if (fitType == FitType::Height || fitType == FitType::FixedRows)
        columns = static_cast<int>(std::ceil(n / static_cast<float>(rows)));

    const engine::Rect r = GetRectTransform().GetRect();
    const float cols = static_cast<float>(columns), rws = static_cast<float>(rows);
    // The gaps and side padding come off before the width is shared: 320 wide with 3 columns,
    // spacing 10 and no padding gives cells of 100.
    if (fitX)
        cellSize.x = r.width / cols - spacing.x / cols * (cols - 1) - padding.left / cols - padding.right / cols;
    if (fitY)
        cellSize.y = r.height / rws - spacing.y / rws * (rws - 1) - padding.top / rws - padding.bottom / rws;

    for (size_t i = 0; i < children.size(); ++i) {
        // Children fill row by row in every mode: with 3 columns, index 4 lands in row 1, column
        // 1.
        const int row = static_cast<int>(i) / columns;
        const int column = static_cast<int>(i) - row * columns;
        SetChildAlongAxis(*children[i], 0, spacing.x * column + cellSize.x * column + padding.left, cellSize.x);
        SetChildAlongAxis(*children[i], 1, spacing.y * row + cellSize.y * row + padding.top, cellSize.y);
    }
}

}  // namespace Core::UI::NewVersion
