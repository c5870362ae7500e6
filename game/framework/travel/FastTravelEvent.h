#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/travel/IPopupEvent.h"
#include "game/framework/travel/NavigationInfoData.h"

// The fast-travel offer: pauses the game over the next destination's title and animated picture;
// a watched rewarded ad takes the player there behind a fade.
class FastTravelEvent : public engine::Component, public IPopupEvent {
    GT_TYPE(FastTravelEvent, engine::Component)
public:
    std::shared_ptr<NavigationInfoData> mapInfo;
    float animatedTime = 1;  // real seconds per frame
    engine::Ref<engine::Text> landmarkTitle;
    engine::Ref<engine::Image> landmarkIcon;
    engine::Ref<engine::Button> fastTravelButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Transform> animationElement;
    // Null until the first opening.
    const NavigationMapping* currentMapping = nullptr;
    std::deque<int> queueIndex;

    const std::string& EventID() const override { return eventId_; }
    void SetEventID(const std::string& id) override { eventId_ = id; }
    void Open() override;
    void Close() override;
    engine::Event<const std::string&>& OnCloseEvt() override { return onCloseEvt_; }

    void OnClickClose();
    void OnClickFastTravel();
    // The rewarded ad's answer.
    void OnRewardAdFinished(bool granted);

protected:
    void Start() override { Setup(); }

private:
    // Once, whether the popup was first shown by Open or woke up by itself.
    void Setup();
    void EnqueueAll(size_t count);
    engine::Routine Animate();

    std::string eventId_;
    engine::Event<const std::string&> onCloseEvt_;
    bool setup_ = false;
};
