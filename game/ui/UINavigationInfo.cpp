/*
 * Builds a list with one row for each distinct place, then takes a row press to the place's popup
 * and from there to its intro or to fast travel. currentSelect carries the chosen id from
 * ShowPopupNavigation to the popup's later events, which look the place up again by it. Fast
 * travel asks for a rewarded ad, and OnRewardedAd turns a yes into queued commands. Init has to
 * run before the rows, the close button and the popup respond. Open and Close also issue the
 * commands that turn the player's input off and on.
 */
#include "game/ui/UINavigationInfo.h"

#include <set>

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/TeleportData.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/Commands.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/FadeCommands.h"

GT_DEFINE_TYPE(UINavigationInfo, "UINavigationInfo") {
    t.Field("infoData", &UINavigationInfo::infoData)
        .Field("slotTemplate", &UINavigationInfo::slotTemplate)
        .Field("popupNavigation", &UINavigationInfo::popupNavigation)
        .Field("parentTf", &UINavigationInfo::parentTf)
        .Field("closeBtn", &UINavigationInfo::closeBtn)
        .Field("table", &UINavigationInfo::table)
        .Field("missionBackgroundColor", &UINavigationInfo::missionBackgroundColor)
        .Field("destinationBackgroundColor", &UINavigationInfo::destinationBackgroundColor)
        .Field("idInputPlayer", &UINavigationInfo::idInputPlayer);
}

void UINavigationInfo::Init() {
    if (initialized_) return;
    initialized_ = true;
    UINavigationInfoSlot* first = slotTemplate.Get();
    if (!infoData || !first) {
        GT_CLOG_WARNING("no places or no row template; the navigation list stays empty");
    } else {
        std::set<std::string> seen;
        for (const NavigationMapping& place : infoData->Map) {
            // Lookups take the first entry of an id, so a second row would open the first place.
            if (!seen.insert(place.idNav).second) {
                GT_CLOG_WARNING("place '" << place.idNav << "' is listed twice in " << infoData->Address()
                                          << "; the first entry is used");
                continue;
            }
            // The template itself becomes the first row and only later places get copies, so three
            // distinct places make two copies.
            UINavigationInfoSlot* row = slots_.empty() ? first : nullptr;
            if (!row) {
                engine::GameObject* copy = engine::Instantiate(first->GetGameObject(), parentTf.Get());
                row = copy ? copy->GetComponent<UINavigationInfoSlot>() : nullptr;
                // A copy that fails loses only its own place; the rest of the list is still built.
                if (!row) continue;
            }
            NavigationInfo info;
            info.id = place.idNav;
            info.Icon = place.TargetIcon;
            info.Content = place.Description;
            // Keys decide both the button and the colour: a place with keys gets a button and the
            // destination colour, one without gets neither button nor popup and the mission
            // colour.
            info.haveBtn = !place.Keys.empty();
            info.BackgroundColor = info.haveBtn ? destinationBackgroundColor : missionBackgroundColor;
            row->LoadData(info);
            // Subscribing has to follow LoadData, which clears OnIntroEvt on a row with a button;
            // the other way round the press would open nothing.
            row->OnIntroEvt.Add(this, &UINavigationInfo::ShowPopupNavigation);
            slots_.emplace_back(row);
        }
    }
    // Outside the branch above, so a panel with an empty list can still be closed.
    if (engine::Button* b = closeBtn.Get()) b->onClick.AddListener(this, [this] { Close(); });
    PopupInit();
}

void UINavigationInfo::PopupInit() {
    PopupNavigation* popup = popupNavigation.Get();
    if (!popup) return;
    popup->Init();
    // ShowPopupNavigation hides the list behind the popup; this brings it back.
    popup->OnCloseEvt.Add(this, [this] {
        if (engine::GameObject* list = table.Get()) list->SetActive(true);
    });
    popup->OnIntroEvt.Add(this, &UINavigationInfo::IntroEvtCallback);
    popup->OnFastTravelEvt.Add(this, &UINavigationInfo::FastTravelEvtCallback);
}

// Switches the object named by idInputPlayer through a command rather than directly. Without a
// command manager the request is dropped.
void UINavigationInfo::QueueInput(bool enable) {
    CommandManager* queue = CommandManager::Instance();
    if (!queue) return;
    auto command = std::make_shared<ActiveFunctionCommand>();
    command->isEnable = enable;
    command->objectId = idInputPlayer;
    queue->SetupCommand(command);
}

