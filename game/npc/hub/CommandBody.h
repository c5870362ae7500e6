#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class CharacterMotor;
}
namespace Core::AI {
class ICommandSystem;
}
class BotCharacterMovement;
class NPCBrainStateMachine;
class NPCNavmeshSystem;

// The parts of an NPC the walking and seating commands switch: its movement controller, its
// navigation and its kinematic motor, as its brain caches them (each may be absent).
struct CommandBody {
    NPCBrainStateMachine* brain = nullptr;
    BotCharacterMovement* move = nullptr;
    NPCNavmeshSystem* navigation = nullptr;
    engine::CharacterMotor* motor = nullptr;

    static CommandBody Of(Core::AI::ICommandSystem& behaviour);
    // Switches on, or off, the ones present.
    void Enable(bool isEnabled) const;
    // The controller halts and the NPC is put at position, facing along the rotation.
    void Blink(const glm::vec3& position) const;
    void Halt() const;
    void MoveTo(const glm::vec3& target, float speed, bool sprint) const;
};
