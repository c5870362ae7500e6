#pragma once

namespace ShootingChallenge {

// The range weapon's counters: magazine, reserve, reload and cooldown.
struct WeaponStat {
    float AttackDistance = 1000;
    int CurrentAmmo = 0;
    int TotalAmmo = 0;
    float RechargeTime = 0;
    float CurrentRechargeTime = 0;
    float AttackRate = 0;
    float CurrentAttackRate = 0;
};

}  // namespace ShootingChallenge
