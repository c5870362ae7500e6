#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/activity/GameActivityTracker.h"

// Reports the phone's buttons: call vehicle, close, ammo shop and lucky wheel. Every record names
// the night club as its place; the key table is kept for a place per key.
class LogPhoneInteraction : public engine::Component {
    GT_TYPE(LogPhoneInteraction, engine::Component)
public:
    struct NavigationKeyMapping {
        GT_RECORD(NavigationKeyMapping)
    public:
        std::string RawKey;
        Activity_PhoneInteraction::NavigationId MapKey = Activity_PhoneInteraction::NIGHT_CLUB;
    };
    std::vector<NavigationKeyMapping> maps;

    // The first entry's place; the night club when the key has none.
    Activity_PhoneInteraction::NavigationId GetKey(const std::string& key) const;

    void OnCallVehicle(float range);
    void OnClickClose();
    void OnOpenShopWeapon();
    void OnOpenLuckySpin();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
