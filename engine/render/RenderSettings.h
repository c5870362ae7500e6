#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Light;

// Scene-wide lighting: ambient light, distance fog, the sky gradient cameras clear to, and the
// sun (the directional light lit shaders use; the brightest active one when unset).
struct RenderSettings {
    static RenderSettings& Get();
    static void Reset();

    Color ambientLight{0.35f, 0.38f, 0.45f, 1};
    bool fog = false;
    Color fogColor{0.6f, 0.68f, 0.78f, 1};
    float fogStartDistance = 50, fogEndDistance = 400;
    Color skyTop{0.25f, 0.45f, 0.8f, 1}, skyHorizon{0.72f, 0.8f, 0.9f, 1}, skyBottom{0.35f, 0.33f, 0.3f, 1};
    Light* sun = nullptr;  // not owned; cleared when that light goes away
};

// Named quality levels with what they change. Level changes raise no event; readers poll.
struct QualityLevel {
    std::string name;
    int pixelLightCount = 4;
    float shadowDistance = 50;
    float lodBias = 1;
    int antiAliasing = 0;
    float renderScale = 1;  // of the window size, when no fixed resolution is set
    int maxParticles = 1000;
};

class QualitySettings {
public:
    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> Names();
    static int GetQualityLevel();
    // Clamped to the known levels.
    static void SetQualityLevel(int level);
    static const QualityLevel& Current();
    // Overrides of the current level's values (reset by SetQualityLevel).
    static void SetRenderScale(float scale);
    static float RenderScale();
    static void SetPixelLightCount(int n);
    static int PixelLightCount();
};

}  // namespace engine
