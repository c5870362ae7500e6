#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/characters/IWalkOverPickup.h"
#include "game/framework/ISuddenObject.h"
#include "game/framework/entity/Interactive.h"
#include "game/ui/WeaponCrateUI.h"
#include "game/ui/rewards/ChestRewardConfig.h"

// A weapon chest a sudden event drops in the city. Walking into it on foot opens the crate popup
// with coins claimed at once and a weapon for a rewarded ad that pays both; after a claim or a
// refused ad it tells its event it is gone and deactivates.
class ChestInteractiveSpawn : public Interactive, public IWalkOverPickup, public ISuddenObject {
    GT_TYPE(ChestInteractiveSpawn, Interactive)
public:
    static constexpr const char* kCoinCurrency = "COIN_TYPE";

    std::shared_ptr<ChestRewardConfig> config;
    // The crate popup; a pooled chest left without one uses the scene's.
    engine::Ref<WeaponCrateUI> CanvasObject;

    std::string interRewardId;
    int interRewardQuantity = 0;
    std::string rewardedId;
    int rewardedQuantity = 0;

    // Interactive
    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool TransferID(Entity*) override { return false; }
    void OnSpawned(int) override {}
    bool IsInteractable() const override { return true; }
    void OnInteract(Interactor* interactor) override;
    Kind PickupKind() const override { return Kind::ChestInteractiveSpawn; }

    // ISuddenObject
    bool IsActive() const override;
    const std::string& EventID() const override { return eventId_; }
    void SetEventID(const std::string& value) override { eventId_ = value; }
    engine::Event<const std::string&>& OnDestroyedEvt() override { return onDestroyedEvt_; }
    bool IsOutOfSight(float dist) const override;
    void Reset() override { onDestroyedEvt_.Clear(); }
    void ForceDestroy() override;

    // The popup's two claim buttons.
    void OnClaimInterReward();
    void OnClaimRewardedReward();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RequestId();
    WeaponCrateUI* Popup() const;
    void Detach();
    void Pay(const std::string& rewardId, int quantity) const;
    void ShowAndFinish(std::vector<ClaimPopupResultUI::ClaimDataMessage> messages,
                       const std::vector<std::string>& received);
    void Finish();

    std::string eventId_;
    engine::Event<const std::string&> onDestroyedEvt_;
    engine::Event<int> onRemoveRequestEvt_;
};
