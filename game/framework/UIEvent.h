#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

// Requests to the in-game interface.
class UIEvent {
public:
    using Callback = std::function<void()>;
    // Takes the callback to run once the ad has finished.
    using AdsCallback = std::function<void(Callback)>;

    static engine::Event<const std::string&, bool> OnInstructionNotification;  // text, close by itself
    static engine::Event<> OnCloseInstruction;
    static engine::Event<const std::string&> OnStartNotification;
    static engine::Event<float> OnTimerFormat;  // seconds left
    static engine::Event<bool> OnShowTimer;
    static engine::Event<bool> OnShowStartNotif;
    // Money amounts, total money, on close, on ads.
    static engine::Event<const std::vector<int>&, int, Callback, AdsCallback> OnShowGenericReward;
    static engine::Event<Callback> OnShowBannerFailed;
    static engine::Event<bool> OnShowStaticNotif;
    static engine::Event<const std::string&> OnUpdateStaticNotifContent;
    static engine::Event<bool> OnActiveTow;
    static engine::Event<> OnTowVehicle;
    static engine::Event<const std::string&> OnDropableNotif;
    static engine::Event<const std::string&> OnMessagePopup;
    // Takes the player's answer.
    static engine::Event<std::function<void(bool)>> OnAutoInteract;

    // Drops the subscribers of all events.
    static void ClearEvent();
};
