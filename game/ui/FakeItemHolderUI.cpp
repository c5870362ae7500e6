#include "game/ui/FakeItemHolderUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

GT_DEFINE_TYPE(FakeItemHolderUI, "FakeItemHolderUI") {
    t.Field("layoutGroup", &FakeItemHolderUI::layoutGroup);
}

void FakeItemHolderUI::Start() {
    engine::HorizontalLayoutGroup* group = layoutGroup.Get();
    if (!group) return;
    float s = 1;
    for (engine::Transform* t = &GetTransform(); t; t = t->GetParent())
        if (engine::Canvas* c = t->GetGameObject().GetComponent<engine::Canvas>()) {
            s = c->RootCanvas()->scaleFactor;
            break;
        }
    if (s <= 0) s = 1;
    group->spacing = (static_cast<float>(engine::Screen::Width()) - 350 * s - 808 * s) / 3 / s;
}
