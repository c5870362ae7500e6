/*
 * Keeps the wheel's countdown, its daily free spin and its prize roll, and tells the screen about
 * them through events. Init waits for the tutorials, then LoadTime starts the clock; at zero the
 * wheel can be offered as a world event, and starting that event raises OnActiveSpin. SetUp must
 * have filled inputList before Generate can roll from it. Closing the screen finishes the event,
 * and StarCountdown begins the next round.
 */
#include "game/world/rewards/LuckySpinManager.h"

#include <array>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/GameConfig.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/framework/profile/MissionTutorialProgress.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(LuckySpinManager, "LuckySpinManager") {
    t.Field("idItemsForTest", &LuckySpinManager::idItemsForTest)
        .Field("data", &LuckySpinManager::data)
        .Field("timeToCountdown", &LuckySpinManager::timeToCountdown)
        .Field("isShowPopup", &LuckySpinManager::isShowPopup);
}

int LuckySpinManager::TodayKey() { return engine::Clock::Now().LocalDateKey(); }

void LuckySpinManager::Init(int time) {
    if (const GameConfig* config = GameConfig::Instance();
        config && config->EventManagerConfig.Allows(EventManagerConfig::LUCKY_EVENT)) {
        if (IGameEventAuthor* author = IGameEventAuthor::Instance())
            author->AddSource(this);
        else
            GT_CLOG_WARNING("no world-event director in the scene; the wheel opens from the phone only");
    }
    OnCloseLuckySpin.AddOnce(this, &LuckySpinManager::OnClosed);
    initialized_ = true;
    StartRoutine(StartUp(time));
}

// The waits fetch the store again on each check, so no pointer is held across a suspension. The
// countdown gets its real interval only after both tutorials are finished.
engine::Routine LuckySpinManager::StartUp(int time) {
    co_await engine::WaitUntil([] { return AchievementRewardManager::Instance() != nullptr; });
    co_await engine::WaitUntil([] {
        AchievementRewardManager* store = AchievementRewardManager::Instance();
        const MissionTutorialProgress* p = store ? store->SubMissionTutorialProgress() : nullptr;
        return p && p->FinishGameplayTutorial;
    });
    co_await engine::WaitUntil([] {
        AchievementRewardManager* store = AchievementRewardManager::Instance();
        const MissionTutorialProgress* p = store ? store->SubMissionTutorialProgress() : nullptr;
        return p && p->FinishMainMenuTutorial;
    });
    isStopTime = false;
    timeToCountdown = time;
    // If OnEnable already started the clock, that routine carries on and simply picks up the new
    // value, because it reads currentTimeToCountdown every second.
    LoadTime();
}

void LuckySpinManager::OnEnable() { LoadTime(); }

void LuckySpinManager::LoadTime() {
    currentTimeToCountdown = timeToCountdown;
    // An old store holds a bare day of the month (1..31), which is never today's full date.
    currentDay = engine::Prefs::GetInt(keyDaily, 0);
    // This tells listeners that today's spin is unused, even though the countdown has just been
    // refilled. IsHaveFreeSpin still answers false until the countdown is over.
    if (currentDay <= 0 || currentDay != TodayKey()) OnHaveSpinFree.Raise();
    StartClock();
}

void LuckySpinManager::StartClock() {
    // Two routines at once would take two seconds off for each real one, so counting_ admits one
    // at a time.
    if (counting_) return;
    counting_ = true;
    StartRoutine(Countdown());
}

engine::Routine LuckySpinManager::Countdown() {
    while (currentTimeToCountdown > 0) {
        OnTick.Raise(std::to_string(currentTimeToCountdown / 60) + ":" + std::to_string(currentTimeToCountdown % 60));
        // Real time is needed here because the open screen sets the time scale to 0. The pause by
        // isStopTime is checked after the second has passed and before it is subtracted, so a
        // paused clock keeps its value.
        co_await engine::WaitForSecondsRealtime(1);
        co_await engine::WaitWhile([this] { return isStopTime; });
        if (--currentTimeToCountdown <= 0) {
            OnTimeUp.Raise(isShowPopup);
            break;
        }
    }
    counting_ = false;
}

