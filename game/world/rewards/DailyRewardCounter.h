#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

// The daily-reward track: which days are unlocked (claimable) and claimed, as bit masks, and the
// local time of the visit that last moved it on. Its JSON is the stored form.
class DailyRewardCounter {
public:
    static constexpr int kMaxDays = 7;

    struct Data {
        bool hasInited = false;
        engine::LocalDateTime lastRecordTime;
        int32_t claimableMask = 0;
        int32_t claimedMask = 0;
        int32_t maxBit = 127;
        int unlockedDay = 0;
        int maxDayRecord = 7;
    };
    Data data;

    void Init(int maxDayRecord);
    // Any parse failure gives the 7-day fallback record.
    void LoadFromJSON(std::string_view json);
    // False (and `why` filled, data untouched) for text that does not parse or breaks the
    // record's own rules: days outside 1..7, masks with bits past maxBit.
    bool TryLoadFromJSON(std::string_view json, std::string* why = nullptr);
    std::string SaveToJSON() const;
    void RecordTime(std::optional<engine::LocalDateTime> customTime = std::nullopt);
    int FetchAnyClaimableRewards(std::span<int> indexes) const;
    void GetAllRewardsStatus(std::span<int> statuses) const;
    bool ClaimReward(int index);
    bool HasAllRewardClaimed() const;
    void ResetAll();
    void ResetClaimedRewards();
    void Print() const;

    static Data Fallback();
};
