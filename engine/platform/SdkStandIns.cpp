/*
 * Plays the part of several mobile SDKs on the local machine. A typical call appends itself to the
 * call record, reads its scripted outcome at once, and posts a completion that Dispatcher::Pump
 * runs later on the thread that pumps. The dependency check is the exception: it answers from a
 * worker thread. State lives in file-level globals, each group behind its own mutex, and user
 * callbacks run with those mutexes released so that they may call back in. Activated remote values
 * and pending notifications are also kept in files, read on first use. ResetStandIns returns the
 * state in memory to its start.
 */
#include "engine/platform/SdkStandIns.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"

namespace engine::sdk {

namespace {

using nlohmann::json;

// Must be held for as long as a pointer from Find is in use, because LoadText replaces the whole
// tree.
std::mutex g_scriptMutex;
json g_script = json::object();

// Walks the script one dot-separated part at a time, so "ads.rewarded.fill" steps into "ads", then
// "rewarded", then "fill". Gives null when a part is missing or when a value on the way is not an
// object. The caller holds g_scriptMutex, and the result points into g_script.
const json* Find(const std::string& path) {
    const json* node = &g_script;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '.')) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

void WrongType(const std::string& path, const char* wanted) {
    GT_LOG_WARNING("services.json: '" << path << "' is not " << wanted << "; the default answer is used");
}

// Covers both the lines in memory and the append to the file, so the two keep the same order.
std::mutex g_recordMutex;
std::deque<std::string> g_lines;
// Limits the copy in memory; the file on disk is not trimmed.
constexpr size_t kKeptLines = 2000;

json ToJson(const Value& v) {
    return std::visit([](const auto& x) { return json(x); }, v);
}

// A queued completion. Post knows just the delay; the due time is worked out by Pump, so posting
// threads need not read the game clock. A negative due means that no pump has seen the entry yet.
struct Pending {
    double delay;
    double due = -1;  // set on the main thread at the first pump that sees it
    std::function<void()> completion;
};
std::mutex g_dispatchMutex;
std::vector<Pending> g_pending;

// Owns the threads started by the dependency check. They are joined in the destructor too, because
// destroying a std::thread that is still joinable ends the program.
struct Workers {
    std::mutex mutex;
    std::vector<std::thread> threads;
    void JoinAll() {
        std::vector<std::thread> done;
        {
            std::lock_guard lock(mutex);
            // Taking the threads out lets the joins run without the lock; a callback on one of
            // them can then start another check without a deadlock.
            done.swap(threads);
        }
        for (auto& t : done)
            if (t.joinable()) t.join();
    }
    ~Workers() { JoinAll(); }
};
Workers g_workers;

std::mutex g_remoteMutex;
std::map<std::string, std::string> g_activated;
// True once a read has been tried, whether or not it found a file.
bool g_activatedLoaded = false;

// Replaced whole, so a crash never leaves half a file.
void SaveJson(const std::filesystem::path& file, const json& doc, const char* what) {
    // An error here is not reported by itself: if the folder is missing, the write below fails and
    // logs the reason.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!WriteFileAtomically(file.string(), doc.dump(1), &error))
        GT_LOG_WARNING(file.string() << ": " << what << " cannot be written: " << error);
}

// Values activated in an earlier run stay in force until a fetch activates new ones.
std::filesystem::path ActivatedFile() {
    return std::filesystem::path(PersistentDataPath()) / "services" / "remote-activated.json";
}

// The caller holds g_remoteMutex. Reads the file at most once until Reset clears the flag.
void LoadActivatedLocked() {
    if (g_activatedLoaded) return;
    // Set before reading, so an absent or unreadable file is not tried again, and warned about
    // again, on each lookup.
    g_activatedLoaded = true;
    const auto file = ActivatedFile();
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    try {
        const json doc = json::parse(in);
        // Throws when "values" is missing or an entry is not a string, which leads to the catch
        // below.
        for (const auto& [k, v] : doc.at("values").items()) g_activated[k] = v.get<std::string>();
    } catch (const std::exception& e) {
        // Entries copied before the failure are dropped as well, so the file counts as a whole or
        // not at all.
        g_activated.clear();
        GT_LOG_WARNING(file.string() << ": unreadable activated remote values (" << e.what() << "); using none");
    }
}

}  // namespace

void Script::LoadDefault() {
    Load((std::filesystem::path(PersistentDataPath()) / "services.json").string());
}

