#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "game/ui/TableSetting.h"
#include "game/ui/WrapperSettingUI.h"

// The settings screen's controller: keeps the working selection, matches it to a preset, and on
// save applies and stores it through the settings manager. Exit discards it.
class TableSettingContext : public engine::Component {
    GT_TYPE(TableSettingContext, engine::Component)
public:
    std::shared_ptr<WrapperSettingUI> wrapperSetting;
    engine::Ref<TableSetting> tableSetting;
    // [0] preset row, then render resolution, traffic density, view distance, texture quality.
    std::vector<int> datacloud = std::vector<int>(WrapperSettingUI::kSettingRows + 1, 0);
    // True when the screen opens, false when it is saved or exited.
    engine::Event<bool> OnSettingOpenEvt;

    // Once per scene, by the HUD root or the menu.
    void Initialize();
    void OpenSetting();
    // As the exit button (Escape).
    void CloseSetting();
    bool IsOpen() const;

    void SetCloudData(const std::vector<int>& cloud);
    void UpdatePreset();
    void SetOptionSettingByPreset(int index, int countSelect);
    void SetOptionSetting(const std::vector<int>& index);
    void SaveDataEvt();

private:
    void DefaultSetting();
    // Logs once per call when the data or table is unusable.
    bool Usable() const;
    int SetPresetByOptions() const;

    bool initialized_ = false;
};
