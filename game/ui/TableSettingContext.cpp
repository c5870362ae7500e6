/*
 * Links the settings table to SettingManager through datacloud, the working copy of the selection.
 * Initialize checks the data, subscribes to the table and builds its rows; until it succeeds,
 * OpenSetting only logs the reason. Opening loads the manager's current values, and arrow presses
 * then change datacloud and the rows together. Slot k of datacloud belongs to table row k, and
 * slot 0 is the preset, derived from the others unless the player picks one. Nothing reaches the
 * manager before SaveDataEvt.
 */
#include "game/ui/TableSettingContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/SettingManager.h"

GT_DEFINE_TYPE(TableSettingContext, "TableSettingContext") {
    t.Field("wrapperSetting", &TableSettingContext::wrapperSetting).Field("tableSetting", &TableSettingContext::tableSetting);
}

// The checks run in this order because the second one reads the data that the first one found.
bool TableSettingContext::Usable() const {
    if (!wrapperSetting) {
        GT_CLOG_ERROR("no settings table data; the settings screen does nothing");
        return false;
    }
    if (!wrapperSetting->IsValid()) {
        GT_CLOG_ERROR("settings table data unusable (" << wrapperSetting->Problem() << "); the settings screen does nothing");
        return false;
    }
    if (!tableSetting) {
        GT_CLOG_ERROR("no settings table; the settings screen does nothing");
        return false;
    }
    return true;
}

void TableSettingContext::Initialize() {
    // A failed check leaves initialized_ false, so a later call can try again.
    if (initialized_ || !Usable()) return;
    initialized_ = true;
    TableSetting* table = tableSetting.Get();
    table->OnSaveEvt.Add(this, &TableSettingContext::SaveDataEvt);
    table->OnUpdateDataEvt.Add(this, &TableSettingContext::SetOptionSettingByPreset);
    // The table raises this before it hides itself, so IsOpen can still be true while the
    // listeners run.
    table->OnCloseEvt.Add(this, [this] { OnSettingOpenEvt.Raise(false); });
    DefaultSetting();
}

void TableSettingContext::DefaultSetting() {
    std::vector<SettingComponentData> rows;
    const SettingComponentWrapperPreset& preset = wrapperSetting->settingComponentWrapperPreset;
    // The preset goes in first as row 0, which puts settingComponents[i] at table row i + 1 and in
    // the same slot of datacloud.
    rows.emplace_back(preset.Title, preset.Elements);
    for (const SettingComponentWrapper& row : wrapperSetting->settingComponents) rows.emplace_back(row.Title, row.Elements);
    tableSetting->datas = std::move(rows);
    tableSetting->CreateUI();
}

void TableSettingContext::OpenSetting() {
    if (!initialized_) {
        Usable();  // says why
        return;
    }
    tableSetting->GetGameObject().SetActive(true);
    SettingPreset current;
    if (SettingManager* settings = SettingManager::Instance())
        current = settings->CurrentPreset();
    else
        GT_CLOG_WARNING("no settings manager; the screen shows the lowest values");
    // The order must match the datacloud slots, and SaveDataEvt reads them back in the same order.
    // The leading 0 makes SetCloudData show the four values as they are, not those of a preset.
    SetCloudData({0, current.RenderResolutionType, current.TrafficDensityType, current.DistanceViewType,
                  current.TextureQualityType});
    // The preset row stands at 0 after the call above; this moves it to the preset that the four
    // values match.
    UpdatePreset();
    OnSettingOpenEvt.Raise(true);
}

void TableSettingContext::CloseSetting() {
    if (TableSetting* table = tableSetting.Get(); table && initialized_) {
        // Goes through the exit event, whose handler raises OnSettingOpenEvt(false), so raising it
        // here as well would report the close twice.
        table->ExitEvt();
        return;
    }
    GetGameObject().SetActive(false);
    OnSettingOpenEvt.Raise(false);
}

