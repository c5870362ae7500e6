/*
 * Decides when the police may teleport to a player they cannot see. Each rule answers true only
 * for the call on which it fires, and otherwise just updates its own memory: the crime rule a
 * baseline of points, the hotspot rule a countdown. That memory sits in the asset itself, so
 * whoever uses the same asset shares it.
 */
#include "game/npc/police/PoliceTeleportation.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/npc/police/PoliceManager.h"

GT_DEFINE_TYPE(PoliceTeleportation, "PoliceTeleportation") {}

GT_DEFINE_TYPE(PoliceHotspotTeleportation, "PoliceHotspotTeleportation") {
    t.Field("checkingTime", &PoliceHotspotTeleportation::checkingTime);
}

GT_DEFINE_TYPE(PoliceTeleportationLibrary, "PoliceTeleportationLibrary") {
    t.Field("PoliceTeleportationList", &PoliceTeleportationLibrary::PoliceTeleportationList);
}

bool PoliceTeleportation::ValidateTeleportation(const PoliceManager& police, float) {
    const float total = static_cast<float>(police.stats.Point);
    // On the first call and near the hotspot the baseline follows the points, so only later crimes
    // count: a baseline of 40 fires at 55 points and then becomes 55.
    if (currentCrimePoint == 0 || police.IsPlayerAroundHotspot()) {
        currentCrimePoint = total;
        return false;
    }
    // The baseline is left alone while the player is seen, so points gained in view can still fire
    // once sight is lost.
    if (police.stats.SharedVision) return false;
    if (IsCrimePointChanged(police) && IsOnHighRating(police)) {
        GT_LOG_ERROR("Teleport By Crime Action");
        currentCrimePoint = total;
        return true;
    }
    return false;
}

bool PoliceTeleportation::IsCrimePointChanged(const PoliceManager& police) const {
    return currentCrimePoint < static_cast<float>(police.stats.Point);
}

bool PoliceTeleportation::IsOnHighRating(const PoliceManager& police) const {
    return police.CurrentRating() > CrimeRating::MEDIUM;
}

bool PoliceHotspotTeleportation::ValidateTeleportation(const PoliceManager& police, float deltaTime) {
    if (police.stats.SharedVision) {
        currentCountdown = checkingTime;
        return false;
    }
    // The call that brings the countdown to zero still returns false; the next unseen call
    // restarts it and does the check, inside the hotspot or not.
    if (currentCountdown > 0) {
        currentCountdown -= deltaTime;
        return false;
    }
    currentCountdown = checkingTime;
    if (!police.IsPlayerAroundHotspot()) return false;
    GT_LOG_ERROR("Teleport By Hotspot");
    return true;
}
