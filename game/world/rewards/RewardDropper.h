#pragma once
#include "engine/core/Component.h"

// A character's kill drop: a random reward when DropAutoAssign, else its assigned list.
class RewardDropper : public engine::Component {
    GT_TYPE(RewardDropper, engine::Component)
public:
    bool DropAutoAssign = false;
};
