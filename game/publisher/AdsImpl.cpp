/*
 * Serves the game's ad requests with gating, reloading and reporting. AdsImpl decides whether an
 * ad may show and passes it to AdsMediation, which holds the unit ids and the SDK listeners.
 * Interstitial, rewarded and app-open ads load at initialization, load again when one closes, and
 * retry after a growing delay when a load fails. A rewarded outcome returns through a single
 * stored callback, and paid revenue goes from the listeners through OnAdPaidCallback to the
 * analytics. Initialize has to come before the first ad request, because it reads the unit ids and
 * starts the SDK.
 */
#include "game/publisher/AdsImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/publisher/AnalyticsImpl.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(AdsMediation, "AdsMediation") {
    t.Field("bannerPosition", &AdsMediation::bannerPosition);
}
GT_DEFINE_TYPE(AdsAlternative, "AdsAlternative") {}
GT_DEFINE_TYPE(AdsImpl, "AdsImpl") {
    t.Field("adsMediation", &AdsImpl::adsMediation);
    t.Field("adsAlternative", &AdsImpl::adsAlternative);
}

namespace sdk = engine::sdk;
using Sdk = sdk::AdsSdk;

namespace {

// Without an analytics plugin the event is dropped and the ad flow goes on unchanged.
void Event(const char* name) {
    if (IAnalytics* a = ThirdPartyPlugin::Analytics()) a->LogEventCustom(name);
}

void EventWithError(const char* name, const std::string& error) {
    if (IAnalytics* a = ThirdPartyPlugin::Analytics()) a->LogEventCustom(name, "errormsg", AnalyticsValue(error));
}

// Used for AdsMediation's timestamps. The capping checks in AdsImpl read TimeAsDouble instead, so
// times from the two classes should not be subtracted from each other.
double RealTime() {
    return engine::Time::RealtimeSinceStartup();
}

// Callers keep going after the call returns; the outcome always comes later.
void CallBackLater(IAds::OnRewardAdFinished callback, bool outcome) {
    // An empty callback is dropped here, so ShowRewardAd can hand over the pending one without
    // testing it.
    if (callback) sdk::Dispatcher::Post(0, [callback = std::move(callback), outcome] { callback(outcome); });
}

}  // namespace

// Seconds to wait, doubling with each failure in a row: attempt 1 gives 2, attempt 3 gives 8, and
// attempt 6 or later stays at 64. The clamp also makes 0 or less count as 1.
double AdsMediation::RetryDelay(int attempt) {
    return std::pow(2.0, std::clamp(attempt, 1, 6));
}

void AdsMediation::Initialize() {
    bannerId_ = sdk::Script::Text("units.banner");
    interstitialId_ = sdk::Script::Text("units.interstitial");
    rewardedId_ = sdk::Script::Text("units.rewarded");
    appOpenAdsId_ = sdk::Script::Text("units.appOpen");
    // SDK callbacks can arrive after this component is gone, so they hold a Ref and test it
    // instead of capturing this.
    engine::Ref<AdsMediation> self(this);
    Sdk::SetUserId(AnalyticsImpl::InstallId());
    // The formats are set up only once the SDK reports that it is ready, since each setup creates
    // or loads its ad straight away.
    Sdk::Initialize(sdk::Script::Text("sdkKey"), [self] {
        AdsMediation* me = self.Get();
        if (!me) return;
        GT_LOG_INFO("Initialized");
        me->InitializeBanner();
        me->InitializeInterstitialAd();
        me->InitializeRewardAd();
        me->InitializeAppOpenAd();
    });
}

// A failed banner load is only logged; the retry counters belong to the other three formats.
void AdsMediation::InitializeBanner() {
    Sdk::Listener l;
    l.loaded = [] { GT_LOG_INFO("Banner_OnAdLoadedEvent"); };
    l.loadFailed = [](const std::string&) { GT_LOG_INFO("Banner_OnAdLoadFailedEvent"); };
    l.clicked = [] { GT_LOG_INFO("Banner_OnAdClickedEvent"); };
    engine::Ref<AdsMediation> self(this);
    l.revenuePaid = [self](const Sdk::AdInfo& info) {
        if (AdsMediation* me = self.Get()) me->ReportRevenue(info);
    };
    // The listener goes in before the banner is created, so that it hears the first load result.
    Sdk::SetListener(Format::Banner, std::move(l));
    Sdk::CreateBanner(bannerId_, bannerPosition);
    GT_LOG_INFO("Create banner at position: " << BannerPositionName(static_cast<IAds::BannerPosition>(bannerPosition)));
}

