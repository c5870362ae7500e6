#pragma once
#include <string>
#include <variant>

// A parameter or property value of any of the kinds analytics carries.
using AnalyticsValue = std::variant<bool, int, long long, float, double, std::string>;

// The value's default text form: "True"/"False", shortest round-trip numbers, strings as they are.
std::string AnalyticsValueText(const AnalyticsValue& value);

// Fire and forget.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEventCustom(const std::string& name) = 0;
    virtual void LogEventCustom(const std::string& name, const std::string& param) = 0;
    virtual void LogEventCustom(const std::string& name, const std::string& param,
                                const AnalyticsValue& value) = 0;
    virtual void SetUserProperties(const std::string& name, const AnalyticsValue& value) = 0;
    virtual void LogEventUserPassTutorial(const std::string& tutorialId) = 0;
    virtual void LogEventUserPassMission(const std::string& missionId) = 0;
    virtual void LogEventUserUnlockAchievement(const std::string& achivementId) = 0;
    virtual void LogEventPurchaseIAPItem(const std::string& itemId, const std::string& currencyCode,
                                         double value) = 0;
    virtual void LogEventChangeGameCurrency(const std::string& currency, int value,
                                            const std::string& eventType, const std::string& eventParam) = 0;
};
