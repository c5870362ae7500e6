#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace BrickBracker {

// A fired ball: flies along its direction, bounces off boxes and, once it meets a wall, flies
// straight home and switches off. It gives up 3 s after it started moving.
class Ball : public engine::Component, public engine::ICollisionListener2D {
    GT_TYPE(Ball, engine::Component)
public:
    static constexpr float kMoveSpeed = 5;
    static constexpr float kLifetime = 3;

    glm::vec2 starPosition{0};
    glm::vec3 direction{0, 1, 0};
    float speed = 15;
    engine::Ref<engine::Rigidbody2D> myBody;
    bool deactiveGM = false;
    engine::Event<Ball*> OnDeath;
    bool move = false;

    void Init() { move = true; }
    void MoveToStarPosition();
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine ReturnHome();
    float moving_ = 0;
    bool returning_ = false;
};

}  // namespace BrickBracker
