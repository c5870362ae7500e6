#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/Interactive.h"

// A hinged door the player swings open or shut with the interact action.
class DoorInteractive : public Interactive {
    GT_TYPE(DoorInteractive, Interactive)
public:
    engine::Ref<engine::Transform> DoorTransform;
    // Euler degrees of the open pose; shut is the identity rotation.
    glm::vec3 openAngle{0, 90, 0};
    // Seconds of one swing.
    float interactTime = 1;

    bool _isOpen = false;
    float _currentTime = 0;
    float _currentDelta = 0;

    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool TransferID(Entity* targetEntity) override;
    void OnSpawned(int) override {}
    void OnInteract(Interactor* interactor) override;

    bool IsMoving() const { return _currentTime > 0; }

protected:
    void Update() override;

private:
    engine::Event<int> onRemoveRequestEvt_;
};
