/*
 * Ties the stored daily track to the reward screen and the player's profile. The first
 * ShowDailyReward loads or starts the track, records the visit, fills the board and binds the
 * screen's events; later calls only look for claimable days. A click on the screen comes back as
 * ClaimFunction or WatchRewardAndClaim, and both end in Claim, which pays and stores the track.
 * The counter exists only after InitializeData, so the methods that can run earlier test it first.
 */
#include "game/ui/rewards/DailyRewardContext.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/profile/SavedRecord.h"
#include "game/services/IAds.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/rewards/DailyRewardUIManager.h"

GT_DEFINE_TYPE(DailyRewardContext, "DailyRewardContext") {
    t.Field("display", &DailyRewardContext::display).Field("dailyRewardConfig", &DailyRewardContext::dailyRewardConfig);
}

DailyRewardContext* DailyRewardContext::Instance() { return engine::SceneSingleton<DailyRewardContext>::Instance(); }

void DailyRewardContext::ShowDailyReward() {
    // Runs once, so the handlers are not bound a second time. It has to come before the fetch
    // below, which uses the counter unchecked.
    if (!initialized_) {
        InitializeData();
        if (DailyRewardUIManager* ui = display.Get()) {
            ui->ClaimEvt.Add(this, &DailyRewardContext::ClaimFunction);
            ui->WatchRewardAndClaimEvt.Add(this, &DailyRewardContext::WatchRewardAndClaim);
            ui->OnOpenEvt.Add(this, &DailyRewardContext::OnOpen);
            ui->OnCloseEvt.Add(this, &DailyRewardContext::OnClose);
        }
        initialized_ = true;
    }
    std::array<int, DailyRewardCounter::kMaxDays> days{};
    // With nothing to claim the screen stays closed and the game goes on.
    if (dailyRewardCounter_->FetchAnyClaimableRewards(days) > 0) {
        if (DailyRewardUIManager* ui = display.Get())
            ui->Open();
        else
            GT_CLOG_ERROR("no daily-reward screen set; the day's reward waits");
    }
}

// Needs the counter to exist already; InitializeData creates it just before. Whatever is stored,
// the counter ends up with a usable track.
void DailyRewardContext::LoadStoredTrack() {
    DailyRewardCounter& counter = *dailyRewardCounter_;
    const std::string text = engine::Prefs::GetString(DailyRewardKey);
    std::string why;
    if (counter.TryLoadFromJSON(text, &why)) return;
    // Unreadable: kept aside, then the store's last good copy, then a fresh track.
    const std::string kept = SavedRecord::BackUp(DailyRewardKey);
    if (std::optional<std::string> good = engine::Prefs::LastGoodString(DailyRewardKey);
        good && !good->empty() && counter.TryLoadFromJSON(*good)) {
        SavedRecord::detail::LogRestored(DailyRewardKey, why, kept);
        // Puts the good copy in place of the unreadable text. The backup above has to be taken
        // first, or that text would be lost.
        SavedRecord::Write(DailyRewardKey, *good);
        return;
    }
    GT_CLOG_ERROR("stored \"" << DailyRewardKey << "\" is unreadable (" << why << "), kept as \"" << kept
                              << "\"; starting a new 7-day track");
    counter.data = DailyRewardCounter::Fallback();
}

void DailyRewardContext::InitializeData() {
    dailyRewardCounter_.emplace();
    if (engine::Prefs::HasKey(DailyRewardKey))
        LoadStoredTrack();
    else
        dailyRewardCounter_->Init(dailyRewardConfig ? dailyRewardConfig->MaxDay : DailyRewardCounter::kMaxDays);
    // Comes after loading, so that the visit counts on the stored track, and before SetUpReward,
    // so that the board shows its effect.
    dailyRewardCounter_->RecordTime();
    SetUpReward();
    // Stored at once, so the visit is kept even if the player leaves without claiming.
    SavedRecord::Write(DailyRewardKey, dailyRewardCounter_->SaveToJSON());
    dailyRewardCounter_->Print();
}

void DailyRewardContext::SetUpReward() {
    DailyRewardUIManager* ui = display.Get();
    if (!ui || !dailyRewardCounter_) return;
    std::array<int, DailyRewardCounter::kMaxDays> statuses{};
    // Any day the counter leaves unset stays at -1 and shows as unclaimable; 0 means claimable and
    // 1 claimed.
    statuses.fill(-1);
    dailyRewardCounter_->GetAllRewardsStatus(statuses);
    auto status = [](int s) {
        return s == 1 ? DailyRewardUIManager::ClaimStatus::CLAIMED
                      : s == 0 ? DailyRewardUIManager::ClaimStatus::CLAIMABLE
                               : DailyRewardUIManager::ClaimStatus::UNCLAIMABLE;
    };
    const int maxDay = dailyRewardConfig ? dailyRewardConfig->MaxDay : DailyRewardCounter::kMaxDays;
    // Fills in the icon, the special flag and the status. The name and quantity keep their
    // defaults, and a day without a config entry has only its status.
    auto record = [&](int i) {
        DailyRewardUIManager::DailyRewardData d;
        const DailyRewardConfig::DailyReward* day = dailyRewardConfig ? dailyRewardConfig->Day(i) : nullptr;
        if (day) d.ItemIcon = day->DailySprite, d.isSpecial = day->IsSpecialDate;
        d.Status = status(statuses[static_cast<size_t>(i)]);
        return d;
    };
    std::vector<DailyRewardUIManager::DailyRewardData> normal;
    // The last day has its own button. With a MaxDay of 7, indexes 0 to 5 become the normal
    // rewards and index 6 is passed separately.
    for (int i = 0; i < maxDay - 1; ++i) normal.push_back(record(i));
    const DailyRewardUIManager::DailyRewardData last = record(maxDay - 1);
    ui->SetRewardData(normal, last.ItemName, last.ItemIcon, last.Status, last.quantity, last.isSpecial);
}

