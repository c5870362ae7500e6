#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/framework/commands/IObjectCommand.h"
#include "game/framework/entity/Interactive.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class CharacterCustomize;
class HaiSalonUIContext;
class InteractiveCommand;

// The salon in the city: a visit fades out, swaps the player for the chair copy and the door
// attendant for the stylist, and opens the salon screen; leaving swaps them back.
class HairSalonInteractive : public Interactive {
    GT_TYPE(HairSalonInteractive, Interactive)
public:
    engine::Ref<HaiSalonUIContext> haiSalonUIContext;
    std::vector<engine::Ref<engine::GameObject>> objects;
    engine::Ref<engine::Transform> posInHairSalon, posOutHairSalon;
    std::shared_ptr<InteractiveCommand> command;
    engine::Ref<CharacterCustomize> PlayerCutter;
    engine::Ref<engine::GameObject> NPCSale, NPCCutter;

    bool IsInteract() const { return isInteract_; }
    Interactor* CurrentInteracter() const { return currentInteracter_.Get(); }

    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool IsInteractable() const override { return true; }
    bool TransferID(Entity* targetEntity) override;
    void OnSpawned(int id) override;
    void OnInteract(Interactor* interactor) override;
    void OnQuitInteracrt();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Fade(std::function<void()> atDark);

    engine::Event<int> onRemoveRequestEvt_;
    bool isInteract_ = false;
    engine::Ref<Interactor> currentInteracter_;
    CommandList inCommands_, outCommands_;
};
