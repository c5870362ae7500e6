#pragma once
#include "engine/core/Ref.h"
#include "game/framework/entity/Interactive.h"
#include "game/framework/travel/TaxiUIController.h"

// A taxi stand: using it toggles the destination list, then it cools down for some frames.
class TaxiStandController : public Interactive {
    GT_TYPE(TaxiStandController, Interactive)
public:
    engine::Ref<TaxiUIController> _taxiUIController;
    // Frames, so the cool-down's length follows the frame rate.
    int timeInteracting = 0;
    int currentTime = 0;

    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool TransferID(Entity* targetEntity) override;
    void OnSpawned(int spawnedId) override { id = spawnedId; }
    bool IsInteractable() const override { return true; }
    void OnInteract(Interactor* interactor) override;

protected:
    void Update() override {
        if (currentTime > 0) --currentTime;
    }

private:
    engine::Event<int> onRemoveRequestEvt_;
};