void DailyRewardContext::ClaimFunction() { Claim(false); }

void DailyRewardContext::WatchRewardAndClaim() {
    receivedCoin_ = 0;
    IAds* ads = ThirdPartyPlugin::Ads();
    // With no ad service the player still gets the plain reward.
    if (!ads) {
        ClaimFunction();
        return;
    }
    engine::Ref<DailyRewardContext> self(this);
    ads->ShowRewardedAd([self](bool isClaimed) {
        // A refused ad still claims, only without the multiplier. The Ref covers a scene that is
        // left while the ad runs.
        if (DailyRewardContext* context = self.Get()) context->Claim(isClaimed);
    });
}

// Pays every claimable day in one go. Items go to the inventory as they are met, while coins are
// summed over all days and paid once at the end.
void DailyRewardContext::Claim(bool multiplied) {
    if (!dailyRewardCounter_) return;
    receivedCoin_ = 0;
    std::array<int, DailyRewardCounter::kMaxDays> days{};
    const int count = dailyRewardCounter_->FetchAnyClaimableRewards(days);
    std::vector<ClaimPopupResultUI::ClaimDataMessage> messages;
    std::vector<std::string> received;
    ShopItemManager* catalogue = ShopItemManager::Instance();
    ProgressManager* progress = ProgressManager::Instance();
    for (int n = 0; n < count; ++n) {
        const int index = days[static_cast<size_t>(n)];
        // Marked as claimed before the config is looked up, so a day without an entry is used up
        // too.
        dailyRewardCounter_->ClaimReward(index);
        if (multiplied) GT_LOG_ERROR("claim day index " << index);
        const DailyRewardConfig::DailyReward* day = dailyRewardConfig ? dailyRewardConfig->Day(index) : nullptr;
        if (!day) {
            GT_CLOG_WARNING("day " << index + 1 << " has no DailyRewards entry and pays nothing");
            continue;
        }
        for (const DailyRewardConfig::CustomReward& reward : day->Rewards) {
            if (reward.Id == kMoneyPack) {
                receivedCoin_ += reward.Quantity;
                continue;
            }
            ItemData* item = catalogue ? catalogue->GetItem(reward.Id) : nullptr;
            if (!item) {
                GT_CLOG_WARNING("reward '" << reward.Id << "' of day " << index + 1 << " is not in the catalogue; skipped");
                continue;
            }
            messages.push_back({item->IconRef, "You receive " + item->ItemName, ""});
            if (progress) progress->AddInventory(item->ItemId);
            received.push_back(item->ItemId);
        }
    }
    // Only coins are multiplied. Days of 100 and 200 coins with a Multiplier of 2 pay 600 after a
    // watched ad and 300 otherwise; items are added once either way.
    const int coins = receivedCoin_ * (multiplied && dailyRewardConfig ? dailyRewardConfig->Multiplier : 1);
    if (coins > 0) {
        CurrencyData* currency = catalogue ? catalogue->GetCurrency(kCoinCurrency) : nullptr;
        messages.push_back({currency ? currency->IconRef : "", "You receive " + std::to_string(coins) + " coins", ""});
        // Falls back to the constant id, so missing catalogue data costs the icon but not the
        // coins.
        if (progress) progress->UpdateCurrency(currency ? currency->CurrencyId : kCoinCurrency, static_cast<float>(coins));
    }
    // Called even with an empty list, because the screen then closes itself and lets the game run
    // on.
    if (DailyRewardUIManager* ui = display.Get()) ui->ShowClaimData(std::move(messages));
    // Stores the claimed days; without this the stored track would still offer them after a
    // restart.
    SavedRecord::Write(DailyRewardKey, dailyRewardCounter_->SaveToJSON());
    GameWorldEvent::OnReceivedItemEvt.Raise(received);
}

void DailyRewardContext::OnOpen() {
    IAds* ads = ThirdPartyPlugin::Ads();
    // The ad button is offered only if an ad is ready at the moment of opening.
    if (DailyRewardUIManager* ui = display.Get()) ui->ShowRewarded(ads && ads->IsRewardedAdReady());
}

void DailyRewardContext::Save() {
    // Does nothing before the track is set up, so an early save cannot overwrite the stored
    // record.
    if (dailyRewardCounter_) SavedRecord::Write(DailyRewardKey, dailyRewardCounter_->SaveToJSON());
}

// The screen is a separate object and may outlive this one, so its events must not keep handlers
// to it.
void DailyRewardContext::OnDestroy() {
    if (DailyRewardUIManager* ui = display.Get()) {
        ui->ClaimEvt.RemoveAll(this);
        ui->WatchRewardAndClaimEvt.RemoveAll(this);
        ui->OnOpenEvt.RemoveAll(this);
        ui->OnCloseEvt.RemoveAll(this);
    }
}
