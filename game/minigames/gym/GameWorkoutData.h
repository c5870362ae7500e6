#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Random.h"
#include "game/framework/profile/PlayerCurrency.h"

// One workout's numbers: the countdown, the racing time, the prize and the clips both
// characters play. Clips are clip addresses under content/.
class GameWorkoutData : public engine::Asset {
    GT_TYPE(GameWorkoutData, engine::Asset)
public:
    int CountdownSecond = 3;
    float GameTime = 30;
    std::vector<PlayerCurrency> EntranceFee;
    std::vector<PlayerCurrency> Reward;

    std::string humanoidWarmupClip;
    std::string humanoidWorkoutClip;
    std::string humanoidRestClip;
    std::string humanoidIdleClip;
    std::string hunanoidPushupIdle;
    std::vector<std::string> humanoidVictoryClips;
    std::vector<std::string> humanoidDefeatClip;

    std::string genericWarmupClip;
    std::string genericWorkoutClip;
    std::string genericRestClip;
    std::string genericIdleClip;
    std::string genericPushupIdle;
    std::vector<std::string> genericVictoryClips;
    std::vector<std::string> genericDefeatClips;

    // A uniformly drawn clip of the player's (or the opponent's) list; "" when the list is empty.
    std::string GetRandomVictoryClip(bool isPlayer) const;
    std::string GetRandomDefeatClip(bool isPlayer) const;

    // The same draw over any list, from the given generator.
    static std::string Pick(const std::vector<std::string>& clips, engine::RandomGenerator& rng);
};
