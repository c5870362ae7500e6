/*
 * Keeps the current graphics preset in memory, loads and saves it as a stored record, and tells
 * others when it changes. Changes go out in two ways: an event carrying the whole preset, which is
 * also forwarded to the render settings, and a quality level derived from the texture value. Awake
 * connects the render settings before Start loads the preset, so they hear of that first load.
 */
#include "game/framework/SettingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/prefs/JsonRecord.h"
#include "game/framework/GameConfig.h"
#include "game/framework/util/GameConstant.h"
#include "game/framework/profile/SavedRecord.h"
#include "game/render_tools/RenderSetting.h"

GT_DEFINE_TYPE(SettingPreset, "SettingPreset") {
    t.Field("RenderResolutionType", &SettingPreset::RenderResolutionType)
        .Field("TrafficDensityType", &SettingPreset::TrafficDensityType)
        .Field("DistanceViewType", &SettingPreset::DistanceViewType)
        .Field("TextureQualityType", &SettingPreset::TextureQualityType);
}

GT_DEFINE_TYPE(SettingManager, "SettingManager") {
    t.Field("gameConfig", &SettingManager::gameConfig);
}

SettingManager* SettingManager::Instance() {
    return engine::SceneSingleton<SettingManager>::Instance();
}

void SettingManager::Awake() {
    // The render settings build without the game: they read the preset through these hooks.
    RenderSetting::CurrentRenderResolutionType = [](int& type) {
        // The manager is looked up at each call instead of captured, so the hook stays usable
        // after this object is gone; it then returns false and leaves type untouched.
        SettingManager* m = Instance();
        if (!m) return false;
        type = m->CurrentPreset().RenderResolutionType;
        return true;
    };
    settingChanged_.Add(this, [](SettingPreset preset) {
        RenderSetting::OnRenderResolutionChanged.Raise(preset.RenderResolutionType);
    });
}

void SettingManager::Start() {
    // The three presets must be filled before loading, because a missing record falls back to the
    // medium one. Unfilled, it would be all zeros, the same as low.
    lowPreset = SettingPreset::All(0);
    mediumPreset = SettingPreset::All(1);
    highPreset = SettingPreset::All(2);
    LoadSetting();
    if (gameConfig) gameConfig->Initialize();
    engine::World::DontDestroyOnLoad(&GetGameObject());
}

void SettingManager::LoadSetting() {
    SettingPreset stored;
    std::string error;
    std::string backup;
    auto result = SavedRecord::Read(GameConstant::SettingKey, stored, &error, &backup);
    if (result == SavedRecord::ReadResult::Unreadable)
        GT_LOG_ERROR("SettingManager: the stored \"" << GameConstant::SettingKey << "\" does not parse ("
                                                     << error << "); kept under \"" << backup
                                                     << "\" and the medium preset is used");
    // A record restored from its backup counts as good. Any other result selects medium and writes
    // it at once, so the next start finds a valid record.
    if (result != SavedRecord::ReadResult::Read && result != SavedRecord::ReadResult::Restored) {
        SetSetting(SettingType::MEDIUM);
        SaveSetting();
        return;
    }
    currentPreset = stored;
    settingChanged_.Raise(currentPreset);
    ApplyTextureQuality(currentPreset.TextureQualityType);
}

// An unknown type keeps the current preset but still raises the event and applies its texture
// quality. Nothing is stored until SaveSetting is called.
void SettingManager::SetSetting(SettingType type) {
    switch (type) {
        case SettingType::LOW:
            currentPreset = lowPreset;
            break;
        case SettingType::MEDIUM:
            currentPreset = mediumPreset;
            break;
        case SettingType::HIGH:
            currentPreset = highPreset;
            break;
        default:
            break;
    }
    settingChanged_.Raise(currentPreset);
    ApplyTextureQuality(currentPreset.TextureQualityType);
}

// Takes any mix of values, not just the three uniform presets, and like SetSetting changes memory
// only.
void SettingManager::ApplySetting(SettingPreset preset) {
    // Listeners see the old current preset while they run and take the argument.
    settingChanged_.Raise(preset);
    currentPreset = preset;
    ApplyTextureQuality(currentPreset.TextureQualityType);
}

void SettingManager::SaveSetting() {
    SavedRecord::Write(GameConstant::SettingKey, engine::ToJson(currentPreset));
}

void SettingManager::ApplyTextureQuality(int32_t textureQuality) {
    // A value outside 0..2 leaves the last level in force. Valid values shift up by one, so 2
    // (high) becomes level 3 and level 0 keeps meaning that none was applied.
    if (textureQuality < 0 || textureQuality > 2) return;
    qualityLevel_ = textureQuality + 1;
    if (qualityHandler_) qualityHandler_(qualityLevel_);
}