bool Script::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file is not a failure, but it still clears whatever script was loaded before.
        LoadText("", path);
        return true;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

bool Script::LoadText(const std::string& text, const std::string& origin) {
    std::lock_guard lock(g_scriptMutex);
    // Cleared before parsing, so text that is refused leaves an empty script and not the previous
    // one.
    g_script = json::object();
    if (text.empty()) return true;
    try {
        json parsed = json::parse(text);
        // Text such as [1, 2] is valid JSON but has no named sections for Find to step into.
        if (!parsed.is_object()) {
            GT_LOG_ERROR(origin << ": the services script must be a JSON object; the fallback answers are used");
            return false;
        }
        g_script = std::move(parsed);
        return true;
    } catch (const json::parse_error& e) {
        GT_LOG_ERROR(origin << ": malformed services script at byte " << e.byte
                            << "; the fallback answers are used");
        return false;
    }
}

double Script::Number(const std::string& path, double defaultValue) {
    std::lock_guard lock(g_scriptMutex);
    const json* v = Find(path);
    if (!v) return defaultValue;
    // Integers and fractions both pass, so 3 and 3.0 give the same answer, while a quoted "3" is
    // refused with a warning.
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
        WrongType(path, "a number");
        return defaultValue;
    }
    return v->get<double>();
}

bool Script::Flag(const std::string& path, bool defaultValue) {
    std::lock_guard lock(g_scriptMutex);
    const json* v = Find(path);
    if (!v) return defaultValue;
    // Nothing is converted: 1 or "true" in quotes gives the default, with a warning.
    if (!v->is_boolean()) {
        WrongType(path, "true or false");
        return defaultValue;
    }
    return v->get<bool>();
}

std::string Script::Text(const std::string& path, const std::string& defaultValue) {
    std::lock_guard lock(g_scriptMutex);
    const json* v = Find(path);
    if (!v) return defaultValue;
    if (!v->is_string()) {
        WrongType(path, "a text");
        return defaultValue;
    }
    return v->get<std::string>();
}

bool Script::Has(const std::string& path) {
    std::lock_guard lock(g_scriptMutex);
    // True for a value of any type, even null, so a key can be present here and still give the
    // default in a typed lookup.
    return Find(path) != nullptr;
}

std::map<std::string, std::string> Script::Object(const std::string& path) {
    std::lock_guard lock(g_scriptMutex);
    std::map<std::string, std::string> out;
    const json* v = Find(path);
    if (!v) return out;
    if (!v->is_object()) {
        WrongType(path, "an object");
        return out;
    }
    // Each value is kept as JSON text, so a string keeps its quotes while 5 becomes 5 and a nested
    // object becomes its compact text.
    for (auto it = v->begin(); it != v->end(); ++it) out[it.key()] = it.value().dump();
    return out;
}

std::string CallRecord::Path() {
    return (std::filesystem::path(PersistentDataPath()) / "services" / "sdk-calls.jsonl").string();
}

void CallRecord::Append(const std::string& sdk, const std::string& call, const Params& args) {
    // Rounds the time to whole milliseconds: 1.23456 becomes 1235 / 1000, which is 1.235.
    json line = {{"t", std::round(Time::RealtimeSinceStartup() * 1000.0) / 1000.0}, {"sdk", sdk}, {"call", call}};
    // Arguments become the keys of an object, so when a name is repeated the last value wins.
    json a = json::object();
    for (const auto& [k, v] : args) a[k] = ToJson(v);
    line["args"] = std::move(a);
    // The indent of -1 keeps the record on one line, as the line-based file needs. The replace
    // handler substitutes bytes that are not valid UTF-8, where the default handler would throw.
    std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    std::lock_guard lock(g_recordMutex);
    g_lines.push_back(text);
    // One line is added per call, so dropping one is enough to hold the limit.
    if (g_lines.size() > kKeptLines) g_lines.pop_front();
    std::error_code ec;
    std::filesystem::path file(Path());
    std::filesystem::create_directories(file.parent_path(), ec);
    // Opened and closed on each call, so a line has left the stream's buffer when the call
    // returns. Append mode keeps the lines of earlier runs.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) {
        // Warns once per process; the flag is guarded by g_recordMutex, held here. The line itself
        // stays available through Lines.
        static bool warned = false;
        if (!warned) GT_LOG_WARNING("the services call record " << file.string() << " cannot be written");
        warned = true;
        return;
    }
    out << text << '\n';
}

