/*
 * Names the fields of the reward table, where each row pairs an id with the currencies it pays.
 */
#include "game/framework/profile/AchievementRewardLibrary.h"

GT_DEFINE_TYPE(AchievementReward, "AchievementReward") {
    t.Field("ID", &AchievementReward::ID).Field("Rewards", &AchievementReward::Rewards);
}

GT_DEFINE_TYPE(AchievementRewardLibrary, "AchievementRewardLibrary") {
    t.Field("Rewards", &AchievementRewardLibrary::Rewards);
}
