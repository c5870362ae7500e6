#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "game/characters/FXVisual.h"

// A pooled streak along a shot's line, drawn by the trail renderer of its own object. Busy
// (active) from Play until its lifetime has run out.
class BulletTracer : public FXVisual {
    GT_TYPE(BulletTracer, FXVisual)
public:
    static constexpr const char* kEffectId = "visual_tracer_fx";
    static constexpr float kLifetime = 0.1f;

    glm::vec3 startPoint{0};
    glm::vec3 endPoint{0};
    glm::vec3 animatedPoint{0};
    engine::Ref<engine::TrailRenderer> trailRenderer;
    float currentAnimatedTime = 0;
    // Progress through the lifetime, 0 to 1.
    float animatedThreshold = 0;

    float AnimatedTime() const { return animatedTime_; }
    void SetAnimatedTime(float value) { animatedTime_ = value; }
    bool IsAvailable() const { return isAvailable_; }
    void SetIsAvailable(bool value) { isAvailable_ = value; }

    // Appends start, then end, to the trail.
    void AddPoint(const glm::vec3& start, const glm::vec3& end);
    // Starts the lifetime; it neither moves the object nor plays particles or sound.
    void Play(const glm::vec3& position, float size) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    float animatedTime_ = 0;
    bool isAvailable_ = true;
};