std::vector<std::string> CallRecord::Lines() {
    std::lock_guard lock(g_recordMutex);
    return {g_lines.begin(), g_lines.end()};
}

void Dispatcher::Post(double delaySeconds, std::function<void()> completion) {
    std::lock_guard lock(g_dispatchMutex);
    // A negative delay counts as 0, which keeps due times clear of the -1 marker.
    g_pending.push_back({std::max(0.0, delaySeconds), -1, std::move(completion)});
}

// Runs the completions that have come due, in the order they were posted. A delay counts from the
// first pump that sees the entry: with a delay of 0.5 first seen at 10.0, it runs at the first
// pump at or after 10.5. A delay of 0 runs in that first pump. Whatever a completion posts waits
// for the next pump.
void Dispatcher::Pump() {
    const double now = Time::UnscaledTime();
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(g_dispatchMutex);
        for (auto it = g_pending.begin(); it != g_pending.end();) {
            // Set once, so later pumps compare against the same moment.
            if (it->due < 0) it->due = now + it->delay;
            if (it->due <= now) {
                due.push_back(std::move(it->completion));
                it = g_pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Outside the lock: a completion may post the next step.
    for (auto& f : due)
        if (f) f();
}

// The dropped completions are not run, so their callers get no answer.
void Dispatcher::Clear() {
    std::lock_guard lock(g_dispatchMutex);
    g_pending.clear();
}

size_t Dispatcher::Pending() {
    std::lock_guard lock(g_dispatchMutex);
    return g_pending.size();
}

void AnalyticsSdk::CheckAndFixDependencies(std::function<void(std::string status)> done) {
    // The script is read here, on the caller's thread, so a later script change does not alter an
    // answer already under way.
    const double delay = Script::Number("analytics.dependencyDelay", 0);
    const std::string status = Script::Text("analytics.dependencyStatus", "Available");
    CallRecord::Append("analytics", "CheckAndFixDependencies");
    std::lock_guard lock(g_workers.mutex);
    g_workers.threads.emplace_back([delay, status, done = std::move(done)] {
        // Real seconds, not game time. The cap of 30 also bounds how long JoinAll can be kept
        // waiting by this sleep.
        if (delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(delay, 30.0)));
        if (done) done(status);
    });
}

void AnalyticsSdk::LogEvent(const std::string& name, const Params& params) {
    // Each parameter adds two entries, its value under "p." and its type under "t.": an int 3
    // named level gives p.level = 3 and t.level = "int32". JSON alone would not tell int from
    // int64. The prefixes also keep a parameter called "name" from replacing the event's own name.
    Params args{{"name", name}};
    // Indexed by the variant's alternative, so the order must match that of Value: string, long
    // long, int, double.
    static constexpr const char* kinds[] = {"string", "int64", "int32", "double"};
    for (const auto& p : params) {
        args.emplace_back("p." + p.first, p.second);
        args.emplace_back("t." + p.first, std::string(kinds[p.second.index()]));
    }
    CallRecord::Append("analytics", "LogEvent", args);
}

void AnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    CallRecord::Append("analytics", "SetUserProperty", {{"name", name}, {"value", value}});
}

void AnalyticsSdk::SetUserId(const std::string& id) {
    CallRecord::Append("analytics", "SetUserId", {{"set", id.empty() ? 0 : 1}});
}

void AnalyticsSdk::SetCrashlyticsFatal(bool fatal) {
    CallRecord::Append("crash", "ReportUncaughtExceptionsAsFatal", {{"value", fatal ? 1 : 0}});
}

void AttributionSdk::LogEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    Params args{{"name", name}};
    // The prefix keeps a value called "name" apart from the event's name.
    for (const auto& [k, v] : values) args.emplace_back("v." + k, v);
    CallRecord::Append("attribution", "LogEvent", args);
}

