#pragma once
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// The engine's log: lines go to stderr at or above the level (set by --log-level), and to any
// listener (tests capture lines through one).
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool ParseLevel(std::string_view name, LogLevel& out);
    // Returns a token for RemoveListener. Listeners see every line, whatever the level.
    static int AddListener(std::function<void(LogLevel, std::string_view)> fn);
    static void RemoveListener(int token);

    static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
    static void Info(std::string_view m) { Write(LogLevel::Info, m); }
    static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    static void Error(std::string_view m) { Write(LogLevel::Error, m); }
};

// Stream-style helper: GT_LOG_ERROR("missing " << name);
#define GT_LOG_AT(level, expr)                                   \
    do {                                                         \
        std::ostringstream gt_log_os_;                           \
        gt_log_os_ << expr;                                      \
        ::engine::Log::Write(level, gt_log_os_.str());           \
    } while (0)
#define GT_LOG_DEBUG(expr) GT_LOG_AT(::engine::LogLevel::Debug, expr)
#define GT_LOG_INFO(expr) GT_LOG_AT(::engine::LogLevel::Info, expr)
#define GT_LOG_WARNING(expr) GT_LOG_AT(::engine::LogLevel::Warning, expr)
#define GT_LOG_ERROR(expr) GT_LOG_AT(::engine::LogLevel::Error, expr)

}  // namespace engine
