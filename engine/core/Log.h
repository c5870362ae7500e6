#pragma once
#include <atomic>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// The engine's log: lines go to stderr at or above the level (set by --log-level), and to any
// listener (tests capture lines through one). Write lines through the GT_LOG_* and GT_CLOG_*
// macros below, which build the text only when someone will read it.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool ParseLevel(std::string_view name, LogLevel& out);
    // Returns a token for RemoveListener. Listeners see every line, whatever the level.
    static int AddListener(std::function<void(LogLevel, std::string_view)> fn);
    static void RemoveListener(int token);

    // True when a line at this level reaches stderr or a listener.
    static bool IsEnabled(LogLevel level) {
        if (listenerCount_.load(std::memory_order_relaxed) > 0) return true;
        int current = level_.load(std::memory_order_relaxed);
        return current != static_cast<int>(LogLevel::Off) && static_cast<int>(level) >= current;
    }

private:
    static std::atomic<int> level_;
    static std::atomic<int> listenerCount_;
};

namespace log_detail {
// "Type 'object': ", the prefix of a line about one object; "Type: " for a record, which has
// no name.
template <class T>
void WriteOwner(std::ostream& os, const T& owner) {
    if constexpr (requires { owner.GetName(); })
        os << owner.GetType().Name() << " '" << owner.GetName() << "': ";
    else
        os << owner.GetType().Name() << ": ";
}
// The file's name without its folders.
constexpr const char* BaseName(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    return base;
}
}  // namespace log_detail

}  // namespace engine

// Stream-style lines: GT_LOG_ERROR("missing " << name). The stream runs only when the level is on.
#define GT_LOG_AT(level, expr)                                        \
    do {                                                              \
        if (::engine::Log::IsEnabled(level)) {                        \
            std::ostringstream gt_log_os_;                            \
            gt_log_os_ << expr;                                       \
            ::engine::Log::Write(level, gt_log_os_.str());            \
        }                                                             \
    } while (0)
#define GT_LOG_DEBUG(expr) GT_LOG_AT(::engine::LogLevel::Debug, expr)
#define GT_LOG_INFO(expr) GT_LOG_AT(::engine::LogLevel::Info, expr)
#define GT_LOG_WARNING(expr) GT_LOG_AT(::engine::LogLevel::Warning, expr)
#define GT_LOG_ERROR(expr) GT_LOG_AT(::engine::LogLevel::Error, expr)

// A line about one object (a component, a data asset, a record), prefixed "Type 'name': ". The
// GT_CLOG_* forms are for use inside its own members and name *this.
#define GT_LOG_OBJ_AT(level, owner, expr)                             \
    do {                                                              \
        if (::engine::Log::IsEnabled(level)) {                        \
            std::ostringstream gt_log_os_;                            \
            ::engine::log_detail::WriteOwner(gt_log_os_, (owner));    \
            gt_log_os_ << expr;                                       \
            ::engine::Log::Write(level, gt_log_os_.str());            \
        }                                                             \
    } while (0)
#define GT_CLOG_DEBUG(expr) GT_LOG_OBJ_AT(::engine::LogLevel::Debug, *this, expr)
#define GT_CLOG_INFO(expr) GT_LOG_OBJ_AT(::engine::LogLevel::Info, *this, expr)
#define GT_CLOG_WARNING(expr) GT_LOG_OBJ_AT(::engine::LogLevel::Warning, *this, expr)
#define GT_CLOG_ERROR(expr) GT_LOG_OBJ_AT(::engine::LogLevel::Error, *this, expr)

// Fail fast: when cond holds, log an error naming the function, file and line, and return
// (GT_FAIL_IF_V returns ret). The GT_CFAIL_IF forms add the "Type 'name': " prefix of *this.
#define GT_FAIL_WHERE_ \
    " (" << __func__ << ", " << ::engine::log_detail::BaseName(__FILE__) << ":" << __LINE__ << ")"
#define GT_FAIL_IF(cond, msg)                       \
    do {                                            \
        if (cond) {                                 \
            GT_LOG_ERROR(msg << GT_FAIL_WHERE_);    \
            return;                                 \
        }                                           \
    } while (0)
#define GT_FAIL_IF_V(cond, ret, msg)                \
    do {                                            \
        if (cond) {                                 \
            GT_LOG_ERROR(msg << GT_FAIL_WHERE_);    \
            return ret;                             \
        }                                           \
    } while (0)
#define GT_CFAIL_IF(cond, msg)                      \
    do {                                            \
        if (cond) {                                 \
            GT_CLOG_ERROR(msg << GT_FAIL_WHERE_);   \
            return;                                 \
        }                                           \
    } while (0)
#define GT_CFAIL_IF_V(cond, ret, msg)               \
    do {                                            \
        if (cond) {                                 \
            GT_CLOG_ERROR(msg << GT_FAIL_WHERE_);   \
            return ret;                             \
        }                                           \
    } while (0)
