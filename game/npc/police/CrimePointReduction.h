#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"

class PoliceManager;

// A point-decay rule: the countdown is held full while the police see the player, pauses inside
// the hotspot and only starts once the player has been seen since loading.
class CrimePointReduction : public engine::Asset {
    GT_TYPE(CrimePointReduction, engine::Asset)
public:
    int ReductionPoint = 10;
    float DefaultTime = 50;
    float CurrentTime = 0;  // run-time, never saved

    // True with the points to remove when the rule fires this frame.
    virtual bool Reduce(const PoliceManager& police, float deltaTime, int& reductionPoint);

private:
    // Set by the first sighting since loading; the countdown runs only after it.
    bool armed_ = false;
};

class CrimePointReductionLibrary : public engine::Asset {
    GT_TYPE(CrimePointReductionLibrary, engine::Asset)
public:
    std::vector<std::shared_ptr<CrimePointReduction>> CrimePointReductionList;
};
