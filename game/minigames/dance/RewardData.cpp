/*
 * Registers the reward table's fields and checks on load that the entry used for hits is there.
 */
#include "game/minigames/dance/RewardData.h"

#include <algorithm>

#include "engine/core/Log.h"

GT_DEFINE_TYPE(RewardPoint, "RewardPoint") {
    t.Field("id", &RewardPoint::id);
    t.Field("textReaction", &RewardPoint::textReaction);
    t.Field("point", &RewardPoint::point);
}

GT_DEFINE_TYPE(RewardData, "RewardData") {
    t.Field("rewardPoints", &RewardData::rewardPoints);
}

// An empty list is reported too, since none_of is true for an empty range. The check only logs; no
// entry is added.
void RewardData::OnLoaded() {
    if (std::none_of(rewardPoints.begin(), rewardPoints.end(),
                     [](const RewardPoint& p) { return p.id == 0; }))
        GT_LOG_ERROR("RewardData '" << Address()
                                    << "': rewardPoints: no entry with id 0; hits will score nothing");
}
