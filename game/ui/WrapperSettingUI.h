#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// One row of the settings table: its title and the names of its values (index = value).
struct SettingComponentWrapper {
    GT_RECORD(SettingComponentWrapper)
public:
    std::string Title;
    std::vector<std::string> Elements;
    int32_t CountSelect = 0;
};

// A preset of the preset row: every row's selection, the preset row first.
struct OptionSetting {
    GT_RECORD(OptionSetting)
public:
    std::vector<int32_t> IndexSetting;
    // Whether changing single rows can land on this preset.
    bool SetByOption = false;
};

// The preset row; one option per element.
struct SettingComponentWrapperPreset : SettingComponentWrapper {
public:
    using Super = SettingComponentWrapper;
    static const ::engine::TypeInfo& StaticType();

    std::vector<OptionSetting> Options;
};

// The settings screen's rows: the preset row, then render resolution, traffic density, view
// distance and texture quality.
class WrapperSettingUI : public engine::Asset {
    GT_TYPE(WrapperSettingUI, engine::Asset)
public:
    static constexpr size_t kSettingRows = 4;

    SettingComponentWrapperPreset settingComponentWrapperPreset;
    std::vector<SettingComponentWrapper> settingComponents;

    // False when the rows do not fit the screen; Problem() says where.
    bool IsValid() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    void OnLoaded() override;

private:
    std::string problem_;
};
