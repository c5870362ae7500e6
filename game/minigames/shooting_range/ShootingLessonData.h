#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/minigames/shooting_range/RewardBase.h"
#include "game/minigames/shooting_range/ShootingTargetData.h"
#include "game/minigames/shooting_range/WeaponWholeData.h"

enum class Difficulty : int { Easy = 0, Medium = 1, Hard = 2 };

// One way to play the range: ammunition, ticket, top pay, countdown, weapons and stages.
class ShootingLessonData : public engine::Asset {
    GT_TYPE(ShootingLessonData, engine::Asset)
public:
    ::Difficulty difficulty = ::Difficulty::Easy;
    int Ammo = 0;
    float TicketPrice = 0;
    int MaxGoldReward = 0;
    float RoundTransitionTime = 3;
    std::vector<std::shared_ptr<WeaponWholeData>> Weapons;
    std::vector<std::shared_ptr<ShootingTargetData>> Targets;
    std::shared_ptr<RewardBase> Reward;

    float Time() const;
    int MaxTarget() const;
    // "field: why" for a lesson the range cannot run; empty when usable.
    std::string Problem() const;
};