bool TableSettingContext::IsOpen() const {
    const TableSetting* table = tableSetting.Get();
    // Without a table, this component's own object stands for the screen, as in CloseSetting.
    return table ? table->GetGameObject().ActiveInHierarchy() : GetGameObject().ActiveInHierarchy();
}

void TableSettingContext::SetCloudData(const std::vector<int>& cloud) {
    datacloud = cloud;
    // Short input is filled up with zeros and long input is cut, so the fixed slots read elsewhere
    // always exist.
    datacloud.resize(WrapperSettingUI::kSettingRows + 1, 0);
    if (datacloud[0] > 0) {
        const std::vector<OptionSetting>& options = wrapperSetting->settingComponentWrapperPreset.Options;
        if (static_cast<size_t>(datacloud[0]) < options.size())
            SetOptionSetting(options[static_cast<size_t>(datacloud[0])].IndexSetting);
        // SetOptionSetting may have replaced slot 0 with the preset's own first entry. If that is
        // 0, the rows are also set one by one below.
        if (datacloud[0] != 0) return;
    }
    for (size_t i = 0; i <= wrapperSetting->settingComponents.size(); ++i) {
        if (SettingComponent* row = tableSetting->Row(i)) {
            row->CountSelect = datacloud[i];
            row->ShowUI();
        }
    }
}

// Returns the position of the first option whose entries from 1 on equal datacloud, or -1. Entry 0
// is the preset row itself and is not compared: with datacloud {0, 1, 2, 1, 0}, an option holding
// {3, 1, 2, 1, 0} matches.
int TableSettingContext::SetPresetByOptions() const {
    const std::vector<OptionSetting>& options = wrapperSetting->settingComponentWrapperPreset.Options;
    for (size_t i = 0; i < options.size(); ++i) {
        const OptionSetting& option = options[i];
        // Options not marked SetByOption are passed over, and so are those with no entry past 0,
        // which would otherwise match anything.
        if (!option.SetByOption || option.IndexSetting.size() < 2) continue;
        bool match = true;
        for (size_t k = 1; k < option.IndexSetting.size() && match; ++k)
            match = k < datacloud.size() && option.IndexSetting[k] == datacloud[k];
        if (match) return static_cast<int>(i);
    }
    return -1;
}

void TableSettingContext::UpdatePreset() {
    const int found = SetPresetByOptions();
    // Values that fit no preset select option 0.
    const int select = found < 0 ? 0 : found;
    if (SettingComponent* row = tableSetting->Row(0)) {
        row->CountSelect = select;
        row->ShowUI();
    }
    datacloud[0] = select;
}

void TableSettingContext::SetOptionSettingByPreset(int index, int countSelect) {
    // A change in an ordinary row is stored first, because UpdatePreset compares the stored
    // values.
    if (index != 0) {
        if (index > 0 && static_cast<size_t>(index) < datacloud.size()) datacloud[static_cast<size_t>(index)] = countSelect;
        UpdatePreset();
        return;
    }
    const std::vector<OptionSetting>& options = wrapperSetting->settingComponentWrapperPreset.Options;
    if (countSelect < 0 || static_cast<size_t>(countSelect) >= options.size()) return;
    // Entry 0 of the option is written to the preset row too, so it decides what that row shows
    // after the press. Setting the rows raises no row event, so this does not call itself again.
    SetOptionSetting(options[static_cast<size_t>(countSelect)].IndexSetting);
}

void TableSettingContext::SetOptionSetting(const std::vector<int>& index) {
    tableSetting->SetOptionSetting(index);
    for (size_t k = 0; k < index.size() && k < datacloud.size(); ++k) datacloud[k] = index[k];
}

void TableSettingContext::SaveDataEvt() {
    if (SettingManager* settings = SettingManager::Instance()) {
        // Slot 0 is left out; the preset is worked out again from these four values at the next
        // opening.
        settings->ApplySetting({datacloud[1], datacloud[2], datacloud[3], datacloud[4]});
        settings->SaveSetting();
    } else {
        GT_CLOG_WARNING("no settings manager; nothing applied or stored");
    }
    OnSettingOpenEvt.Raise(false);
}
