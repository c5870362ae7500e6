#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LuckySpinManager;

// Puts the wheel's prize on the player once the screen has shown it: a weapon in hand, clothes
// worn. Inside a building the wheel event starts without opening the screen.
class LuckySpinCallback : public engine::Component {
    GT_TYPE(LuckySpinCallback, engine::Component)
public:
    engine::Ref<LuckySpinManager> luckySpinManager;
    std::string claimId;

    void OnClaimId(const std::string& id, int quantity);
    void OnSpinDone();
    void OnTeleportEvent(const std::string& id);

protected:
    void Start() override;
    void OnDestroy() override;
};
