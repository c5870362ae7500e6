#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/Interactive.h"

// A window whose panels slide open or shut with the interact action.
class WindowInteractive : public Interactive {
    GT_TYPE(WindowInteractive, Interactive)
public:
    // One panel: its local positions when open and when shut.
    struct DoorGraphic {
        GT_RECORD(DoorGraphic)
    public:
        engine::Ref<engine::Transform> DoorTransform;
        glm::vec3 OpenAngle{0};
        glm::vec3 CloseAngle{0};
    };

    float interactTime = 1;
    std::vector<DoorGraphic> doors;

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
