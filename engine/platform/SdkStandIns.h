#pragma once
// Local stand-ins of the analytics, attribution, remote-config, ads-mediation, review and
// notification SDKs a mobile build would link. Their answers come from services.json in the data
// folder; every call they receive is appended as one JSON line to services/sdk-calls.jsonl there,
// so a player or a test sees what would have been sent. Keys and unit ids never reach that record.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine::sdk {

// The scripted answers. A missing file leaves every answer at its default; a malformed one is
// logged with its position and also gives the defaults.
class Script {
public:
    // services.json in the data folder.
    static void LoadDefault();
    // False (after a log line) when the file exists but cannot be used.
    static bool Load(const std::string& path);
    // Tests: the script as JSON text; empty text clears it.
    static bool LoadText(const std::string& text, const std::string& origin = "script");

    // "section.key" lookups; a value of another type is logged once and gives the default.
    static double Number(const std::string& path, double defaultValue);
    static bool Flag(const std::string& path, bool defaultValue);
    static std::string Text(const std::string& path, const std::string& defaultValue = {});
    static bool Has(const std::string& path);
    // The remote values: key -> JSON text of the value.
    static std::map<std::string, std::string> Object(const std::string& path);
};

using Value = std::variant<std::string, long long, int, double>;
using Params = std::vector<std::pair<std::string, Value>>;

// The call record. Thread-safe; each line is {"t":seconds since start,"sdk":..,"call":..,"args":{..}}.
class CallRecord {
public:
    static std::string Path();
    static void Append(const std::string& sdk, const std::string& call, const Params& args = {});
    // Tests: the record's lines of this run, oldest first.
    static std::vector<std::string> Lines();
};

// Completions of the stand-ins reach the main thread here, after their scripted delay in
// unscaled game seconds. Post is thread-safe; Pump runs on the main thread once a frame.
class Dispatcher {
public:
    static void Post(double delaySeconds, std::function<void()> completion);
    static void Pump();
    // Drops everything pending (a new world in tests).
    static void Clear();
    static size_t Pending();
};

class AnalyticsSdk {
public:
    // Completes on a worker thread with "Available" or the scripted status.
    static void CheckAndFixDependencies(std::function<void(std::string status)> done);
    static void LogEvent(const std::string& name, const Params& params = {});
    static void SetUserProperty(const std::string& name, const std::string& value);
    // The id is held by the stand-in; the record only notes that one was set.
    static void SetUserId(const std::string& id);
    static void SetCrashlyticsFatal(bool fatal);
};

class AttributionSdk {
public:
    static void LogEvent(const std::string& name, const std::map<std::string, std::string>& values);
};

class RemoteConfigSdk {
public:
    // Fetches (or answers from a fetch younger than cacheHours) and activates; completes through
    // the dispatcher with false when offline or the script fails the fetch.
    static void FetchAndActivate(double cacheHours, std::function<void(bool ok)> done);
    // The activated value as JSON text, if the key was activated.
    static std::optional<std::string> Activated(const std::string& key);
    static void Reset();
};

// The ads-mediation SDK: four formats, each with one ad loaded at a time. Events arrive through
// the dispatcher. Script, per format f in banner/interstitial/rewarded/appOpen:
// "ads.f.loadDelay" (s), "ads.f.loadFailures" (how many loads fail first), "ads.f.displayFails",
// "ads.f.fill" (ads one load makes ready, 1), "ads.f.showSeconds" (how long a shown ad covers the game), "ads.f.revenue";
// "ads.rewarded.grant" (reward granted), "ads.initDelay", "ads.banner.height" (pixels).
class AdsSdk {
public:
    enum class Format { Banner, Interstitial, Rewarded, AppOpen };
    struct AdInfo {
        std::string network;
        std::string unitId;
        std::string format;
        double revenue = 0;
    };
    struct Listener {
        std::function<void()> loaded;
        std::function<void(std::string error)> loadFailed;
        std::function<void()> displayFailed;
        std::function<void()> displayed;
        std::function<void()> clicked;
        std::function<void()> receivedReward;
        std::function<void()> hidden;
        std::function<void(const AdInfo&)> revenuePaid;
    };

    static const char* FormatName(Format f);
    // The key is held, never recorded; initialised arrives through the dispatcher.
    static void Initialize(const std::string& sdkKey, std::function<void()> initialised);
    static void SetUserId(const std::string& id);
    static void SetListener(Format f, Listener listener);
    static void Load(Format f, const std::string& unitId);
    static bool IsReady(Format f);
    static void Show(Format f);
    static void CreateBanner(const std::string& unitId, int position);
    static void SetBannerVisible(bool visible);
    static void SetBannerPosition(int position);
    static float BannerHeight();
    // What covers the screen now, for the placeholder overlay.
    static std::optional<Format> Showing();
    static bool BannerVisible();
    static void Reset();
};

// The store's two-step in-app review. Script: "review.requestOk", "review.launchOk", "review.delay".
class ReviewSdk {
public:
    // ok, or false with the error's name.
    static void RequestReviewFlow(std::function<void(bool ok, std::string error)> done);
    // The flow's result code by name: "Success" or the scripted error.
    static void LaunchReviewFlow(std::function<void(bool ok, std::string result)> done);
};

// Local notifications on channels. The pending ones persist in services/notifications.json in
// the data folder; an unreadable file is kept aside as .corrupt and a new one started.
class NotificationSdk {
public:
    struct Pending {
        int id = 0;
        std::string channel;
        std::string title;
        std::string text;
        std::string smallIcon;
        std::string largeIcon;
        int64_t fireAtMicros = 0;  // on the local clock
    };
    static void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                                int importance);
    static std::vector<std::string> Channels();
    // Replaces a pending notification with the same id.
    static void Send(const Pending& notification);
    static void Cancel(int id);
    static void CancelAll();
    static std::vector<Pending> PendingNotifications();
    // Tests: forget the loaded state so the next call reads the file again.
    static void Reload();
};

// Whether the stand-ins answer as online: "network.online", true unless scripted.
bool IsOnline();
// The device's reachability: "network.online" when scripted, else whether a non-loopback
// interface is up with an address. Never sends anything.
bool Reachable();

// Stand-in state that outlives a world (tests reset it between cases).
void ResetStandIns();

}  // namespace engine::sdk
