/*
 * Sets the row's spacing at Start from the screen width and the root canvas's scale.
 */
#include "game/ui/FakeItemHolderUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

GT_DEFINE_TYPE(FakeItemHolderUI, "FakeItemHolderUI") {
    t.Field("layoutGroup", &FakeItemHolderUI::layoutGroup);
}

float FakeItemHolderUI::SpreadSpacing(const engine::Transform& from) {
    float s = 1;
    for (const engine::Transform* t = &from; t; t = t->GetParent())
        if (engine::Canvas* c = t->GetGameObject().GetComponent<engine::Canvas>()) {
            s = c->RootCanvas()->scaleFactor;
            break;
        }
    // Keeps the division below away from zero; with no canvas found, s is already 1.
    if (s <= 0) s = 1;
    // Worked in pixels, then divided back to canvas units: width 1920 at scale 1 gives (1920 -
    // 1158) / 3 = 254.
    return (static_cast<float>(engine::Screen::Width()) - 350 * s - 808 * s) / 3 / s;
}

void FakeItemHolderUI::Start() {
    if (engine::HorizontalLayoutGroup* group = layoutGroup.Get()) group->spacing = SpreadSpacing(GetTransform());
}
