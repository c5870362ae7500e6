#pragma once
#include <glm/vec3.hpp>

enum class JumpStage : int { NONE = 0, START = 1, AIR = 2, FALLING = 3, LAND = 4 };

// The read view of a character's movement that presentation, sound and the aim rig use.
class IMovementBehaviour {
public:
    virtual ~IMovementBehaviour() = default;
    virtual glm::vec3 CurrentVelocity() const = 0;
    virtual bool IsGrounded() const = 0;
    virtual bool IsSprint() const = 0;
    // Magnitude of the last input.
    virtual float speed() const = 0;
    virtual void Reset() = 0;
    virtual ::JumpStage JumpStage() const = 0;
    // Progress of the START, AIR and LAND phases, 0 to 1.
    virtual float NormalizeStartAirTime() const = 0;
    virtual float NormalizeAirTime() const = 0;
    virtual float NormalizeEndTime() const = 0;
    // True while the character does not move.
    virtual bool OnStationary() const = 0;
    virtual void SetOnStationary(bool value) = 0;
};
