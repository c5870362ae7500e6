/*
 * Builds the settings rows by copying a sample row under SettingPanel, one for each entry in
 * datas, and passes their arrow presses on as OnUpdateDataEvt with the row's index. It stores and
 * applies no settings itself: save and exit only raise their events and then hide the table. Row
 * objects exist only after CreateUI, so selections can be set only from then on.
 */
#include "game/ui/TableSetting.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

GT_DEFINE_TYPE(TableSetting, "TableSetting") {
    t.Field("settingComponentSample", &TableSetting::settingComponentSample)
        .Field("BtnExit", &TableSetting::BtnExit)
        .Field("BtnSave", &TableSetting::BtnSave)
        .Field("SettingPanel", &TableSetting::SettingPanel);
}

void TableSetting::Start() {
    BtnExit.ClickButton([this] { ExitEvt(); });
    BtnSave.ClickButton([this] { SaveEvt(); });
}

void TableSetting::ExitEvt() {
    // Raised before the table is hidden, so listeners still find it active.
    OnCloseEvt.Raise();
    GetGameObject().SetActive(false);
}

void TableSetting::SaveEvt() {
    OnSaveEvt.Raise();
    GetGameObject().SetActive(false);
}

void TableSetting::CreateUI() {
    ListSettingComponentDatas.clear();
    SettingComponent* sample = settingComponentSample.Get();
    if (!sample) {
        GT_CLOG_ERROR("no sample row; the settings table has no rows");
        return;
    }
    // The row callbacks hold this reference and test it before use, so a press that comes after
    // the table is gone does nothing.
    engine::Ref<TableSetting> self(this);
    for (size_t i = 0; i < datas.size(); ++i) {
        engine::GameObject* copy = engine::Instantiate(sample->GetGameObject(), SettingPanel.Get());
        auto* row = copy ? copy->GetComponent<SettingComponent>() : nullptr;
        if (!row) continue;
        // Makes the row show even when the sample itself is kept hidden.
        copy->SetActive(true);
        row->Initialize(datas[i], static_cast<int>(i), [self](int r, int selection) {
            if (self) self->OnUpdateDataEvt.Raise(r, selection);
        });
        ListSettingComponentDatas.emplace_back(row);
    }
}

void TableSetting::SetOptionSetting(const std::vector<int>& index) {
    // Stops at the shorter of the two lists, so a short index leaves the remaining rows as they
    // are.
    for (size_t k = 0; k < index.size() && k < ListSettingComponentDatas.size(); ++k) {
        if (SettingComponent* row = ListSettingComponentDatas[k].Get()) {
            row->CountSelect = index[k];
            row->ShowUI();
        }
    }
}

void TableSetting::Initialize(std::vector<SettingComponentData> rows) {
    datas = std::move(rows);
    CreateUI();
}

void TableSetting::SetOnlyElement(int row, int selection) {
    // Checked before the cast, which would turn -1 into a huge index.
    if (row < 0) return;
    if (SettingComponent* r = Row(static_cast<size_t>(row))) r->SetSelect(selection);
}

// Gives null for an index past the last row, so callers test the result and need no range check of
// their own.
SettingComponent* TableSetting::Row(size_t row) const {
    return row < ListSettingComponentDatas.size() ? ListSettingComponentDatas[row].Get() : nullptr;
}
