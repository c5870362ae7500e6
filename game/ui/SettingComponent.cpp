/*
 * Runs one settings row, where CountSelect is the index into data.elements. The arrow handlers
 * step the index without checking it and leave the clamping to ShowUI, which also sets both arrows
 * and the text. They raise OnUpdateUIEvt only after that, so listeners get an index already
 * clamped.
 */
#include "game/ui/SettingComponent.h"

GT_DEFINE_TYPE(SettingComponent, "SettingComponent") {
    t.Field("title", &SettingComponent::title)
        .Field("BtnPrevious", &SettingComponent::BtnPrevious)
        .Field("BtnNext", &SettingComponent::BtnNext)
        .Field("textSelect", &SettingComponent::textSelect);
}

void SettingComponent::Start() {
    BtnNext.ClickButton([this] { NextEvt(); });
    BtnPrevious.ClickButton([this] { PreviousEvt(); });
}

void SettingComponent::Initialize(const SettingComponentData& rowData, int indexdata,
                                  std::function<void(int, int)> callback) {
    data = rowData;
    index = indexdata;
    CountSelect = 0;
    if (engine::Text* t = title.Get()) t->SetText(data.title);
    ShowUI();
    // Handlers the row already had hear its first value; the new one only later changes.
    OnUpdateUIEvt.Raise(index, 0);
    if (callback) OnUpdateUIEvt.Add(this, std::move(callback));
}

void SettingComponent::NextEvt() {
    ++CountSelect;
    ShowUI();
    OnUpdateUIEvt.Raise(index, CountSelect);
}

void SettingComponent::PreviousEvt() {
    --CountSelect;
    ShowUI();
    OnUpdateUIEvt.Raise(index, CountSelect);
}

void SettingComponent::ShowUI() {
    // A step back from 0 arrives here as -1 and is put back to 0.
    if (CountSelect <= 0) {
        CountSelect = 0;
        BtnPrevious.SetActiveBtn(false);
    } else {
        BtnPrevious.SetActiveBtn(true);
    }
    // The size is cast before the subtraction, so an empty row gives -1 and not a huge unsigned
    // number. With three elements last is 2, and a selection of 5 becomes 2 with the next arrow
    // off.
    const int last = static_cast<int>(data.elements.size()) - 1;
    if (CountSelect < last) {
        BtnNext.SetActiveBtn(true);
    } else {
        // An empty row stays at 0 with nothing to show.
        CountSelect = last < 0 ? 0 : last;
        BtnNext.SetActiveBtn(false);
    }
    if (engine::Text* t = textSelect.Get())
        t->SetText(last < 0 ? std::string() : data.elements[static_cast<size_t>(CountSelect)]);
}

// Raises no event, so a caller that keeps its own copy of the selection must update it too.
void SettingComponent::SetSelect(int select) {
    CountSelect = select;
    ShowUI();
}

void SettingComponent::CreateUI() {
    if (engine::Text* t = title.Get()) t->SetText(data.title);
    ShowUI();
    OnUpdateUIEvt.Raise(index, CountSelect);
}
