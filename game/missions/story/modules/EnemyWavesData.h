#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// One wave of a defence: its id and how many enemies it brings.
class EnemyWavesData : public engine::Asset {
    GT_TYPE(EnemyWavesData, engine::Asset)
public:
    std::string _waveID;
    int _numberEnemyOfThisWave = 0;
};
