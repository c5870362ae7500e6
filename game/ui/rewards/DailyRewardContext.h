#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/ClaimPopupResultUI.h"
#include "game/world/rewards/DailyRewardConfig.h"
#include "game/world/rewards/DailyRewardCounter.h"

class DailyRewardUIManager;

// The daily reward of the gameplay scene: records today's visit on the stored track, offers the
// board when a day is claimable and pays a claim (coins times Multiplier after a rewarded ad).
class DailyRewardContext : public engine::Component {
    GT_TYPE(DailyRewardContext, engine::Component)
public:
    static constexpr const char* DailyRewardKey = "daily_reward";
    static constexpr const char* kCoinCurrency = "COIN_TYPE";
    static constexpr const char* kMoneyPack = "MoneyPack";

    engine::Ref<DailyRewardUIManager> display;
    std::shared_ptr<DailyRewardConfig> dailyRewardConfig;

    static DailyRewardContext* Instance();
    bool IsInitialized() const { return initialized_; }
    bool IsEnded() const { return ended_; }
    const std::optional<DailyRewardCounter>& Counter() const { return dailyRewardCounter_; }

    void ShowDailyReward();
    void InitializeData();
    void SetUpReward();
    void ClaimFunction();
    void WatchRewardAndClaim();
    void Save();

protected:
    void OnDestroy() override;

private:
    void Claim(bool multiplied);
    void LoadStoredTrack();
    void OnOpen();
    void OnClose() { ended_ = true; }

    std::optional<DailyRewardCounter> dailyRewardCounter_;
    bool initialized_ = false;
    bool ended_ = false;
    int receivedCoin_ = 0;
};
