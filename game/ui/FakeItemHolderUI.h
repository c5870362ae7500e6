#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/HorizontalLayoutGroup.h"

// Spreads the home screen's bottom row over the screen width: the canvas width left beside the
// row's 1,158 units of content goes into three equal gaps.
class FakeItemHolderUI : public engine::Component {
    GT_TYPE(FakeItemHolderUI, engine::Component)
public:
    engine::Ref<engine::HorizontalLayoutGroup> layoutGroup;

    // The gap for a row under `from`'s root canvas; the car-part screen's cell row uses it too.
    static float SpreadSpacing(const engine::Transform& from);

protected:
    void Start() override;
};
