/*
 * Takes points off a wanted player who stays unseen and away from the hotspot for long enough.
 * PoliceManager::Tick calls Reduce once per frame for each listed rule and passes the result to
 * ReducePoint.
 */
#include "game/npc/police/CrimePointReduction.h"

#include "engine/core/Fields.h"
#include "game/npc/police/PoliceManager.h"

GT_DEFINE_TYPE(CrimePointReduction, "CrimePointReduction") {
    t.Field("ReductionPoint", &CrimePointReduction::ReductionPoint).Field("DefaultTime", &CrimePointReduction::DefaultTime);
}

GT_DEFINE_TYPE(CrimePointReductionLibrary, "CrimePointReductionLibrary") {
    t.Field("CrimePointReductionList", &CrimePointReductionLibrary::CrimePointReductionList);
}

bool CrimePointReduction::Reduce(const PoliceManager& police, float deltaTime, int& reductionPoint) {
    reductionPoint = 0;
    if (police.stats.SharedVision) {
        CurrentTime = DefaultTime;
        armed_ = true;
        return false;
    }
    // A countdown landing exactly on 0 still fires next frame instead of stalling there.
    if (police.CurrentRating() != CrimeRating::NONE && armed_ && CurrentTime >= 0 && !police.IsPlayerAroundHotspot()) {
        CurrentTime -= deltaTime;
        if (CurrentTime < 0) {
            // Refilling here makes the rule repeat: with the defaults of 50 and 10, about 50
            // seconds of counting take off 10 points each time.
            CurrentTime = DefaultTime;
            reductionPoint = ReductionPoint;
            return true;
        }
    }
    return false;
}
