#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

class GameConfig;

enum class SettingType : int { LOW = 0, MEDIUM = 1, HIGH = 2 };

// The graphics preset; each value 0 (low), 1 (medium) or 2 (high). Copied, never shared.
struct SettingPreset {
    GT_RECORD(SettingPreset)
public:
    int32_t RenderResolutionType = 0;
    int32_t TrafficDensityType = 0;
    int32_t DistanceViewType = 0;
    int32_t TextureQualityType = 0;

    static SettingPreset All(int32_t v) { return {v, v, v, v}; }
    bool operator==(const SettingPreset&) const = default;
};

class ISettingManager {
public:
    virtual ~ISettingManager() = default;
    virtual void SaveSetting() = 0;
    virtual void LoadSetting() = 0;
    virtual void ApplySetting(SettingPreset preset) = 0;
    virtual engine::Event<SettingPreset>& OnSettingChangedEvt() = 0;
};

// Holds the player's graphics preset under "G_Setting" (medium when none is stored), applies the
// texture quality and publishes the game configuration when it starts; feeds RenderSetting its
// resolution type.
class SettingManager : public engine::Component, public ISettingManager {
    GT_TYPE(SettingManager, engine::Component)
public:
    static SettingManager* Instance();

    std::shared_ptr<GameConfig> gameConfig;

    SettingPreset CurrentPreset() const { return currentPreset; }
    void SaveSetting() override;
    void LoadSetting() override;
    void SetSetting(SettingType type);
    void ApplySetting(SettingPreset preset) override;
    engine::Event<SettingPreset>& OnSettingChangedEvt() override { return settingChanged_; }

    // The engine quality level (1..3) last applied; 0 before any.
    static int QualityLevel() { return qualityLevel_; }
    // Where quality levels go (the render module's quality settings); none keeps only the number.
    static void SetQualityLevelHandler(std::function<void(int)> handler) {
        qualityHandler_ = std::move(handler);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    void ApplyTextureQuality(int32_t textureQuality);

    SettingPreset currentPreset;
    SettingPreset lowPreset, mediumPreset, highPreset;
    engine::Event<SettingPreset> settingChanged_;

    static inline int qualityLevel_ = 0;
    static inline std::function<void(int)> qualityHandler_;
};