void RemoteConfigSdk::FetchAndActivate(double cacheHours, std::function<void(bool ok)> done) {
    CallRecord::Append("remote", "FetchAndActivate", {{"cacheHours", cacheHours}});
    // Outcome, delay and values are all taken now; the completion works from these copies even if
    // the script is replaced in the meantime.
    const bool ok = IsOnline() && Script::Flag("remote.fetchOk", true);
    const double delay = Script::Number("remote.fetchDelay", 0.2);
    auto values = Script::Object("remote.values");
    Dispatcher::Post(delay, [ok, values = std::move(values), done = std::move(done)] {
        if (ok) {
            std::lock_guard lock(g_remoteMutex);
            // Needed before the merge: without the values of the earlier run in memory, the save
            // below would replace the file with the new ones alone.
            LoadActivatedLocked();
            // Merges by key: a fetched value replaces the old one, and keys absent from this fetch
            // keep theirs.
            for (const auto& [k, v] : values) g_activated[k] = v;
            SaveJson(ActivatedFile(), json{{"values", g_activated}}, "the activated remote values");
        }
        CallRecord::Append("remote", "FetchAndActivateDone", {{"ok", ok ? 1 : 0}});
        // Runs after the lock's scope has ended, so the callback can read values through
        // Activated.
        if (done) done(ok);
    });
}

std::optional<std::string> RemoteConfigSdk::Activated(const std::string& key) {
    std::lock_guard lock(g_remoteMutex);
    LoadActivatedLocked();
    auto it = g_activated.find(key);
    if (it == g_activated.end()) return std::nullopt;
    return it->second;
}

// Clears the copy in memory and leaves the file, so the next lookup reads it again.
void RemoteConfigSdk::Reset() {
    std::lock_guard lock(g_remoteMutex);
    g_activated.clear();
    g_activatedLoaded = false;
}

namespace {
// Shared state of the ads calls, guarded by its mutex. The maps are keyed by the Format's integer
// value.
struct AdsState {
    std::mutex mutex;
    bool initialised = false;
    std::map<int, AdsSdk::Listener> listeners;
    std::map<int, int> ready;  // ads loaded and not shown
    // Failed loads so far per format, compared with the script's loadFailures.
    std::map<int, int> failuresDone;
    std::map<int, std::string> units;
    std::optional<AdsSdk::Format> showing;
    // Raised by each Show. The posted steps compare their own number with it, so only those of the
    // latest call change showing.
    uint64_t showToken = 0;
    bool bannerCreated = false;
    bool bannerVisible = false;
};
AdsState g_ads;

// The spelling used in script paths; FormatName gives the one used in the record and in AdInfo.
std::string FormatKey(AdsSdk::Format f) {
    switch (f) {
        case AdsSdk::Format::Banner: return "banner";
        case AdsSdk::Format::Interstitial: return "interstitial";
        case AdsSdk::Format::Rewarded: return "rewarded";
        case AdsSdk::Format::AppOpen: return "appOpen";
    }
    return "";
}

// Returns a copy, so callbacks can run without the lock. Called when an event is delivered, it
// finds a listener set after the load began; with none set it gives an empty one, whose callbacks
// Fire skips.
AdsSdk::Listener ListenerOf(AdsSdk::Format f) {
    std::lock_guard lock(g_ads.mutex);
    return g_ads.listeners[static_cast<int>(f)];
}

template <class Fn, class... A>
void Fire(const Fn& fn, A&&... a) {
    if (fn) fn(std::forward<A>(a)...);
}
}  // namespace

const char* AdsSdk::FormatName(Format f) {
    switch (f) {
        case Format::Banner: return "BANNER";
        case Format::Interstitial: return "INTER";
        case Format::Rewarded: return "REWARDED";
        case Format::AppOpen: return "APPOPEN";
    }
    return "";
}

void AdsSdk::Initialize(const std::string& sdkKey, std::function<void()> initialised) {
    CallRecord::Append("ads", "Initialize", {{"keySet", sdkKey.empty() ? 0 : 1}});
    Dispatcher::Post(Script::Number("ads.initDelay", 0.1), [initialised = std::move(initialised)] {
        {
            std::lock_guard lock(g_ads.mutex);
            // Set when the completion runs, not when Initialize is called, so a load requested in
            // between fails.
            g_ads.initialised = true;
        }
        CallRecord::Append("ads", "Initialized");
        // Outside the lock, because a callback that starts a load takes the same mutex.
        Fire(initialised);
    });
}

void AdsSdk::SetUserId(const std::string& id) {
    CallRecord::Append("ads", "SetUserId", {{"set", id.empty() ? 0 : 1}});
}

void AdsSdk::SetListener(Format f, Listener listener) {
    std::lock_guard lock(g_ads.mutex);
    g_ads.listeners[static_cast<int>(f)] = std::move(listener);
}

