#pragma once
// Captures the log lines at or above a level while it lives.
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace gridtown::testing {

class LogCapture {
public:
    explicit LogCapture(engine::LogLevel min = engine::LogLevel::Warning) {
        token_ = engine::Log::AddListener([this, min](engine::LogLevel level, std::string_view line) {
            if (level < min) return;
            // Worker threads of the platform stand-ins log too.
            std::lock_guard lock(mutex_);
            lines.emplace_back(line);
            levels_.push_back(level);
        });
    }
    ~LogCapture() { engine::Log::RemoveListener(token_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The captured lines, oldest first.
    std::vector<std::string> lines;

    // True when some captured line contains the text.
    bool Contains(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // The first line at this level containing every fragment; empty when none does.
    std::string Find(engine::LogLevel level, std::initializer_list<std::string_view> fragments) const {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (levels_[i] != level) continue;
            bool all = true;
            for (auto f : fragments) all = all && lines[i].find(f) != std::string::npos;
            if (all) return lines[i];
        }
        return {};
    }
    // The lines at exactly this level.
    std::vector<std::string> LinesAt(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < lines.size(); ++i)
            if (levels_[i] == level) out.push_back(lines[i]);
        return out;
    }
    size_t Count(engine::LogLevel level) const {
        size_t n = 0;
        for (auto l : levels_) n += l == level;
        return n;
    }
    // Every line, one per row, for a failure message.
    std::string Text() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines.clear();
        levels_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<engine::LogLevel> levels_;
    int token_ = 0;
};

}  // namespace gridtown::testing
