#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/framework/entity/Interactive.h"
#include "game/framework/TeleportData.h"

// A door into or out of an interior: hides a HUD part, fades to black, runs its entry's
// commands, moves the player and fades back, all as one sequence on the command queue.
class TeleportInteractive : public Interactive {
    GT_TYPE(TeleportInteractive, Interactive)
public:
    bool _isInteractable = true;
    std::shared_ptr<TeleportData> teleportData;
    engine::Ref<engine::GameObject> teleGraphic;
    engine::TemplateRef refMaker;
    std::string uiPlayerCanvas;
    bool lockTele = false;

    // The callback is not used.
    void Init(std::shared_ptr<TeleportData> data, const std::function<void()>& callback = nullptr);
    // Nothing in the game calls it: a door locked at creation stays locked for the scene.
    void ShowTele();

    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    // A door's id is never transferred.
    bool TransferID(Entity* targetEntity) override;
    void OnSpawned(int) override {}
    bool IsInteractable() const override { return _isInteractable; }
    void OnInteract(Interactor* interactor) override;

private:
    engine::Event<int> onRemoveRequestEvt_;
};