void AdsMediation::InitializeInterstitialAd() {
    engine::Ref<AdsMediation> self(this);
    Sdk::Listener l;
    l.loaded = [self] {
        // A successful load ends the run of failures, so the next failure waits 2 seconds again.
        if (AdsMediation* me = self.Get()) me->interstitialRetryAttempt = 0;
    };
    l.loadFailed = [self](const std::string& error) {
        AdsMediation* me = self.Get();
        if (!me) return;
        me->Retry(me->interstitialRetryAttempt, &AdsMediation::LoadIntersitital);
        EventWithError("inters_load_failed", error);
    };
    l.displayFailed = [self] {
        if (AdsMediation* me = self.Get()) me->LoadIntersitital();
    };
    l.hidden = [self] {
        AdsMediation* me = self.Get();
        if (!me) return;
        me->LoadIntersitital();
        me->lastTimeCloseInterAds = RealTime();
    };
    l.displayed = [self] {
        // Replaces the time of the request, set in ShowInterstitialAd, with the time the ad really
        // appeared.
        if (AdsMediation* me = self.Get()) me->lastTimeShowInterAds = RealTime();
        Event("inters_displayed");
    };
    l.revenuePaid = [self](const Sdk::AdInfo& info) {
        if (AdsMediation* me = self.Get()) me->ReportRevenue(info);
    };
    Sdk::SetListener(Format::Interstitial, std::move(l));
    LoadIntersitital();
}

void AdsMediation::InitializeRewardAd() {
    engine::Ref<AdsMediation> self(this);
    Sdk::Listener l;
    l.loaded = [self] {
        GT_LOG_INFO("Rewarded_OnAdLoadedEvent");
        if (AdsMediation* me = self.Get()) me->rewardedRetryAttempt = 0;
    };
    l.loadFailed = [self](const std::string& error) {
        GT_LOG_INFO("Rewarded_OnAdLoadFailedEvent");
        AdsMediation* me = self.Get();
        if (!me) return;
        me->Retry(me->rewardedRetryAttempt, &AdsMediation::LoadRewardedAd);
        EventWithError("rewarded_ad_load_failed", error);
    };
    l.displayFailed = [self] {
        GT_LOG_INFO("Rewarded_OnAdDisplayFailedEvent");
        AdsMediation* me = self.Get();
        if (!me) return;
        // The caller still hears the outcome: no reward.
        me->FinishRewarded(false);
        me->LoadRewardedAd();
    };
    l.displayed = [] {
        GT_LOG_INFO("Rewarded_OnAdDisplayedEvent");
        Event("rewarded_ad_displayed");
    };
    l.clicked = [] {
        GT_LOG_INFO("Rewarded_OnAdClickedEvent");
        Event("rewarded_ad_clicked");
    };
    l.receivedReward = [self] {
        GT_LOG_INFO("Rewarded_OnAdReceivedRewardEvent");
        // Only noted here; the caller hears of it when the ad closes. An ad closed without this
        // event leaves the flag false, and the outcome is no reward.
        if (AdsMediation* me = self.Get()) me->isUserClaimedRewarded = true;
        Event("rewarded_ad_completed");
    };
    l.hidden = [self] {
        GT_LOG_INFO("Rewarded_OnAdHiddenEvent");
        AdsMediation* me = self.Get();
        if (!me) return;
        me->FinishRewarded(me->isUserClaimedRewarded);
        me->LoadRewardedAd();
    };
    l.revenuePaid = [self](const Sdk::AdInfo& info) {
        if (AdsMediation* me = self.Get()) me->ReportRevenue(info);
    };
    Sdk::SetListener(Format::Rewarded, std::move(l));
    LoadRewardedAd();
}

// Follows the interstitial's load and retry cycle, but a failed load sends no analytics event.
void AdsMediation::InitializeAppOpenAd() {
    engine::Ref<AdsMediation> self(this);
    Sdk::Listener l;
    l.loaded = [self] {
        if (AdsMediation* me = self.Get()) me->appOpenAdRetryAttempt = 0;
    };
    l.loadFailed = [self](const std::string&) {
        if (AdsMediation* me = self.Get()) me->Retry(me->appOpenAdRetryAttempt, &AdsMediation::LoadAppOpenAds);
    };
    l.hidden = [self] {
        AdsMediation* me = self.Get();
        if (!me) return;
        me->LoadAppOpenAds();
        me->lastTimeCloseAppOpenAds = RealTime();
    };
    l.revenuePaid = [self](const Sdk::AdInfo& info) {
        if (AdsMediation* me = self.Get()) me->ReportRevenue(info);
    };
    Sdk::SetListener(Format::AppOpen, std::move(l));
    LoadAppOpenAds();
}

