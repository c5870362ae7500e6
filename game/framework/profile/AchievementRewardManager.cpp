/*
 * Pays currency rewards by id and keeps the stored tutorial progress record. Initialize must run
 * first: it copies the library into RewardDictionary, loads the record and only then lets
 * GetReward answer. ApplyReward looks the reward up through GetReward and passes each currency to
 * the progress manager. The record is read from and written to bridgeKey.
 */
#include "game/framework/profile/AchievementRewardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/JsonRecord.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/profile/SavedRecord.h"

GT_DEFINE_TYPE(AchievementRewardManager, "AchievementRewardManager") {
    t.Field("inputLibrary", &AchievementRewardManager::inputLibrary)
        .Field("bridgeKey", &AchievementRewardManager::bridgeKey);
}

AchievementRewardManager* AchievementRewardManager::Instance() {
    return engine::SceneSingleton<AchievementRewardManager>::Instance();
}

void AchievementRewardManager::Initialize() {
    if (inputLibrary) {
        // emplace never overwrites, so running Initialize again keeps the lists already held and
        // warns for each id.
        for (const auto& r : inputLibrary->Rewards) {
            // A repeated id is an authoring error; the first entry stands and loading goes on.
            if (!RewardDictionary.emplace(r.ID, r.Rewards).second)
                GT_LOG_WARNING("AchievementRewardManager: reward id '"
                               << r.ID << "' is listed twice; the first stands");
        }
    }
    Load();
    isInitialized = true;
    progressManager = ProgressManager::Instance();
}

void AchievementRewardManager::Load() {
    if (bridgeKey.empty()) GT_LOG_ERROR("AchievementRewardManager: bridgeKey is empty");
    MissionTutorialProgress record;
    std::string error;
    std::string backup;
    if (SavedRecord::Read(bridgeKey, record, &error, &backup) == SavedRecord::ReadResult::Unreadable)
        GT_LOG_ERROR("AchievementRewardManager: the stored \"" << bridgeKey << "\" does not parse (" << error
                                                               << "); kept under \"" << backup
                                                               << "\" and the tutorial progress starts anew");
    // Must come before Save, which does nothing while this is unset.
    subMissionTutorialProgress = std::move(record);
    // Writing back at once also stores a record that has just been started anew.
    Save();
}

void AchievementRewardManager::Save() {
    if (!subMissionTutorialProgress) return;
    SavedRecord::Write(bridgeKey, engine::ToJson(*subMissionTutorialProgress));
}

// The result points into RewardDictionary, so a later UpdateData can change the list behind it.
const std::vector<PlayerCurrency>* AchievementRewardManager::GetReward(const std::string& id) const {
    if (!isInitialized) return nullptr;
    auto it = RewardDictionary.find(id);
    return it == RewardDictionary.end() ? nullptr : &it->second;
}

// An unknown id returns false with an empty list, while a missing progress manager returns false
// with the list already filled, so test the result rather than the list. No payment is recorded
// here: a second call with the same id pays again.
bool AchievementRewardManager::ApplyReward(const std::string& id,
                                           std::vector<PlayerCurrency>& playerCurrencies) {
    playerCurrencies.clear();
    const std::vector<PlayerCurrency>* rewards = GetReward(id);
    if (!rewards) return false;
    playerCurrencies = *rewards;
    // Initialize may have found no progress manager, or the one it found may be gone, so the
    // instance is looked up again.
    ProgressManager* pm = progressManager.Get() ? progressManager.Get() : ProgressManager::Instance();
    if (!pm) {
        GT_LOG_ERROR("AchievementRewardManager: no progress manager to pay '" << id << "'");
        return false;
    }
    for (const auto& r : playerCurrencies) pm->UpdateCurrency(r.Id, r.Ammount);
    return true;
}

// Here a repeated id overwrites: with A paying 10 and then A paying 20, the dictionary ends at 20,
// where Initialize would keep 10. Ids absent from rewards keep their lists.
void AchievementRewardManager::UpdateData(const std::vector<AchievementReward>& rewards) {
    for (const auto& r : rewards) RewardDictionary[r.ID] = r.Rewards;
}
