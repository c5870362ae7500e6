#include "game/world/rewards/RewardDropper.h"

GT_DEFINE_TYPE(RewardDropper, "RewardDropper") { t.Field("DropAutoAssign", &RewardDropper::DropAutoAssign); }
