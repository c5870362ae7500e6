#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A counter label of the cabinets' screens.
class ScoreCount : public engine::Component {
    GT_TYPE(ScoreCount, engine::Component)
public:
    engine::Ref<engine::Text> CoinCountText;
    void UpdateCoin(float value);
};
