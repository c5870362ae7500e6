#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// The frame clock, read through static accessors as the game code expects. The World advances
// it; inside a physics step DeltaTime() reads as the step length.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    // The largest frame delta that is accumulated (longer frames are clamped).
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float dt);
    static int MaxStepsPerFrame();
    static void SetMaxStepsPerFrame(int n);

    // Scaled time since start-up (seconds, double) and its float form.
    static double TimeAsDouble();
    static float TimeSinceStart();
    static float UnscaledTime();
    // Scaled time at the last physics step.
    static float FixedTime();
    // Real seconds since start-up (unscaled and not clamped).
    static double RealtimeSinceStartup();
    static int64_t FrameCount();
    static bool InFixedStep();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // The device's local wall clock in whole microseconds. Tests may replace the source.
    static int64_t LocalClockMicros();
    static void SetLocalClockSource(std::function<int64_t()> source);

    // Used by the World only.
    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        int maxStepsPerFrame = 8;
        double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
        float frameDelta = 0;  // the scaled frame delta, kept while fixed steps run
        int64_t frameCount = 0;
        bool inFixedStep = false;
        int targetFrameRate = 60;
    };
    static State& Mutable();
    static void Reset();
};

}  // namespace engine