void UINavigationInfo::Open() {
    PhoneEvent::OnPhoneClose.Raise();
    GetGameObject().SetActive(true);
    // Fast travel can close the panel while the list is still hidden for the popup, so each
    // opening turns it on again.
    if (engine::GameObject* list = table.Get()) list->SetActive(true);
    UIElement::Open();
    QueueInput(false);
}

void UINavigationInfo::Close() {
    GetGameObject().SetActive(false);
    UIElement::Close();
    QueueInput(true);
}

void UINavigationInfo::ShowPopupNavigation(const std::string& id) {
    // Stored before the lookup, so an unknown id also replaces the last choice, and the popup's
    // handlers then find no place either.
    currentSelect = id;
    const NavigationMapping* place = nullptr;
    if (!infoData || !infoData->TrygetNavigationNap(id, place)) return;
    if (engine::GameObject* list = table.Get()) list->SetActive(false);
    IAds* ads = ThirdPartyPlugin::Ads();
    const bool adsReady = ads && ads->IsRewardedAdReady();
    // Only the first key counts here: a list holding one empty string gives the row its button,
    // yet the popup is told there is no intro.
    const bool hasIntro = !place->Keys.empty() && !place->Keys.front().empty();
    if (PopupNavigation* popup = popupNavigation.Get()) popup->ShowPopup(place->Description, place->imgIntro, hasIntro, adsReady);
    OnOpenPanelEvt.Raise(id);
}

// Sends out the place's keys first and its scene second; both events come from the same lookup, so
// an unknown place raises neither.
void UINavigationInfo::IntroEvtCallback() {
    const NavigationMapping* place = nullptr;
    if (!infoData || !infoData->TrygetNavigationNap(currentSelect, place)) return;
    GameWorldEvent::OnPlayIntroEvent.Raise(place->Keys, place->idNav);
    GameWorldEvent::OnLoadTargetAddictiveScene.Raise(place->AddictiveScene);
}

void UINavigationInfo::FastTravelEvtCallback() {
    IAds* ads = ThirdPartyPlugin::Ads();
    GT_CFAIL_IF(!ads, "no ads service; no rewarded ad to watch");
    // The answer can come after the panel or its scene is gone.
    engine::Ref<UINavigationInfo> self(this);
    ads->ShowRewardedAd([self](bool rewarded) {
        if (UINavigationInfo* panel = self.Get()) panel->OnRewardedAd(rewarded);
    });
}

// Every lookup is done before the first command is queued, so a failure leaves the panel open and
// never a fade in without its move and fade out.
void UINavigationInfo::OnRewardedAd(bool rewarded) {
    if (!rewarded) return;
    const NavigationMapping* place = nullptr;
    if (!infoData || !infoData->TrygetNavigationNap(currentSelect, place)) return;
    std::shared_ptr<TeleportData> teleport;
    TeleportManager* teleports = TeleportManager::Instance();
    if (!teleports || !teleports->TryGetTeleprortDataById(place->idTeleport, teleport)) {
        GT_CLOG_WARNING("no teleport entry '" << place->idTeleport << "' for place '" << currentSelect
                                              << "'; no travel");
        return;
    }
    CommandManager* queue = CommandManager::Instance();
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!queue || !local) {
        GT_CLOG_WARNING("no command queue or no local character; fast travel to '" << currentSelect
                                                                                   << "' queues nothing");
        return;
    }
    // The fade in goes ahead of the teleport's own commands and the move, and the fade out comes
    // after them, so the jump falls between the two.
    queue->AddCommand(std::make_shared<FadeInCommand>());
    queue->SetupCommands(teleport->commands);
    auto move = std::make_shared<TeleportObjectCommand>();
    move->transform = engine::Ref<engine::Transform>(&local->GetTransform());
    move->position = teleport->pointTeleport;
    move->rotation = teleport->rotationTeleport;
    move->PosCamera = teleport->PosCamera;
    queue->AddCommand(move);
    engine::Ref<UINavigationInfo> self(this);
    // Copied because another row may change currentSelect before the queued action runs.
    const std::string placeId = currentSelect;
    queue->AddCommand(std::make_shared<ActionWrapperCommand>([self, placeId] {
        // Added only when the action runs, and without needing the panel, so the screen fades out
        // even if the panel is gone by then. Only the event below depends on it.
        if (CommandManager* q = CommandManager::Instance()) q->AddCommand(std::make_shared<FadeOutCommand>());
        if (UINavigationInfo* panel = self.Get()) panel->OnFastTravelEvt.Raise(placeId);
    }));
    // Comes last so that the command turning input back on is issued after the travel commands.
    Close();
}
