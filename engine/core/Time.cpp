/*
 * Holds the clock in one file-level State: the getters read it, and code that advances time writes
 * it through Mutable(). While inFixedStep is set, the delta and the scaled time both switch to
 * their fixed-step values, so gameplay code reads a matching pair. Reset() restores State's
 * defaults but leaves an installed wall-clock source in place.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
Time::State g_state;
std::function<int64_t()> g_clock;

int64_t SystemLocalMicros() {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t us = duration_cast<microseconds>(now.time_since_epoch()).count();
    std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // The offset is in seconds east of UTC, so UTC+2 adds 7200 * 1000000 microseconds. The cast
    // comes first so the product is formed in 64 bits even where long has 32.
    return us + static_cast<int64_t>(local.tm_gmtoff) * 1000000;
}
}  // namespace

Time::State& Time::Mutable() { return g_state; }
void Time::Reset() { g_state = State{}; }

float Time::DeltaTime() { return g_state.inFixedStep ? g_state.fixedDeltaTime : g_state.deltaTime; }
float Time::UnscaledDeltaTime() { return g_state.unscaledDeltaTime; }
float Time::TimeScale() { return g_state.timeScale; }
// Negative scales become 0, which stops scaled time rather than running it backwards.
void Time::SetTimeScale(float scale) { g_state.timeScale = scale < 0 ? 0 : scale; }
float Time::FixedDeltaTime() { return g_state.fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) {
    // Zero or negative lengths are ignored and the previous step stays.
    if (dt > 0) g_state.fixedDeltaTime = dt;
}
float Time::MaximumDeltaTime() { return g_state.maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float dt) {
    if (dt > 0) g_state.maximumDeltaTime = dt;
}
int Time::MaxStepsPerFrame() { return g_state.maxStepsPerFrame; }
void Time::SetMaxStepsPerFrame(int n) { g_state.maxStepsPerFrame = n < 1 ? 1 : n; }
double Time::TimeAsDouble() { return g_state.inFixedStep ? g_state.fixedTime : g_state.time; }
float Time::TimeSinceStart() { return static_cast<float>(TimeAsDouble()); }
float Time::UnscaledTime() { return static_cast<float>(g_state.unscaledTime); }
float Time::FixedTime() { return static_cast<float>(g_state.fixedTime); }
double Time::RealtimeSinceStartup() { return g_state.realtime; }
int64_t Time::FrameCount() { return g_state.frameCount; }
bool Time::InFixedStep() { return g_state.inFixedStep; }
int Time::TargetFrameRate() { return g_state.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { g_state.targetFrameRate = fps; }

int64_t Time::LocalClockMicros() { return g_clock ? g_clock() : SystemLocalMicros(); }
void Time::SetLocalClockSource(std::function<int64_t()> source) { g_clock = std::move(source); }

}  // namespace engine
