#pragma once
#include "game/npc/NPCNavigation.h"

class BotCharacterMovement;
class CharacterController;

enum class AIPathStatus : int { ON_REQUEST = 0, ON_GOING = 1 };

// Steers the NPC's movement controllers straight at the target point every physics step,
// whatever its status: an NPC pushed off a reached target walks back to it.
class NPCNavmeshSystem : public NPCNavigation {
    GT_TYPE(NPCNavmeshSystem, NPCNavigation)
public:
    bool needRotation = false;
    glm::vec3 currentPosition{0};

    AIPathStatus Status() const { return status_; }
    void SetStatus(AIPathStatus status) { status_ = status; }
    BotMovementController* MovementController() const { return movementController_.Get(); }
    BotCharacterMovement* CmController() const { return cmController_.Get(); }

    // Nothing moves until the next physics step.
    void SetTargetPosition(const glm::vec3& position, bool withRotation) override;
    // Keeps the target and the steering; callers that want the NPC to stand also stop it.
    void CancelPath() override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void Steer(CharacterController& controller, float step);
    void OnControllerStop() { needRotation = false; }

    engine::Ref<BotCharacterMovement> cmController_;
    AIPathStatus status_ = AIPathStatus::ON_REQUEST;
};
