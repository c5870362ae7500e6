/*
 * Shows a value on a label in the format of GeneralNumberText, and does nothing without a label.
 */
#include "game/minigames/host/ScoreCount.h"

#include "game/ui/ButtonSection.h"

GT_DEFINE_TYPE(ScoreCount, "ScoreCount") {
    t.Field("CoinCountText", &ScoreCount::CoinCountText);
}

void ScoreCount::UpdateCoin(float value) {
    if (engine::Text* text = CoinCountText.Get()) text->SetText(GeneralNumberText(value));
}
