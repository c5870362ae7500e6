/*
 * Ties the place data, the row template and the popup into one panel whose handlers work by place
 * id. Outward it reports through two events, one when a place is opened and one when its travel
 * commands have run. The rows are held as references, so slots_ does not own them.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/framework/travel/NavigationInfoData.h"
#include "game/ui/PopupNavigation.h"
#include "game/ui/UIElement.h"
#include "game/ui/UINavigationInfoSlot.h"

// The navigation panel opened from the phone: the city's places, each place's popup, its intro
// and fast travel there after a rewarded ad.
class UINavigationInfo : public UIElement {
    GT_TYPE(UINavigationInfo, UIElement)
public:
    std::shared_ptr<NavigationInfoData> infoData;
    engine::Ref<UINavigationInfoSlot> slotTemplate;
    engine::Ref<PopupNavigation> popupNavigation;
    // Parent of the copied rows; the template row stays where it is.
    engine::Ref<engine::Transform> parentTf;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::GameObject> table;
    engine::Color missionBackgroundColor;
    engine::Color destinationBackgroundColor;
    // Id of the last row pressed; the intro and travel handlers find their place by it.
    std::string currentSelect;
    // The place id.
    engine::Event<const std::string&> OnOpenPanelEvt;
    // Raised from the command queue after the move, not when the ad is answered.
    engine::Event<const std::string&> OnFastTravelEvt;
    std::string idInputPlayer;

    void Init() override;
    void Open() override;
    void Close() override;
    void ShowPopupNavigation(const std::string& id);
    void IntroEvtCallback();
    void FastTravelEvtCallback();
    // The rewarded ad's answer.
    void OnRewardedAd(bool rewarded);
    // Empty until Init; then in the order of the place data, with the template as the first entry.
    const std::vector<engine::Ref<UINavigationInfoSlot>>& Slots() const { return slots_; }

private:
    void PopupInit();
    void QueueInput(bool enable);

    bool initialized_ = false;
    std::vector<engine::Ref<UINavigationInfoSlot>> slots_;
};
