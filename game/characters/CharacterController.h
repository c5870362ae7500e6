/*
 * Holds the tuning values, the request methods and the state of ground movement and the timed
 * jump. Callers set _speed and give a direction through Move or MoveToDestination;
 * ProcessMoveUpdate then uses both, and the IMovementBehaviour getters report the outcome.
 * Requests are remembered between steps, so a direction stays in force until another request or a
 * stop replaces it.
 */
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/IMovementBehaviour.h"
#include "game/framework/entity/CharacterComponent.h"

namespace engine {
class CharacterMotor;
class Rigidbody;
}  // namespace engine
class CharacterCombat;

// The movement of every character: turns move requests into ground movement on the kinematic
// character motor of the same object, turns the character and runs the timed jump.
class CharacterController : public CharacterComponent, public IMovementBehaviour {
    GT_TYPE(CharacterController, CharacterComponent)
public:
    float rotationRate = 540;
    float acceleration = 20;
    float deceleration = 20;
    float groundFriction = 8;
    float airFriction = 0.5f;
    float jumpImpulse = 6.5f;
    float airControl = 0.3f;
    glm::vec3 gravity{0, -9.81f, 0};
    float stopDist = 1;
    // Lengths in seconds of the jump's START, LAND and AIR phases; AIR ends sooner on a touchdown.
    float _defaultStartJumpTime = 0.2f;
    float _defaultLandJumpTime = 0.3f;
    float _defaultAirTime = 1.2f;
    // Target speed in units per second; written directly by the player controller and NPC actions.
    float _speed = 0;

    // A jump landed from the FALLING phase.
    engine::Event<> OnEndJump;

    // IMovementBehaviour
    glm::vec3 CurrentVelocity() const override;
    bool IsGrounded() const override;
    bool IsSprint() const override { return isSprint_; }
    // Length of the last input given to Move, not units per second; MoveToDestination leaves it
    // unchanged.
    float speed() const override { return inputSpeed_; }
    void Reset() override;
    ::JumpStage JumpStage() const override { return jumpStage_; }
    float NormalizeStartAirTime() const override;
    float NormalizeAirTime() const override;
    float NormalizeEndTime() const override;
    bool OnStationary() const override { return onStationary_; }
    void SetOnStationary(bool value) override { onStationary_ = value; }

    void SetIsSprint(bool value) { isSprint_ = value; }
    // Does nothing here: the grounded state comes from the motor, and a subclass may override
    // this.
    virtual void SetIsGrounded(bool) {}
    void EnableComponent(bool isEnable) override;
    virtual void ProcessMoveUpdate(float deltaTime);
    virtual void Rotate(const glm::vec3& forward, float delta);
    // Faces the horizontal part of dir at once.
    void Rotate(const glm::vec3& dir);
    virtual void MoveToDestination(const glm::vec3& destination);
    // Stop(true) also ends a sprint; Stop(false) does not bring it back.
    virtual void Stop(bool isStop);
    virtual void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    virtual glm::vec3 CalcJumpImpulse() const;

    void Move(float horizontal, float vertical, const glm::vec3& forward);
    void Jump();
    void SetSpeed(float value) { _speed = value; }
    bool IsAtDestination(const glm::vec3& position) const;
    float DistanceToTarget(const glm::vec3& destination) const;

    glm::vec3 MovementDirection() const { return _movementDirection; }
    bool IsStopRequested() const { return isStop; }
    engine::CharacterMotor* Motor() const { return _characterMovement.Get(); }

protected:
    void Awake() override;
    void Update() override;

    CharacterCombat* Combat();

    engine::Ref<engine::CharacterMotor> _characterMovement;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<CharacterCombat> _characterCombat;
    glm::vec3 _movementDirection{0};
    bool isSprint_ = false;
    float inputSpeed_ = 0;
    ::JumpStage jumpStage_ = ::JumpStage::NONE;
    // Seconds left in the phases; 0 means not running or run out.
    float _jumpStartTime = 0, _jumpOnAirTime = 0, _jumpEndTime = 0;
    // Set once the launch of the current AIR stage has been handled, so it is not repeated each
    // step.
    bool _jumpAir = false;
    // Cleared by Move and MoveToDestination, so a later move request overrides an earlier stop.
    bool isStop = false;
    bool onStationary_ = false;

private:
    void UpdateJump(float dt);
    void LaunchJump();
};
