#pragma once
#include <glm/vec2.hpp>

#include "engine/ui/LayoutGroup.h"

namespace Core::UI::NewVersion {

// A grid that fits its cells to its rect: by a square count (Uniform, Width, Height) or a fixed
// number of rows or columns; fitX/fitY stretch the cells to fill the width/height.
class AdvancedLayoutGroup : public engine::LayoutGroup {
    GT_TYPE(AdvancedLayoutGroup, engine::LayoutGroup)
public:
    enum class FitType { Uniform = 0, Width = 1, Height = 2, FixedRows = 3, FixedColumns = 4 };

    FitType fitType = FitType::Uniform;
    int rows = 0;
    int columns = 0;
    glm::vec2 cellSize{0, 0};
    glm::vec2 spacing{0, 0};
    bool fitX = false;
    bool fitY = false;

    void UpdateGrid(int colum) { columns = colum; }
    int CalculateChildActive() const;

    // Counts, sizes and places the children.
    void CalculateLayoutInput() override;
    // The toolkit lays groups out through here every frame: the work is the calculation's.
    void SetLayout() override { CalculateLayoutInput(); }
};

}  // namespace Core::UI::NewVersion
