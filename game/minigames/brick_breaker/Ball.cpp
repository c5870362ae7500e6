/*
 * Flies a ball, bounces it and brings it home. Init sets move, Update then advances the ball, and
 * a boundary hit hands the movement to ReturnHome. Both the time limit and the arrival home set
 * deactiveGM, which the next Update turns into the actual switch-off.
 */
#include "game/minigames/brick_breaker/Ball.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "game/minigames/brick_breaker/Box.h"

GT_DEFINE_TYPE(BrickBracker::Ball, "BrickBreakerBall") {
    t.Field("speed", &BrickBracker::Ball::speed);
}

namespace BrickBracker {

void Ball::Start() {
    myBody = GetGameObject().GetComponent<engine::Rigidbody2D>();
}

// Resets the flight for a reused ball; move and deactiveGM were already cleared when it switched
// off.
void Ball::OnEnable() {
    moving_ = 0;
    returning_ = false;
}

void Ball::Update() {
    if (deactiveGM) {
        OnDeath.Raise(this);
        GetGameObject().SetActive(false);
        // Listeners last for one flight and must be added again before the next.
        OnDeath.Clear();
        if (engine::Rigidbody2D* body = myBody.Get()) body->SetVelocity(glm::vec2(0));
        deactiveGM = false;
        move = false;
        return;
    }
    if (!move) return;
    const float dt = engine::Time::DeltaTime();
    moving_ += dt;
    if (moving_ >= kLifetime) deactiveGM = true;
    engine::Transform& t = GetTransform();
    t.SetPosition(t.GetPosition() + direction * kMoveSpeed * dt);
}

void Ball::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (engine::GameObject* other = collision.gameObject) {
        if (other->CompareTag("Box")) {
            if (Box* box = other->GetComponent<Box>()) box->ReduceHp(1);
        } else if (other->CompareTag("Boundary")) {
            MoveToStarPosition();
        }
    }
    if (collision.contacts.empty()) return;
    const glm::vec3 n(collision.contacts[0].normal, 0);
    // Mirrors the direction about the contact normal: (1, 1, 0) meeting normal (0, -1) has dot -1
    // and becomes (1, -1, 0).
    direction = direction - 2 * glm::dot(direction, n) * n;
    direction.z = 0;
}

void Ball::MoveToStarPosition() {
    // Touching a boundary again on the way home must not start a second routine.
    if (returning_) return;
    returning_ = true;
    StartRoutine(ReturnHome());
}

engine::Routine Ball::ReturnHome() {
    for (;;) {
        engine::Transform& t = GetTransform();
        const glm::vec2 at(t.GetPosition());
        const glm::vec2 to = starPosition - at;
        const float left = glm::length(to);
        if (left <= 1e-4f) break;
        // Stops Update from moving the ball as well while this routine steers it.
        move = false;
        // Capped at the distance left, so the ball lands on its start instead of overshooting:
        // with 0.05 left and a step of 0.1, it moves 0.05.
        const float step = std::min(left, kMoveSpeed * engine::Time::DeltaTime());
        const glm::vec2 next = at + (left > 0 ? to / left * step : glm::vec2(0));
        t.SetPosition(glm::vec3(next, 0));
        co_await engine::WaitForFrame();
    }
    deactiveGM = true;
}

}  // namespace BrickBracker
