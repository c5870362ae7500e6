#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonUI.h"

// The result board of jobs and mini-games: on a win the leave button counts down before it pays,
// with an optional rewarded-ad button; on a loss only a close button. Each showing raises
// OnLeaveEvt at most once.
class ButtonSection : public engine::Component {
    GT_TYPE(ButtonSection, engine::Component)
public:
    using Callback = std::function<void()>;

    ButtonUI BtnAds;
    ButtonUI BtnLeave;
    ButtonUI BtnClose;
    engine::Ref<engine::GameObject> recieve;
    engine::Ref<engine::GameObject> iconCoin;
    engine::Ref<engine::GameObject> WinSection;
    engine::Ref<engine::GameObject> LoseSection;
    engine::Ref<engine::RectTransform> root;

    bool isClicked = false;
    engine::Event<Callback> OnAdsEvt;  // takes the completion action
    engine::Event<> OnLeaveEvt;

    void ShowTableSection(bool isWin, float clamb, float clambAds, bool haveAds);
    void Init();
    void BtnAdsEvt();
    void BtnLeaveEvt();
    void BtnCloseEvt();

private:
    engine::Routine ShowWin(float time, std::string leaveText);
    void Refresh();
    void Handled(engine::GameObject* section);

    bool isInit = false;
    engine::RoutineHandle countdown_;
};

// A float in its short general form: 200 gives "200", 12.5 gives "12.5".
std::string GeneralNumberText(float value);
