#pragma once
#include "engine/core/Event.h"
#include "game/framework/entity/Interactive.h"

// Doors and windows: the interact action toggles the target state and starts one move of
// interactTime seconds, which each frame carries forward from where the parts are now. An act
// during the move is ignored, not queued. Both start shut without moving their parts.
class OpenCloseInteractive : public Interactive {
    GT_TYPE(OpenCloseInteractive, Interactive)
public:
    // Seconds of one move; 0 or less moves in a single step.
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
    // One frame of the move: progress in [0, 1], 1 on the frame that lands on the target.
    virtual void MoveToward(float progress) = 0;

private:
    engine::Event<int> onRemoveRequestEvt_;
};
