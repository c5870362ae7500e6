/*
 * Registers a lesson's fields, sums its stages and checks whether the range can run it. The
 * library calls Problem at load and drops a lesson that returns any text.
 */
#include "game/minigames/shooting_range/ShootingLessonData.h"

GT_DEFINE_TYPE(ShootingLessonData, "ShootingLessonData") {
    t.Field("Difficulty", &ShootingLessonData::difficulty)
        .Field("Ammo", &ShootingLessonData::Ammo)
        .Field("TicketPrice", &ShootingLessonData::TicketPrice)
        .Field("MaxGoldReward", &ShootingLessonData::MaxGoldReward)
        .Field("RoundTransitionTime", &ShootingLessonData::RoundTransitionTime)
        .Field("Weapons", &ShootingLessonData::Weapons)
        .Field("Targets", &ShootingLessonData::Targets)
        .Field("Reward", &ShootingLessonData::Reward);
}

float ShootingLessonData::Time() const {
    float total = 0;
    // Only the stages' own limits count; RoundTransitionTime is not added. Stages of 30 and 45
    // give 75.
    for (const auto& stage : Targets)
        if (stage) total += stage->MaxTime;
    return total;
}

int ShootingLessonData::MaxTarget() const {
    int total = 0;
    for (const auto& stage : Targets)
        if (stage) total += stage->NumberOfTarget();
    return total;
}

// Stops at the first fault, so a lesson with several reports one at a time. Nested faults gain a
// path prefix: a fault "X" in the second weapon comes back as "Weapons[1].X".
std::string ShootingLessonData::Problem() const {
    if (!Reward) return "Reward: missing";
    // Negative sums are refused here too, not just zero.
    if (Reward->basePoint + Reward->bonusPoint <= 0) return "Reward: points sum to 0";
    if (Targets.empty()) return "Targets: no stages";
    if (Weapons.empty()) return "Weapons: none";
    for (size_t i = 0; i < Weapons.size(); ++i) {
        if (!Weapons[i]) return "Weapons[" + std::to_string(i) + "]: missing";
        if (std::string p = Weapons[i]->Problem(); !p.empty()) return "Weapons[" + std::to_string(i) + "]." + p;
    }
    for (size_t i = 0; i < Targets.size(); ++i) {
        // The null test must precede the nested Problem call, which dereferences the entry.
        if (!Targets[i]) return "Targets[" + std::to_string(i) + "]: missing";
        if (std::string p = Targets[i]->Problem(); !p.empty()) return "Targets[" + std::to_string(i) + "]." + p;
    }
    return {};
}
