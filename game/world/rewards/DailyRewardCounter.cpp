/*
 * Tracks which days of a reward track are open and which are claimed, as two bit masks where bit 0
 * is the first day. Init sizes the track, RecordTime opens days as calendar days pass, and
 * ClaimReward marks an open day as taken; the status methods compare the two masks. The whole
 * record lives in data, which SaveToJSON writes out and TryLoadFromJSON replaces only after
 * checking every field.
 */
#include "game/world/rewards/DailyRewardCounter.h"

#include <bitset>

#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace {

// One set bit per day: 3 gives 7 and 7 gives 127. From 31 up the result is capped, as the next bit
// would be the sign.
int32_t LowBits(int count) { return count >= 31 ? INT32_MAX : static_cast<int32_t>((1u << count) - 1u); }

// Keeps the low width digits, with the first day rightmost: mask 5 at width 7 gives 0000101. Width
// must not exceed 32.
std::string Base2(int32_t mask, int width) {
    std::string bits = std::bitset<32>(static_cast<uint32_t>(mask)).to_string();
    return bits.substr(32 - static_cast<size_t>(width < 1 ? 1 : width));
}

}  // namespace

DailyRewardCounter::Data DailyRewardCounter::Fallback() { return Data{}; }

void DailyRewardCounter::Init(int maxDayRecord) {
    data = Data{};
    data.maxDayRecord = maxDayRecord;
    data.maxBit = LowBits(maxDayRecord);
}

void DailyRewardCounter::LoadFromJSON(std::string_view json) {
    // A text that fails a check replaces the held record with a blank one, whereas TryLoadFromJSON
    // alone leaves it untouched.
    if (!TryLoadFromJSON(json)) data = Fallback();
}

bool DailyRewardCounter::TryLoadFromJSON(std::string_view json, std::string* why) {
    auto fail = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    engine::Value j;
    std::string error;
    if (!engine::Value::Parse(json, j, error) || !j.IsObject()) return fail("not a JSON object");
    // Reads into 64 bits, so that oversized numbers reach the range checks below instead of being
    // cut to fit an int.
    auto whole = [&j](const char* key, int64_t& out) {
        const engine::Value* v = j.Find(key);
        if (!v || !v->IsInt()) return false;
        out = v->AsInt();
        return true;
    };
    int64_t claimable = 0, claimed = 0, maxBit = 0, unlocked = 0, days = 0;
    if (!whole("claimableMask", claimable) || !whole("claimedMask", claimed) || !whole("maxBit", maxBit) ||
        !whole("unlockedDay", unlocked) || !whole("maxDayRecord", days))
        return fail("a mask or day count is missing or not a whole number");
    const engine::Value* inited = j.Find("hasInited");
    if (!inited || !inited->IsBool()) return fail("\"hasInited\" is not true or false");
    const engine::Value* time = j.Find("lastRecordTime");
    if (!time || !time->IsString()) return fail("\"lastRecordTime\" is not a text");
    Data d;
    if (!engine::LocalDateTime::ParseIso8601(time->AsString(), d.lastRecordTime))
        return fail("\"lastRecordTime\" is not a date-time");
    d.hasInited = inited->AsBool();
    if (days < 1 || days > kMaxDays) return fail("maxDayRecord " + std::to_string(days) + " is outside 1..7");
    d.maxDayRecord = static_cast<int>(days);
    // maxBit follows from the day count, so the two must agree: 7 days demand 127.
    if (maxBit != LowBits(d.maxDayRecord)) return fail("maxBit " + std::to_string(maxBit) + " does not match the day count");
    d.maxBit = static_cast<int32_t>(maxBit);
    // For a 3-day track maxBit is 7, so a mask of 8 has a bit left over and is refused. The check
    // comes before the masks are narrowed to 32 bits.
    for (int64_t mask : {claimable, claimed})
        if (mask < 0 || (mask & ~int64_t(d.maxBit)) != 0) return fail("a mask has bits beyond maxBit");
    d.claimableMask = static_cast<int32_t>(claimable);
    d.claimedMask = static_cast<int32_t>(claimed);
    if (unlocked < 0 || unlocked > d.maxDayRecord) return fail("unlockedDay " + std::to_string(unlocked) + " is outside the track");
    d.unlockedDay = static_cast<int>(unlocked);
    // Dates are compared in the zone the device is in now.
    if (d.lastRecordTime.utcTicks != 0)
        d.lastRecordTime = d.lastRecordTime.InOffset(engine::Clock::Now().offsetMinutes);
    data = d;
    return true;
}

