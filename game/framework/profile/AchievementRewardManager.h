#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/profile/AchievementRewardLibrary.h"
#include "game/framework/profile/MissionTutorialProgress.h"

class ProgressManager;

// The tutorial-progress store: the two tutorial flags and the finished missions under bridgeKey,
// and the currency rewards that pay finished story missions.
class AchievementRewardManager : public engine::Component {
    GT_TYPE(AchievementRewardManager, engine::Component)
public:
    static AchievementRewardManager* Instance();

    std::shared_ptr<AchievementRewardLibrary> inputLibrary;
    std::map<std::string, std::vector<PlayerCurrency>> RewardDictionary;
    engine::Ref<ProgressManager> progressManager;
    std::string bridgeKey;

    // Null until loaded. Callers change its fields and then call Save.
    MissionTutorialProgress* SubMissionTutorialProgress() {
        return subMissionTutorialProgress ? &*subMissionTutorialProgress : nullptr;
    }
    bool IsInitialized() const { return isInitialized; }

    void Initialize();
    void Load();
    void Save();

    // The rewards of an achievement id; null before initialisation or for an unknown id.
    const std::vector<PlayerCurrency>* GetReward(const std::string& id) const;
    // Adds each reward to the player's balance through the progress manager, in order.
    bool ApplyReward(const std::string& id, std::vector<PlayerCurrency>& playerCurrencies);
    // Replaces the rewards of known ids and adds the others.
    void UpdateData(const std::vector<AchievementReward>& rewards);

protected:
    void Start() override { Initialize(); }

private:
    std::optional<MissionTutorialProgress> subMissionTutorialProgress;
    bool isInitialized = false;
};
