#include "game/characters/BulletTracer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(BulletTracer, "BulletTracer") {}

void BulletTracer::Awake() {
    trailRenderer = GetComponent<engine::TrailRenderer>();
    isAvailable_ = true;
}

void BulletTracer::AddPoint(const glm::vec3& start, const glm::vec3& end) {
    startPoint = animatedPoint = start;
    endPoint = end;
    if (engine::TrailRenderer* trail = trailRenderer.Get()) {
        trail->AddPosition(start);
        trail->AddPosition(end);
    }
}

void BulletTracer::Play(const glm::vec3&, float) {
    isAvailable_ = false;
    animatedTime_ = currentAnimatedTime = kLifetime;
}

void BulletTracer::Update() {
    if (currentAnimatedTime > 0) {
        currentAnimatedTime -= engine::Time::DeltaTime();
        animatedThreshold = (animatedTime_ - currentAnimatedTime) / animatedTime_;
    }
    // A countdown that lands exactly on 0 has run out too; waiting for "below 0" would keep such a
    // tracer busy for good and grow the pool by one every shot.
    if (currentAnimatedTime <= 0) GetGameObject().SetActive(false);
}

void BulletTracer::OnDisable() {
    FXVisual::OnDisable();
    // A pooled tracer is reused: its last shot's points must not join the next shot's.
    if (engine::TrailRenderer* trail = trailRenderer.Get()) trail->Clear();
}
