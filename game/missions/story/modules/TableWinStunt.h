/*
 * Declares a win table that reports clicks as events instead of acting on them. Init fills the
 * texts and stars, Wire connects the buttons to RestartEvt and NextEvt, and the owner subscribes
 * to those events.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The win table: stars, the recorded time, the score and the coins (shown only), Restart and Next.
class TableWinStunt : public engine::Component {
    GT_TYPE(TableWinStunt, engine::Component)
public:
    engine::Ref<engine::Button> BtnRestart;
    engine::Ref<engine::Button> BtnNext;
    // Raises no event; it swaps FirstStep for SecondStep.
    engine::Ref<engine::Button> BtnNextStep;
    engine::Ref<engine::GameObject> FirstStep;
    engine::Ref<engine::GameObject> SecondStep;
    // Filled in list order, so the first entry lights up first.
    std::vector<engine::Ref<engine::Image>> ImgStars;
    engine::Ref<engine::Text> txtRcdTime;
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::Text> txtCoin;
    std::string rcdtime;
    std::string score;

    // Init stores cleaned values here: negative and non-number input becomes 0, and the score
    // loses its fraction.
    float inputRcdTime = 0;
    float inputScore = 0;
    float inputPercent = 0;
    float countStar = 0;
    int Coin = 0;

    engine::Event<> RestartEvt;
    engine::Event<> NextEvt;

    void Init(bool isQuest, float dataStar, float dataTime, float dataCoin, float dataScore);

    // Attaches the buttons once.
    void Wire();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool wired_ = false;
};
