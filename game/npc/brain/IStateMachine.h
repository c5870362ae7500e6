#pragma once
#include <memory>

struct MachineStatusState;
namespace engine {
class GameObject;
}

namespace Core::AI {

class AIBaseState;

// What the shared graph assets see of one NPC's brain. The status record is handed out and
// taken back whole: change a field by reading a copy, changing it and writing it back.
class IStateMachine {
public:
    virtual ~IStateMachine() = default;
    virtual MachineStatusState StatusState() const = 0;
    virtual void SetStatusState(const MachineStatusState& state) = 0;
    virtual const std::shared_ptr<AIBaseState>& CurrentState() const = 0;
    virtual void SetCurrentState(std::shared_ptr<AIBaseState> state) = 0;
    // The scene object that carries the machine.
    virtual engine::GameObject& TargetObject() const = 0;
    virtual int MachineID() const = 0;
    virtual void SetMachineID(int id) = 0;
    // The state the NPC falls back to.
    virtual const std::shared_ptr<AIBaseState>& InitialState() const = 0;
};

}  // namespace Core::AI