void LuckySpinManager::StarCountdown() {
    // A countdown still running keeps its remaining time; only a finished one is refilled.
    if (currentTimeToCountdown <= 0) currentTimeToCountdown = timeToCountdown;
    StartClock();
}

// Both conditions must hold: the countdown is over and the stored date is not today. The date is
// read again each time, so a change of day counts without a restart.
bool LuckySpinManager::IsHaveFreeSpin() {
    if (currentTimeToCountdown > 0) return false;
    currentDay = engine::Prefs::GetInt(keyDaily, 0);
    return currentDay <= 0 || currentDay != TodayKey();
}

// Only marks today's free spin as used; the countdown itself is restarted by StarCountdown.
void LuckySpinManager::StartCountdownForFreeTicket() {
    currentDay = TodayKey();
    engine::Prefs::SetInt(keyDaily, currentDay);
}

void LuckySpinManager::SetUp() {
    GT_CFAIL_IF(!data, "no FortuneData set; the wheel stays empty");
    std::vector<std::string> owned;
    if (ProgressManager* progress = ProgressManager::Instance()) owned = progress->CurrentProfile().inventories;
    std::vector<std::string> ids;
    // Build returns the weighted roll entries and fills ids with what the wheel shows, so both
    // come from the same call and belong together.
    inputList = data->Build(owned, ids);
    SetItemsForWheel(ids);
}

void LuckySpinManager::SetItemsForWheel(const std::vector<std::string>& listItemId) {
    idItems = listItemId;
    OnUpdateItems.Raise();
}

// Skipped ids leave no gap: with five ids and one unknown, four icons come back and the later ones
// move up.
void LuckySpinManager::SetItemForWheel(std::vector<std::string>& cacheImgItems) const {
    cacheImgItems.clear();
    ShopItemManager* shop = ShopItemManager::Instance();
    if (!shop) return;
    for (const std::string& id : idItems) {
        if (id == FortuneData::kMoneyPack) {
            if (const CurrencyData* coin = shop->GetCurrency("COIN_TYPE")) cacheImgItems.push_back(coin->IconRef);
        } else if (const ItemData* item = shop->GetItem(id)) {
            cacheImgItems.push_back(item->IconRef);
        }
    }
}

// The prize is paid before OnClaimId is raised, so listeners find the profile already updated and
// the screen's animation only reveals a settled result. A roll that yields nothing pays nothing
// and raises nothing.
void LuckySpinManager::Generate() {
    std::array<ItemDropTable::ItemRollResult, 10> results{};
    if (ItemDropTable::Roll(inputList, results, 0, 1) <= 0) return;
    const ItemDropTable::ItemRollResult& won = results[0];
    if (ProgressManager* progress = ProgressManager::Instance()) {
        if (won.itemId == FortuneData::kMoneyPack)
            progress->UpdateCurrency("COIN_TYPE", static_cast<float>(won.quantity));
        else
            progress->AddInventory(won.itemId);
    }
    OnClaimId.Raise(won.itemId, won.quantity);
}

void LuckySpinManager::GetAllAvailableEvents(std::vector<IGameEventAuthor::EventDescriptor>& set) {
    if (currentTimeToCountdown <= 0) set.push_back({kEventId, kEventTimeOut, std::nullopt});
}

bool LuckySpinManager::TryCreateEventInstance(const std::string&, IGameEventAuthor::IEventInstance*& instance) {
    // The instance is a member of this manager, so the caller gets a borrowed pointer, set even
    // when the start is refused.
    instance = &eventInstance;
    // The countdown may have been refilled since the event was offered, so it is checked again.
    if (currentTimeToCountdown > 0) return false;
    // Cleared before the event is raised, since a listener that closes the wheel at once must be
    // able to set it again.
    eventInstance.finished = false;
    OnActiveSpin.Raise(isShowPopup);
    return true;
}

void LuckySpinManager::SaveCurrentTime() {
    // Lets StartClock start a new routine when the component is enabled again.
    counting_ = false;
    engine::Prefs::SetInt(keyInterval, currentTimeToCountdown);
}

void LuckySpinManager::OnDisable() { SaveCurrentTime(); }

void LuckySpinManager::OnDestroy() {
    SaveCurrentTime();
    OnCloseLuckySpin.RemoveAll(this);
}
