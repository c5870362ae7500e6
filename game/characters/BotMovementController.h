#pragma once
#include "game/characters/CharacterController.h"

// An NPC's movement without the character motor: moves the object's rigid body once per physics
// step along its direction, at the height of a short ground probe, with no gravity.
class BotMovementController : public CharacterController {
    GT_TYPE(BotMovementController, CharacterController)
public:
    glm::vec3 CurrentVelocity() const override { return _currentVelocity; }
    bool IsGrounded() const override { return isGrounded_; }
    void SetIsGrounded(bool value) override {
        isGrounded_ = value;
        settled_ = false;
    }
    void EnableComponent(bool) override {}
    void Rotate(const glm::vec3& forward, float delta) override;
    using CharacterController::Rotate;
    void MoveToDestination(const glm::vec3& destination) override;
    void Stop(bool isStop) override;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) override;
    // True freezes the bot (crowd and hit reactions); false lets it move again.
    void DisableMovingPhysics(bool isDisable);

    glm::vec3 lastPosition{0};
    // A settled bot (grounded, asked for no movement, unmoved) skips its steps: the crowd's many
    // standing people. Off by default; the guards' scenarios rely on every step running.
    bool skipWhileSettled = false;
    // Raised by every Stop(true): the NPC's navigation drops its turn-while-moving flag.
    engine::Event<> OnStopEvt;

protected:
    void Awake() override;
    void Start() override;
    void Update() override {}
    void FixedUpdate() override;

private:
    bool isGrounded_ = false;
    glm::vec3 _currentVelocity{0};
    // Grounded with no movement asked for, at settledAt_: until something moves it or asks it to
    // move, a step would probe and land on the same result, so steps are skipped.
    bool settled_ = false;
    glm::vec3 settledAt_{0};
};
