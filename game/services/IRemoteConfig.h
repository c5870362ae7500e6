#pragma once
#include <memory>
#include <string>
#include <type_traits>

class IRemoteConfig {
public:
    // Created and completed by the service; callers keep the pointer and poll isDone.
    struct LoadOperation {
        bool isDone = false;
    };

    virtual ~IRemoteConfig() = default;
    virtual float InterstitialAdCappingTime() const = 0;
    virtual float OpenAdsCappingTime() const = 0;
    virtual bool EnableOpenAds() const = 0;
    virtual int ShowRateAfterMission() const = 0;
    virtual bool ShowRateEnableForThisCountry() const = 0;
    virtual bool ForceOnlineSession() const = 0;
    virtual bool ShowRateEnableForCountry(const std::string& countryCode) = 0;
    virtual bool GetABValueAsBool(const std::string& key) = 0;
    virtual std::string GetABValueAsString(const std::string& key) = 0;
    virtual int GetABValueAsInt(const std::string& key) = 0;
    virtual float GetABValueAsFloat(const std::string& key) = 0;

    // A remote value of one of the four kinds below, or the caller's default.
    template <class T>
    T GetValue(const std::string& key, T defaultValue) {
        if constexpr (std::is_same_v<T, bool>)
            return GetBool(key, defaultValue);
        else if constexpr (std::is_integral_v<T>)
            return static_cast<T>(GetInt(key, static_cast<int>(defaultValue)));
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(GetFloat(key, static_cast<float>(defaultValue)));
        else
            return GetString(key, std::string(defaultValue));
    }
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;

    // Starts the fetch once; later calls return the same operation while it exists.
    virtual std::shared_ptr<LoadOperation> LoadOnlineValues() = 0;
};
