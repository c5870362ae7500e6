#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Texture2D;
}

// A full-screen colour cover over the main camera, drawn by the engine's overlay pass and
// advanced there once per frame (headless too). With the default curve covering runs the curve
// from 1 down to 0 (opacity 0 to 1) and uncovering from 0 up to 1, one curve second each at
// speedScale 1. A request made while a fade runs waits for it to end.
class CameraFade : public engine::Component {
    GT_TYPE(CameraFade, engine::Component)
public:
    CameraFade();

    bool startFade = false;
    float speedScale = 1;
    engine::Color fadeColor{0, 0, 0, 1};
    engine::AnimationCurve Curve;
    bool startFadedOut = false;

    std::shared_ptr<engine::Texture2D> texture;
    float alpha = 0;
    int direction = 0;  // +1 uncovering, -1 covering, 0 idle
    float time = 0;

    static engine::AnimationCurve DefaultCurve();

    // Cover now; uncover once `seconds` (game time) have passed and the cover is complete.
    void FadeInOut(float seconds);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine FadeInOutRoutine(float seconds);
    void OnOverlay();
    void SetPixel();
};
