#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// Drop notices ("HEADSHOT", a revive penalty) that rise and fade, from a pool of copies of one
// label, and the closable message popup. Both are requested through UIEvent and run in real
// time, so they also show while the game is paused.
class GenericNotificationUI : public engine::Component {
    GT_TYPE(GenericNotificationUI, engine::Component)
public:
    engine::Ref<engine::Text> genericText;
    std::deque<engine::Ref<engine::Text>> queue;
    std::vector<engine::Ref<engine::Text>> notifList;
    engine::Ref<engine::GameObject> messageObject;
    engine::Ref<engine::Text> messageTxt;
    engine::Ref<engine::Button> closeButton;

    void OnDropableEvent(const std::string& content);
    void OnMessagePopupCallback(const std::string& text);
    void OnMessagePopupClose();
    // A free label: inactive and not reserved by a notice still waiting; the pool grows when
    // none is free.
    engine::Text* GetText();

    // The texts of the labels on screen now.
    std::vector<std::string> VisibleNotices() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Text* MakeLabel();
    engine::Routine Drain();
    engine::Routine ShowSequence(engine::Ref<engine::Text> label);

    // Labels handed out whose show sequence has not yet ended.
    std::vector<engine::Ref<engine::Text>> reserved_;
};
