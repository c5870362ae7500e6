/*
 * Prints messages to stderr and passes them to registered listeners. One mutex guards the listener
 * list and the printing, while the level and the listener count are atomics that can be read
 * without it. Write copies the listeners under the lock and calls them after releasing it.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    int nextToken = 1;
    std::vector<std::pair<int, std::function<void(LogLevel, std::string_view)>>> listeners;
};
// Built on first call, so code running during static initialisation can already log or register.
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        default: return "off";
    }
}
}  // namespace

std::atomic<int> Log::level_{static_cast<int>(LogLevel::Info)};
std::atomic<int> Log::listenerCount_{0};

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::vector<std::function<void(LogLevel, std::string_view)>> listeners;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        LogLevel current = Level();
        // The level filters stderr only; listeners get every message that reaches this method.
        if (level >= current && current != LogLevel::Off)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        // Copies the functions, so a listener removed after this point can still receive this
        // message.
        for (auto& [token, fn] : s.listeners) listeners.push_back(fn);
    }
    // Outside the lock: a listener may log again.
    for (auto& fn : listeners) fn(level, message);
}

void Log::SetLevel(LogLevel level) { level_.store(static_cast<int>(level)); }

LogLevel Log::Level() { return static_cast<LogLevel>(level_.load()); }

// Matches the exact lower-case spelling; on failure out keeps its old value.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<const char*, LogLevel> kNames[] = {
        {"debug", LogLevel::Debug}, {"info", LogLevel::Info},   {"warning", LogLevel::Warning},
        {"warn", LogLevel::Warning}, {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (auto& [n, l] : kNames)
        if (name == n) {
            out = l;
            return true;
        }
    return false;
}

int Log::AddListener(std::function<void(LogLevel, std::string_view)> fn) {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Tokens only count up, so removing a listener never frees its number for a later one.
    int token = State().nextToken++;
    State().listeners.emplace_back(token, std::move(fn));
    listenerCount_.store(static_cast<int>(State().listeners.size()));
    return token;
}

void Log::RemoveListener(int token) {
    std::lock_guard<std::mutex> lock(State().mutex);
    // An unknown token matches nothing and leaves the list as it was.
    std::erase_if(State().listeners, [&](auto& p) { return p.first == token; });
    listenerCount_.store(static_cast<int>(State().listeners.size()));
}

}  // namespace engine
