#pragma once
// Local stand-ins of the analytics, attribution, remote-config, ads-mediation, review and
// notification SDKs a mobile build would link. Their answers come from services.json in the data
// folder; every call they receive is appended as one JSON line to services/sdk-calls.jsonl there,
// so a player or a test sees what would have been sent. Keys and unit ids never reach that record.
#include <atomic>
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

// Scripted reachability: "network.online", true unless scripted.
bool IsOnline();

// Stand-in state that outlives a world (tests reset it between cases).
void ResetStandIns();

}  // namespace engine::sdk