// Decides the result at once and delivers it after loadDelay. With loadFailures at 2, the first
// two loads after initialisation fail and the third succeeds.
void AdsSdk::Load(Format f, const std::string& unitId) {
    const std::string key = "ads." + FormatKey(f);
    CallRecord::Append("ads", "Load", {{"format", std::string(FormatName(f))}});
    const int failures = static_cast<int>(Script::Number(key + ".loadFailures", 0));
    bool fail;
    {
        std::lock_guard lock(g_ads.mutex);
        g_ads.units[static_cast<int>(f)] = unitId;
        // IsOnline takes the script mutex while the ads mutex is held, so code holding the script
        // mutex must not take this one.
        fail = !g_ads.initialised || g_ads.failuresDone[static_cast<int>(f)] < failures || !IsOnline();
        // A load made before initialisation fails without using up a scripted failure; one that
        // fails for being offline does count.
        if (fail && g_ads.initialised) ++g_ads.failuresDone[static_cast<int>(f)];
    }
    const int fill = std::max(1, static_cast<int>(Script::Number(key + ".fill", 1)));
    Dispatcher::Post(Script::Number(key + ".loadDelay", 0.5), [f, fail, fill] {
        if (fail) {
            CallRecord::Append("ads", "LoadFailed", {{"format", std::string(FormatName(f))}});
            Fire(ListenerOf(f).loadFailed, std::string("No fill"));
            return;
        }
        {
            std::lock_guard lock(g_ads.mutex);
            // Sets the count and does not add to it, so repeated loads do not pile up. A fill of 3
            // allows three shows from one load.
            g_ads.ready[static_cast<int>(f)] = fill;
        }
        Fire(ListenerOf(f).loaded);
    });
}

bool AdsSdk::IsReady(Format f) {
    std::lock_guard lock(g_ads.mutex);
    return g_ads.ready[static_cast<int>(f)] > 0;
}

void AdsSdk::Show(Format f) {
    const std::string key = "ads." + FormatKey(f);
    CallRecord::Append("ads", "Show", {{"format", std::string(FormatName(f))}});
    bool wasReady;
    uint64_t token;
    std::string unit;
    {
        std::lock_guard lock(g_ads.mutex);
        int& ready = g_ads.ready[static_cast<int>(f)];
        wasReady = ready > 0;
        // The ad is spent here, even when the script then makes the display fail.
        if (wasReady) --ready;
        unit = g_ads.units[static_cast<int>(f)];
        token = ++g_ads.showToken;
    }
    if (!wasReady || Script::Flag(key + ".displayFails", false)) {
        // Failure is also delivered through the dispatcher, so the listener is not called from
        // inside Show.
        Dispatcher::Post(0, [f] {
            CallRecord::Append("ads", "DisplayFailed", {{"format", std::string(FormatName(f))}});
            Fire(ListenerOf(f).displayFailed);
        });
        return;
    }
    // An app-open ad covers the screen for 2 seconds by default, the other formats for 3.
    const double seconds = Script::Number(key + ".showSeconds", f == Format::AppOpen ? 2 : 3);
    const double revenue = Script::Number(key + ".revenue", 0.002);
    const bool grant = Script::Flag("ads.rewarded.grant", true);
    // Both steps are posted together, so their delays count from the same pump. Even with
    // showSeconds at 0 this one runs first, because Pump keeps the posting order.
    Dispatcher::Post(0, [f, unit, revenue, token] {
        {
            std::lock_guard lock(g_ads.mutex);
            if (g_ads.showToken == token) g_ads.showing = f;
        }
        CallRecord::Append("ads", "Displayed", {{"format", std::string(FormatName(f))}, {"revenue", revenue}});
        auto l = ListenerOf(f);
        Fire(l.displayed);
        Fire(l.revenuePaid, AdInfo{"StandInNetwork", unit, FormatName(f), revenue});
    });
    Dispatcher::Post(seconds, [f, grant, token] {
        auto l = ListenerOf(f);
        // The reward comes before hidden, so a listener already knows the result when the ad
        // closes.
        if (f == Format::Rewarded && grant) {
            CallRecord::Append("ads", "ReceivedReward");
            Fire(l.receivedReward);
        }
        {
            std::lock_guard lock(g_ads.mutex);
            if (g_ads.showToken == token) g_ads.showing.reset();
        }
        CallRecord::Append("ads", "Hidden", {{"format", std::string(FormatName(f))}});
        Fire(l.hidden);
    });
}

