#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/items/ShopItemManager.h"

// The boot initializer: loads the profile and the badges when it starts, unless the progress
// manager already loaded a profile in this run (a second load would drop its flagged changes).
class Initialization : public engine::Component {
    GT_TYPE(Initialization, engine::Component)
public:
    engine::Ref<ProgressManager> progressManager;
    engine::Ref<ShopItemManager> itemManager;  // not used

    void Initialize();

protected:
    void Start() override { Initialize(); }
};
