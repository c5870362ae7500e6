#pragma once
#include <atomic>
#include <string>

#include "engine/core/Component.h"
#include "game/services/IAnalytics.h"
#include "game/services/IThirdparty.h"

// The analytics SDK's one-time start: the dependency check completes on a worker thread and sets
// IsInit whatever its outcome, so the remote configuration waiting on it goes on.
class AnalyticsSdkInit {
public:
    static void EnsureInit();
    static bool IsInit() { return isInit_.load(); }
    static bool HasApp() { return hasApp_.load(); }
    // Tests: a new run.
    static void Reset();

private:
    static inline std::atomic<bool> isInit_{false};
    static inline std::atomic<bool> hasApp_{false};
    static inline std::atomic<bool> started_{false};
};

// Analytics events to the analytics SDK, with most of them copied to the attribution SDK.
class AnalyticsImpl : public engine::Component, public IAnalytics, public IThirdparty {
    GT_TYPE(AnalyticsImpl, engine::Component)
public:
    void LogEventCustom(const std::string& name) override;
    void LogEventCustom(const std::string& name, const std::string& param) override;
    void LogEventCustom(const std::string& name, const std::string& param, const AnalyticsValue& value) override;
    void SetUserProperties(const std::string& name, const AnalyticsValue& value) override;
    void LogEventUserPassTutorial(const std::string& tutorialId) override;
    void LogEventUserPassMission(const std::string& missionId) override;
    void LogEventUserUnlockAchievement(const std::string& achivementId) override;
    void LogEventPurchaseIAPItem(const std::string& itemId, const std::string& currencyCode,
                                 double value) override;
    void LogEventChangeGameCurrency(const std::string& currency, int value, const std::string& eventType,
                                    const std::string& eventParam) override;
    void Initialize() override;

    // Ad revenue, reported by the ads service.
    void LogEventAdPaid(const std::string& platform, const std::string& source, const std::string& unitName,
                        const std::string& adFormat, double revenue, const std::string& currency);

    // The per-install id, made once and kept in the preference store.
    static std::string InstallId();
};
