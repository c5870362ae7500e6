/*
 * Checks the settings rows once they are loaded and keeps the first mismatch as text. OnLoaded
 * goes from the overall shape to the single rows and writes to problem_, which IsValid and Problem
 * read. Nothing is repaired or dropped: bad data stays in the fields, so a user of the rows has to
 * ask IsValid first.
 */
#include "game/ui/WrapperSettingUI.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(SettingComponentWrapper, "SettingComponentWrapper") {
    t.Field("Title", &SettingComponentWrapper::Title)
        .Field("Elements", &SettingComponentWrapper::Elements)
        .Field("CountSelect", &SettingComponentWrapper::CountSelect);
}

GT_DEFINE_TYPE(OptionSetting, "OptionSetting") {
    t.Field("IndexSetting", &OptionSetting::IndexSetting).Field("SetByOption", &OptionSetting::SetByOption);
}

GT_DEFINE_TYPE(SettingComponentWrapperPreset, "SettingComponentWrapperPreset") {
    t.Field("Options", &SettingComponentWrapperPreset::Options);
}

GT_DEFINE_TYPE(WrapperSettingUI, "WrapperSettingUI") {
    t.Field("settingComponentWrapperPreset", &WrapperSettingUI::settingComponentWrapperPreset)
        .Field("settingComponents", &WrapperSettingUI::settingComponents);
}

void WrapperSettingUI::OnLoaded() {
    // The screen keeps one selection per row in five slots, so the shape is fixed.
    const SettingComponentWrapperPreset& preset = settingComponentWrapperPreset;
    // An empty where means no problem so far; both loops below test it, so the first problem found
    // is the one reported.
    std::string where, what;
    if (settingComponents.size() != kSettingRows) {
        where = "fields.settingComponents";
        what = "expected " + std::to_string(kSettingRows) + " rows, found " + std::to_string(settingComponents.size());
    } else if (preset.Elements.empty()) {
        where = "fields.settingComponentWrapperPreset.Elements";
        what = "the preset row has no elements";
    } else if (preset.Options.size() != preset.Elements.size()) {
        where = "fields.settingComponentWrapperPreset.Options";
        what = "expected one option per preset element (" + std::to_string(preset.Elements.size()) + "), found " +
               std::to_string(preset.Options.size());
    }
    for (size_t i = 0; where.empty() && i < preset.Options.size(); ++i) {
        // One index for the preset row plus one per setting row: with kSettingRows at 4, each
        // option needs 5 entries.
        if (preset.Options[i].IndexSetting.size() != kSettingRows + 1) {
            where = "fields.settingComponentWrapperPreset.Options[" + std::to_string(i) + "].IndexSetting";
            what = "expected " + std::to_string(kSettingRows + 1) + " entries, found " +
                   std::to_string(preset.Options[i].IndexSetting.size());
        }
    }
    // Reached with exactly kSettingRows rows, since a wrong count has already filled where and
    // skips this loop.
    for (size_t i = 0; where.empty() && i < settingComponents.size(); ++i) {
        if (settingComponents[i].Elements.empty()) {
            where = "fields.settingComponents[" + std::to_string(i) + "].Elements";
            what = "the row has no elements";
        }
    }
    // Leaves problem_ untouched, which is what makes IsValid true.
    if (where.empty()) return;
    problem_ = Address() + ": " + where + ": " + what;
    GT_LOG_ERROR("WrapperSettingUI: " << problem_ << "; the settings screen stays unusable");
}
