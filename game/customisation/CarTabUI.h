#pragma once
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/customisation/TabUI.h"

// A tab with a caption and a selection mark; earlier tabs draw over later ones.
class CarTabUI : public TabUI {
    GT_TYPE(CarTabUI, TabUI)
public:
    engine::Ref<engine::Image> selectImage;
    engine::Ref<engine::Text> tabText;

    void SetIsSelected(bool selected) override;
    // Sorting order 10 − index on the tab's own canvas.
    void Init(const TabUIData& data, int index);
    static int SortingOrderFor(int index) { return 10 - index; }
};
