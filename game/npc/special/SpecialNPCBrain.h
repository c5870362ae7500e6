#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/entity/Entity.h"
#include "game/npc/special/INPCBrain.h"

namespace Core::AI::Special {

class INPCMove;
class INPCCombat;
class INPCHealth;

// Chases the local player in a straight line; strictly within `stopDistance` it stops, aims with
// a random error and attacks.
class SpecialNPCBrain : public Entity, public INPCBrain {
    GT_TYPE(SpecialNPCBrain, Entity)
public:
    float stopDistance = 3;
    float attackError = 0;
    float attackErrorRadius = 1.5f;
    engine::Ref<engine::Transform> Target;

    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool TransferID(Entity*) override { return false; }
    void Execute() override;
    bool HasID() const { return hasId_; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Begin();
    engine::Ref<INPCMove> movementSystem_;
    engine::Ref<INPCCombat> combatSystem_;
    engine::Ref<INPCHealth> healthSystem_;
    engine::Event<int> onRemoveRequestEvt_;
    bool hasId_ = false;
};

}  // namespace Core::AI::Special