// Ends the pending rewarded request. The callback is moved out and the state cleared before it is
// called, so a callback that asks for another rewarded ad does not have its new request wiped. A
// call with nothing pending only resets the flag.
void AdsMediation::FinishRewarded(bool outcome) {
    auto callback = std::move(OnRewardedAdFinished);
    // Moving from a callback does not promise to leave it empty, so it is cleared explicitly.
    OnRewardedAdFinished = nullptr;
    isUserClaimedRewarded = false;
    if (callback) callback(outcome);
}

// Takes the format's own counter by reference and raises it before computing the delay, so the
// first failure waits 2 seconds and the second 4. If the new load fails too, its listener comes
// back here, and this goes on until a load succeeds.
void AdsMediation::Retry(int& attempt, void (AdsMediation::*load)()) {
    ++attempt;
    StartRoutine(RetryLater(RetryDelay(attempt), load));
}

engine::Routine AdsMediation::RetryLater(double seconds, void (AdsMediation::*load)()) {
    co_await engine::WaitForSeconds(static_cast<float>(seconds));
    (this->*load)();
}

// Shared by the listeners of all four formats. Revenue reported before AdsImpl::Initialize has set
// the callback is dropped.
void AdsMediation::ReportRevenue(const Sdk::AdInfo& info) {
    if (OnAdPaidCallback)
        OnAdPaidCallback(sdk::Script::Text("platform", "StandInMediation"), info.network, info.unitId, info.format,
                         info.revenue, "usd");
}

void AdsMediation::ShowInterstitialAd() {
    lastTimeShowInterAds = RealTime();
    Sdk::Show(Format::Interstitial);
}

void AdsMediation::ShowRewardAd(IAds::OnRewardAdFinished callback) {
    // A newer request replaces the pending one, which hears no reward.
    CallBackLater(std::move(OnRewardedAdFinished), false);
    OnRewardedAdFinished = std::move(callback);
    Sdk::Show(Format::Rewarded);
}

void AdsMediation::ShowAppOpenAd() {
    lastTimeShowAppOpenAds = RealTime();
    Sdk::Show(Format::AppOpen);
}

void AdsMediation::ShowBanner(bool enable) {
    // Repeated requests stop here, so the SDK hears only about changes.
    if (enable == bannerEnableStatus) return;
    bannerEnableStatus = enable;
    Sdk::SetBannerVisible(enable);
}

void AdsMediation::SetBannerPosition(int position) {
    // Stored as well as passed on, because InitializeBanner creates the banner at this position.
    bannerPosition = position;
    Sdk::SetBannerPosition(position);
}

float AdsMediation::BannerHeight() const {
    return Sdk::BannerHeight();
}

bool AdsMediation::IsInterstitialAdAvailable() const {
    return Sdk::IsReady(Format::Interstitial);
}
bool AdsMediation::IsRewardAdAvailable() const {
    return Sdk::IsReady(Format::Rewarded);
}
bool AdsMediation::IsAppOpenAdAvailable() const {
    return Sdk::IsReady(Format::AppOpen);
}
// Runs at setup, after an ad closes or fails to display, and from Retry.
void AdsMediation::LoadIntersitital() {
    Sdk::Load(Format::Interstitial, interstitialId_);
}
void AdsMediation::LoadRewardedAd() {
    Sdk::Load(Format::Rewarded, rewardedId_);
}
void AdsMediation::LoadAppOpenAds() {
    Sdk::Load(Format::AppOpen, appOpenAdsId_);
}

void AdsImpl::Awake() {
    // A reference already set is kept; only an empty one is filled from the same object.
    if (!adsMediation) adsMediation = GetGameObject().GetComponent<AdsMediation>();
    if (!adsAlternative) adsAlternative = GetGameObject().GetComponent<AdsAlternative>();
}

// Adds the component when none was found, so the callers here use the result without a null test.
AdsMediation* AdsImpl::Mediation() {
    if (!adsMediation) adsMediation = GetGameObject().AddComponent<AdsMediation>();
    return adsMediation.Get();
}

float AdsImpl::GetBannerHeight() {
    return Mediation()->BannerHeight();
}

