#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/customisation/WeaponGameplayContext.h"

// Reports each ammunition pack bought to the activity tracker, through a hook the services
// library installs when it loads (nothing is reported without it).
class LogWeaponGameplay : public engine::Component {
    GT_TYPE(LogWeaponGameplay, engine::Component)
public:
    // The purchase kind of a consumable.
    static constexpr int PURCHASE_CONSUMABLE = 2;
    // (purchase kind, item id).
    using PurchaseTracker = std::function<void(int, const std::string&)>;
    static inline PurchaseTracker purchaseTracker;

    engine::Ref<WeaponGameplayContext> weaponGameplay;

    void BuyItemCallback(const std::string& weaponId, int rounds);

protected:
    void Start() override;
    void OnDestroy() override;
};
