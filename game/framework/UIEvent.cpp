/*
 * Defines the static events through which game code sends requests to the in-game interface, and
 * the one method that empties them. The events are static, so they live as long as the program
 * rather than a scene, and every sender and subscriber shares the same set.
 */
#include "game/framework/UIEvent.h"

engine::Event<const std::string&, bool> UIEvent::OnInstructionNotification;
engine::Event<> UIEvent::OnCloseInstruction;
engine::Event<const std::string&> UIEvent::OnStartNotification;
engine::Event<float> UIEvent::OnTimerFormat;
engine::Event<bool> UIEvent::OnShowTimer;
engine::Event<bool> UIEvent::OnShowStartNotif;
engine::Event<const std::vector<int>&, int, UIEvent::Callback, UIEvent::AdsCallback>
    UIEvent::OnShowGenericReward;
engine::Event<UIEvent::Callback> UIEvent::OnShowBannerFailed;
engine::Event<bool> UIEvent::OnShowStaticNotif;
engine::Event<const std::string&> UIEvent::OnUpdateStaticNotifContent;
engine::Event<bool> UIEvent::OnActiveTow;
engine::Event<> UIEvent::OnTowVehicle;
engine::Event<const std::string&> UIEvent::OnDropableNotif;
engine::Event<const std::string&> UIEvent::OnMessagePopup;
engine::Event<std::function<void(bool)>> UIEvent::OnAutoInteract;

// The list is kept by hand: an event added to the class must be cleared here too, or its
// subscribers stay on after the others are dropped.
void UIEvent::ClearEvent() {
    OnInstructionNotification.Clear();
    OnCloseInstruction.Clear();
    OnStartNotification.Clear();
    OnTimerFormat.Clear();
    OnShowTimer.Clear();
    OnShowStartNotif.Clear();
    OnShowGenericReward.Clear();
    OnShowBannerFailed.Clear();
    OnShowStaticNotif.Clear();
    OnUpdateStaticNotifContent.Clear();
    OnActiveTow.Clear();
    OnTowVehicle.Clear();
    OnDropableNotif.Clear();
    OnMessagePopup.Clear();
    OnAutoInteract.Clear();
}