void AdsSdk::CreateBanner(const std::string& unitId, int position) {
    CallRecord::Append("ads", "CreateBanner", {{"position", position}});
    std::lock_guard lock(g_ads.mutex);
    g_ads.units[static_cast<int>(Format::Banner)] = unitId;
    g_ads.bannerCreated = true;
}

void AdsSdk::SetBannerVisible(bool visible) {
    CallRecord::Append("ads", visible ? "ShowBanner" : "HideBanner");
    std::lock_guard lock(g_ads.mutex);
    g_ads.bannerVisible = visible;
}

void AdsSdk::SetBannerPosition(int position) {
    CallRecord::Append("ads", "SetBannerPosition", {{"position", position}});
}

float AdsSdk::BannerHeight() {
    // Read from the script on each call, so a newly loaded script takes effect at once.
    return static_cast<float>(Script::Number("ads.banner.height", 50));
}

std::optional<AdsSdk::Format> AdsSdk::Showing() {
    std::lock_guard lock(g_ads.mutex);
    return g_ads.showing;
}

bool AdsSdk::BannerVisible() {
    std::lock_guard lock(g_ads.mutex);
    return g_ads.bannerVisible;
}

// The show token is left running, so a step posted before the reset cannot match a show made after
// it.
void AdsSdk::Reset() {
    std::lock_guard lock(g_ads.mutex);
    g_ads.initialised = false;
    g_ads.listeners.clear();
    g_ads.ready.clear();
    g_ads.failuresDone.clear();
    g_ads.units.clear();
    g_ads.showing.reset();
    g_ads.bannerCreated = false;
    g_ads.bannerVisible = false;
}

void ReviewSdk::RequestReviewFlow(std::function<void(bool ok, std::string error)> done) {
    CallRecord::Append("review", "RequestReviewFlow");
    const bool ok = Script::Flag("review.requestOk", true);
    const std::string error = Script::Text("review.requestError", "PlayStoreNotFound");
    Dispatcher::Post(Script::Number("review.delay", 0.3), [ok, error, done = std::move(done)] {
        CallRecord::Append("review", "RequestReviewFlowDone", {{"ok", ok ? 1 : 0}});
        // The error text is passed on failure; a success carries an empty string.
        if (done) done(ok, ok ? std::string() : error);
    });
}

void ReviewSdk::LaunchReviewFlow(std::function<void(bool ok, std::string result)> done) {
    CallRecord::Append("review", "LaunchReviewFlow");
    const bool ok = Script::Flag("review.launchOk", true);
    const std::string error = Script::Text("review.launchError", "ErrorRequestingFlow");
    Dispatcher::Post(Script::Number("review.delay", 0.3), [ok, error, done = std::move(done)] {
        CallRecord::Append("review", "LaunchReviewFlowDone", {{"ok", ok ? 1 : 0}});
        // Unlike the request step, a success carries a name here too.
        if (done) done(ok, ok ? std::string("Success") : error);
    });
}

namespace {
// The pending list mirrors the file; the channels live in memory alone.
struct NotificationState {
    std::mutex mutex;
    bool loaded = false;
    std::vector<std::string> channels;
    std::vector<NotificationSdk::Pending> pending;
};
NotificationState g_notes;

std::filesystem::path NotificationFile() {
    return std::filesystem::path(PersistentDataPath()) / "services" / "notifications.json";
}

// The caller holds g_notes.mutex. Runs before the pending list is read or changed, and does its
// work once until Reload.
void LoadNotesLocked() {
    if (g_notes.loaded) return;
    g_notes.loaded = true;
    g_notes.pending.clear();
    const auto file = NotificationFile();
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    try {
        json j = json::parse(in);
        // A missing id, channel, title, text or time throws and rejects the whole file, while a
        // missing icon name becomes empty.
        for (const auto& n : j.at("pending"))
            g_notes.pending.push_back({n.at("id").get<int>(), n.at("channel").get<std::string>(),
                                       n.at("title").get<std::string>(), n.at("text").get<std::string>(),
                                       n.value("smallIcon", std::string()), n.value("largeIcon", std::string()),
                                       n.at("fireAtMicros").get<int64_t>()});
    } catch (const std::exception& e) {
        in.close();
        g_notes.pending.clear();
        std::error_code ec;
        auto aside = file;
        aside += ".corrupt";
        // Moving the file away keeps the next save from overwriting its contents.
        std::filesystem::rename(file, aside, ec);
        GT_LOG_WARNING(file.string() << ": unreadable pending notifications (" << e.what() << "); kept as "
                                     << aside.string() << ", starting anew");
    }
}

// Writes the whole list under the caller's lock. The key names must match those read in
// LoadNotesLocked.
void SaveNotesLocked() {
    json list = json::array();
    for (const auto& n : g_notes.pending)
        list.push_back({{"id", n.id}, {"channel", n.channel}, {"title", n.title}, {"text", n.text},
                        {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}, {"fireAtMicros", n.fireAtMicros}});
    SaveJson(NotificationFile(), json{{"pending", list}}, "the pending notifications");
}
}  // namespace