void AdsImpl::ShowBanner(bool isEnable) {
    Mediation()->ShowBanner(isEnable);
}

void AdsImpl::SetBannerPosition(BannerPosition bannerPosition) {
    Mediation()->SetBannerPosition(static_cast<int>(bannerPosition));
}

bool AdsImpl::IsInterstitialReady() {
    return Mediation()->IsInterstitialAdAvailable();
}
bool AdsImpl::IsRewardedAdReady() {
    return Mediation()->IsRewardAdAvailable();
}
bool AdsImpl::IsAppOpenAdsReady() {
    return Mediation()->IsAppOpenAdAvailable();
}

// The events mark how far a request got: called, past the capping time, eligible. With a capping
// time of 120 and the last ad at 100, a request at 200 is refused (100 < 120) and one at 220
// passes.
void AdsImpl::ShowInterstitial() {
    if (isRemoveAds_) return;
    Event("inters_api_called");
    const IRemoteConfig* remote = ThirdPartyPlugin::RemoteConfig();
    const double capping = remote ? remote->InterstitialAdCappingTime() : 120;
    const double now = engine::Time::TimeAsDouble();
    if (now - lastTimeOpenInterstitialAd < capping) return;
    Event("inters_pass_capping_time");
    if (!IsInterstitialReady()) return;
    Event("inters_api_eligible");
    // Stamped only when an ad is about to show, so refused requests do not restart the capping
    // time. ShowAppOpenAds reads this stamp too.
    lastTimeOpenInterstitialAd = now;
    Mediation()->ShowInterstitialAd();
}

// Does not look at isRemoveAds_, unlike the other two full-screen formats, and has no capping
// time. When no ad is ready the callback hears false through the dispatcher; otherwise it waits
// until the ad closes or fails to display.
void AdsImpl::ShowRewardedAd(OnRewardAdFinished callback) {
    Event("rewarded_api_called");
    if (!IsRewardedAdReady()) {
        CallBackLater(std::move(callback), false);
        return;
    }
    Event("rewarded_ad_eligible");
    Mediation()->ShowRewardAd(std::move(callback));
}

void AdsImpl::ShowAppOpenAds() {
    if (isRemoveAds_) return;
    GT_CLOG_INFO("Show app open ads!");
    const IRemoteConfig* remote = ThirdPartyPlugin::RemoteConfig();
    // Without a remote config, app-open ads count as enabled and the capping time below is 30
    // seconds.
    if (remote && !remote->EnableOpenAds()) return;
    GT_CLOG_INFO("Enable open ads!");
    Event("appopen_api_called");
    const double now = engine::Time::TimeAsDouble();
    if (now - lastTimeOpenAppOpenAd < (remote ? remote->OpenAdsCappingTime() : 30)) return;
    GT_CLOG_INFO("Enough time to open ads!");
    Event("appopen_pass_capping_time");
    if (!IsAppOpenAdsReady()) return;
    GT_CLOG_INFO("Open ads available");
    // Keeps an app-open ad from following closely on an interstitial, whatever the remote config
    // says: an interstitial at 100 blocks app-open ads until 130.
    if (now - lastTimeOpenInterstitialAd < 30) return;
    GT_CLOG_INFO("last time open inter ads success");
    Event("appopen_api_eligible");
    lastTimeOpenAppOpenAd = now;
    Mediation()->ShowAppOpenAd();
    GT_CLOG_INFO("Ok show!");
}

void AdsImpl::Initialize() {
    Mediation()->Initialize();
    engine::Ref<AdsImpl> self(this);
    // Mediation only knows this callback, not AdsImpl; the Ref lets it outlive this component.
    Mediation()->OnAdPaidCallback = [self](const std::string& platform, const std::string& source,
                                           const std::string& unitName, const std::string& adFormat,
                                           double revenue, const std::string& currency) {
        if (AdsImpl* me = self.Get()) me->OnAdPaid(platform, source, unitName, adFormat, revenue, currency);
    };
}

void AdsImpl::OnAdPaid(const std::string& platform, const std::string& source, const std::string& unitName,
                       const std::string& adFormat, double revenue, const std::string& currency) {
    // Revenue is logged only when an AnalyticsImpl is registered; otherwise the report ends here.
    if (auto* analytics = ThirdPartyPlugin::GetCustom<AnalyticsImpl>())
        analytics->LogEventAdPaid(platform, source, unitName, adFormat, revenue, currency);
}
