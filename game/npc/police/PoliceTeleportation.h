#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"

class PoliceManager;

// The crime-action rule: fires when the points rose while the player hides at a high rating.
class PoliceTeleportation : public engine::Asset {
    GT_TYPE(PoliceTeleportation, engine::Asset)
public:
    float currentCrimePoint = 0;  // run-time

    virtual bool ValidateTeleportation(const PoliceManager& police, float deltaTime);
    bool IsCrimePointChanged(const PoliceManager& police) const;
    bool IsOnHighRating(const PoliceManager& police) const;
};

// Fires every checkingTime while the player stays unseen inside the hotspot.
class PoliceHotspotTeleportation : public PoliceTeleportation {
    GT_TYPE(PoliceHotspotTeleportation, PoliceTeleportation)
public:
    float checkingTime = 5;
    float currentCountdown = 0;  // run-time

    bool ValidateTeleportation(const PoliceManager& police, float deltaTime) override;
};

class PoliceTeleportationLibrary : public engine::Asset {
    GT_TYPE(PoliceTeleportationLibrary, engine::Asset)
public:
    std::vector<std::shared_ptr<PoliceTeleportation>> PoliceTeleportationList;
};