std::string DailyRewardCounter::SaveToJSON() const {
    // Written by hand: the key order is part of the stored form.
    return std::string("{\"hasInited\":") + (data.hasInited ? "true" : "false") + ",\"lastRecordTime\":\"" +
           data.lastRecordTime.ToIso8601() + "\",\"claimableMask\":" + std::to_string(data.claimableMask) +
           ",\"claimedMask\":" + std::to_string(data.claimedMask) + ",\"maxBit\":" + std::to_string(data.maxBit) +
           ",\"unlockedDay\":" + std::to_string(data.unlockedDay) +
           ",\"maxDayRecord\":" + std::to_string(data.maxDayRecord) + "}";
}

void DailyRewardCounter::RecordTime(std::optional<engine::LocalDateTime> customTime) {
    const engine::LocalDateTime now = customTime ? *customTime : engine::Clock::Now();
    GT_LOG_INFO("DailyRewardCounter: hasInited " << (data.hasInited ? "true" : "false"));
    // The first record opens one day whatever the date: from a fresh Init the mask goes from 0 to
    // 1.
    if (!data.hasInited) {
        data.hasInited = true;
        data.unlockedDay = 1;
        data.claimableMask = data.claimableMask * 2 + 1;
        data.lastRecordTime = now;
        return;
    }
    const int64_t days = engine::CalendarDaysBetween(data.lastRecordTime, now);
    GT_LOG_INFO("DailyRewardCounter: days " << days);
    if (days <= 0) return;  // a clock set back keeps the old record
    int count = 0;
    // From day 3 of 7, 2 days later opens days 4 and 5; 10 days later would pass the end, so the
    // else branch opens just the 4 left.
    if (data.unlockedDay + days <= data.maxDayRecord) {
        count = static_cast<int>(days);
        data.unlockedDay += count;
    } else {
        count = data.maxDayRecord - data.unlockedDay;
        data.unlockedDay = data.maxDayRecord;
    }
    // Each step shifts the open days up and adds bit 0, so 3 open days (7) plus 2 more become 15,
    // then 31.
    for (int i = 0; i < count; ++i) data.claimableMask = data.claimableMask * 2 + 1;
    // Moved on so that the days just counted aren't counted again next time.
    data.lastRecordTime = now;
}

int DailyRewardCounter::FetchAnyClaimableRewards(std::span<int> indexes) const {
    // With claimable 7 and claimed 1 this leaves 6, so indexes 1 and 2 are written. The xor relies
    // on claimed days being open ones, a rule ClaimReward keeps.
    const int32_t open = data.maxBit & (data.claimableMask ^ data.claimedMask);
    int n = 0;
    for (int j = 0; j < data.maxDayRecord && static_cast<size_t>(n) < indexes.size(); ++j)
        if (open & (1 << j)) indexes[static_cast<size_t>(n++)] = j;
    return n;
}

// Writes -1 for a day not yet open, 0 for one waiting to be claimed and 1 otherwise. Two open days
// with the first claimed give 1, 0, then -1; slots past the track keep their old values.
void DailyRewardCounter::GetAllRewardsStatus(std::span<int> statuses) const {
    for (int i = 0; i < data.maxDayRecord && static_cast<size_t>(i) < statuses.size(); ++i) {
        if (i >= data.unlockedDay)
            statuses[static_cast<size_t>(i)] = -1;
        else
            statuses[static_cast<size_t>(i)] = (data.claimableMask & (1 << i)) && !(data.claimedMask & (1 << i)) ? 0 : 1;
    }
}

bool DailyRewardCounter::ClaimReward(int index) {
    // Checked ahead of the shift, which needs an index within the width of an int.
    if (index < 0 || index >= data.maxDayRecord) return false;
    const int32_t bit = 1 << index;
    if (!(data.claimableMask & bit) || (data.claimedMask & bit)) return false;
    data.claimedMask |= bit;
    return true;
}

// Comparing with maxBit as well keeps a partly opened track from counting: 3 of 7 days, all
// claimed, is 7 against 127.
bool DailyRewardCounter::HasAllRewardClaimed() const {
    return data.claimableMask == data.claimedMask && data.claimedMask == data.maxBit;
}

// hasInited and lastRecordTime stay, so days open again only when a later calendar day is
// recorded.
void DailyRewardCounter::ResetAll() {
    data.unlockedDay = 0;
    data.claimableMask = 0;
    data.claimedMask = 0;
}

// Open days become claimable again, as unlockedDay and claimableMask stay.
void DailyRewardCounter::ResetClaimedRewards() { data.claimedMask = 0; }

void DailyRewardCounter::Print() const {
    GT_LOG_INFO("DailyRewardCounter: Last record time: " << data.lastRecordTime.ToIso8601());
    GT_LOG_INFO("DailyRewardCounter: Claimed: " << Base2(data.claimedMask, data.maxDayRecord));
    GT_LOG_INFO("DailyRewardCounter: Claimable: " << Base2(data.claimableMask, data.maxDayRecord));
}