void NotificationSdk::RegisterChannel(const std::string& id, const std::string& name,
                                      const std::string& description, int importance) {
    CallRecord::Append("notifications", "RegisterChannel",
                       {{"id", id}, {"name", name}, {"description", description}, {"importance", importance}});
    std::lock_guard lock(g_notes.mutex);
    // Registering an id again adds no second entry, though the call is still recorded.
    if (std::find(g_notes.channels.begin(), g_notes.channels.end(), id) == g_notes.channels.end())
        g_notes.channels.push_back(id);
}

std::vector<std::string> NotificationSdk::Channels() {
    std::lock_guard lock(g_notes.mutex);
    return g_notes.channels;
}

void NotificationSdk::Send(const Pending& n) {
    CallRecord::Append("notifications", "Send",
                       {{"id", n.id}, {"channel", n.channel}, {"title", n.title}, {"fireAtMicros", static_cast<long long>(n.fireAtMicros)}});
    std::lock_guard lock(g_notes.mutex);
    // Loading comes first, otherwise the save would leave just the new notification in the file.
    LoadNotesLocked();
    // The replaced entry is removed and the new one goes to the end, so sending id 7 twice leaves
    // one entry holding the later content.
    std::erase_if(g_notes.pending, [&](const Pending& p) { return p.id == n.id; });
    g_notes.pending.push_back(n);
    SaveNotesLocked();
}

void NotificationSdk::Cancel(int id) {
    CallRecord::Append("notifications", "Cancel", {{"id", id}});
    std::lock_guard lock(g_notes.mutex);
    LoadNotesLocked();
    // An unknown id removes nothing, and the file is still written.
    std::erase_if(g_notes.pending, [&](const Pending& p) { return p.id == id; });
    SaveNotesLocked();
}

void NotificationSdk::CancelAll() {
    CallRecord::Append("notifications", "CancelAll");
    std::lock_guard lock(g_notes.mutex);
    // Needed even though the list is cleared next: an unreadable file is set aside before the save
    // replaces it.
    LoadNotesLocked();
    g_notes.pending.clear();
    SaveNotesLocked();
}

std::vector<NotificationSdk::Pending> NotificationSdk::PendingNotifications() {
    std::lock_guard lock(g_notes.mutex);
    LoadNotesLocked();
    return g_notes.pending;
}

void NotificationSdk::Reload() {
    std::lock_guard lock(g_notes.mutex);
    // The pending list need not be cleared here, as the next load does that; the channels have no
    // file to come back from.
    g_notes.loaded = false;
    g_notes.channels.clear();
}

bool IsOnline() {
    return Script::Flag("network.online", true);
}

bool Reachable() {
    // A scripted value overrides the real interfaces. Without one, IsOnline answers true while
    // this function looks at the device.
    if (Script::Has("network.online")) return Script::Flag("network.online", true);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    // Stops at the first interface that qualifies. The address is tested for null first because
    // its family is read last.
    for (ifaddrs* i = list; i && !up; i = i->ifa_next)
        up = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK) &&
             (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
    freeifaddrs(list);
    return up;
}

// The order matters: joining the workers first lets their callbacks finish, so whatever those post
// or record is dropped by the steps that follow. The files on disk stay, and stored remote values
// and notifications are read again on next use.
void ResetStandIns() {
    g_workers.JoinAll();
    Dispatcher::Clear();
    RemoteConfigSdk::Reset();
    AdsSdk::Reset();
    NotificationSdk::Reload();
    {
        std::lock_guard lock(g_recordMutex);
        g_lines.clear();
    }
    Script::LoadText("");
}

}  // namespace engine::sdk
