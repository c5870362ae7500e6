#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Tells the player what was just received: cards slide in one after another, every card but the
// last fades out, then the close button shows. Runs in unscaled time, so it plays while paused.
class ClaimPopupResultUI : public engine::Component {
    GT_TYPE(ClaimPopupResultUI, engine::Component)
public:
    // One card: the icon's sprite address, the main line, and an optional second text.
    struct ClaimDataMessage {
        std::string Sprite;
        std::string Message;
        std::string AnotherMessage;
    };
    using ActiveCallback = std::function<void(bool)>;

    engine::Ref<engine::Image> mainItemIcon;
    engine::Ref<engine::RectTransform> claimObject;
    engine::Ref<engine::Text> receiveTxt;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::CanvasGroup> backgroundCanvasGroup;
    engine::Ref<engine::Button> closeBtn;
    // True when the popup opens, false when the player closes it; only the last caller hears.
    engine::Event<bool> OnClaimActive;

    void ShowClaimData(std::vector<ClaimDataMessage> data, ActiveCallback OnActiveCallback);
    void OnCloseClaimButton();
    void InitClaim();
    bool IsPlaying() const { return playing_; }

protected:
    void Awake() override { InitClaim(); }
    void OnDisable() override { playing_ = false; }

private:
    engine::Routine Display(std::vector<ClaimDataMessage> data);
    engine::Routine ShowCard(ClaimDataMessage msg, bool last);
    void DisplayClaim(const ClaimDataMessage& msg);
    void SetCloseShown(bool shown);
    void KillTweens();

    engine::RoutineHandle display_;
    bool playing_ = false;
};
