/*
 * Runs a full-screen colour cover as a small state machine split over two callbacks. Setting
 * startFade asks for a fade, Update turns the request into a direction and a starting time, and
 * OnOverlay draws the cover, then advances time, alpha and the one-pixel texture. Start has to run
 * first, since it creates the texture and subscribes the drawing.
 */
#include "game/ui/CameraFade.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/Texture.h"

GT_DEFINE_TYPE(CameraFade, "CameraFade") {
    t.Field("startFade", &CameraFade::startFade)
        .Field("speedScale", &CameraFade::speedScale)
        .Field("fadeColor", &CameraFade::fadeColor)
        .Field("Curve", &CameraFade::Curve)
        .Field("startFadedOut", &CameraFade::startFadedOut);
}

CameraFade::CameraFade() : Curve(DefaultCurve()) {}

engine::AnimationCurve CameraFade::DefaultCurve() {
    return engine::AnimationCurve({{0, 1, 0, 0}, {0.5f, 0.5f, -1.5f, -1.5f}, {1, 0, 0, 0}});
}

void CameraFade::Start() {
    // Written as a negation so that NaN, which fails the comparison, is replaced too.
    if (!(speedScale > 0)) {
        GT_CLOG_WARNING("speedScale " << speedScale << " is not above 0; 1 is used");
        speedScale = 1;
    }
    if (Curve.Length() == 0) {
        GT_CLOG_WARNING("fade curve has no keys; the default curve is used");
        Curve = DefaultCurve();
    }
    alpha = startFadedOut ? 1.0f : 0.0f;
    texture = std::make_shared<engine::Texture2D>(1, 1);
    SetPixel();
    if (engine::OverlayPass* pass = engine::OverlayPass::Ensure()) pass->drawing.Add(this, &CameraFade::OnOverlay);
}

void CameraFade::SetPixel() {
    if (!texture) return;
    texture->SetPixel(0, 0, engine::Color(fadeColor.r, fadeColor.g, fadeColor.b, alpha));
    texture->Apply();
}

void CameraFade::FadeInOut(float seconds) {
    StartRoutine(FadeInOutRoutine(seconds));
}

engine::Routine CameraFade::FadeInOutRoutine(float seconds) {
    startFade = true;
    co_await engine::WaitForSeconds(seconds);
    startFade = true;
}

void CameraFade::Update() {
    // A request raised during a fade stays in startFade until direction is back at 0, so
    // FadeInOut's second request is kept even when its wait is shorter than the covering.
    if (direction != 0 || !startFade) return;
    startFade = false;
    if (alpha >= 1) {
        direction = 1;
        time = 0;
        alpha = 1;
    } else {
        direction = -1;
        time = 1;
        alpha = 0;
    }
}

void CameraFade::OnOverlay() {
    if (!IsActiveAndEnabled()) return;
    if (alpha > 0) {
        if (engine::OverlayPass* pass = engine::OverlayPass::Ensure()) pass->DrawFullScreen(texture);
    }
    if (direction == 0) return;
    time += engine::Time::DeltaTime() * static_cast<float>(direction) * speedScale;
    // Covering with the default curve at speedScale 1: after 0.5 s time has gone from 1 to 0.5 and
    // alpha is 0.5; at time 0 alpha is 1 and the fade stops.
    alpha = Curve.Evaluate(time);
    SetPixel();
    if (alpha <= 0 || alpha >= 1) direction = 0;
}
