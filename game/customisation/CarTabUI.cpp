/*
 * Fills a tab's caption from its data, puts the tab on a sorted canvas of its own and shows or
 * hides its selection mark.
 */
#include "game/customisation/CarTabUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

GT_DEFINE_TYPE(CarTabUI, "CarTabUI") {
    t.Field("selectImage", &CarTabUI::selectImage).Field("tabText", &CarTabUI::tabText);
}

void CarTabUI::SetIsSelected(bool selected) {
    _isSelected = selected;
    if (engine::Image* mark = selectImage.Get()) mark->GetGameObject().SetActive(selected);
}

void CarTabUI::Init(const TabUIData& data, int index) {
    Initialize(data);
    engine::Canvas* canvas = GetGameObject().GetComponent<engine::Canvas>();
    // The sorting order is set per canvas, so a tab built without one gets it here.
    if (!canvas) canvas = GetGameObject().AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = SortingOrderFor(index);
    if (engine::Text* caption = tabText.Get()) caption->SetText(data.tabName());
}
