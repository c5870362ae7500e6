/*
 * Runs the fast-travel offer from opening to departure. Open takes the next destination index from
 * a queue, starts the picture animation and stops game time. The close button and a granted ad
 * both end in the close event; hiding the popup and restarting time is left to the listener, which
 * calls Close, as PopupEventManager does. Before that event, a granted ad puts the journey on the
 * CommandManager's queue as a series of commands.
 */
#include "game/framework/travel/FastTravelEvent.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/framework/TeleportData.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/Commands.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(FastTravelEvent, "FastTravelEvent") {
    t.Field("mapInfo", &FastTravelEvent::mapInfo)
        .Field("animatedTime", &FastTravelEvent::animatedTime)
        .Field("landmarkTitle", &FastTravelEvent::landmarkTitle)
        .Field("landmarkIcon", &FastTravelEvent::landmarkIcon)
        .Field("fastTravelButton", &FastTravelEvent::fastTravelButton)
        .Field("closeButton", &FastTravelEvent::closeButton)
        .Field("animationElement", &FastTravelEvent::animationElement);
}

void FastTravelEvent::Setup() {
    // Start and Open both come here; without this guard the listeners would be added twice and one
    // click would act twice.
    if (setup_) return;
    setup_ = true;
    if (engine::Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { OnClickClose(); });
    if (engine::Button* b = fastTravelButton.Get()) b->onClick.AddListener(this, [this] { OnClickFastTravel(); });
    // The queue holds positions in this filtered list, not in mapInfo's Map.
    std::vector<const NavigationMapping*> list;
    if (mapInfo && mapInfo->GetAnimatedNavigations(list)) EnqueueAll(list.size());
}

void FastTravelEvent::EnqueueAll(size_t count) {
    for (size_t i = 0; i < count; ++i) queueIndex.push_back(static_cast<int>(i));
}

void FastTravelEvent::Open() {
    Setup();
    std::vector<const NavigationMapping*> list;
    if (!mapInfo || !mapInfo->GetAnimatedNavigations(list)) return;
    if (engine::Transform* panel = animationElement.Get()) {
        panel->SetLocalScale(glm::vec3(0));
        // The tween's callbacks hold a Ref, so a panel destroyed midway is skipped; the getter
        // then answers 1, the end value.
        engine::Ref<engine::Transform> p(panel);
        engine::Tween::To([p] { return p ? p->GetLocalScale().x : 1.0f; },
                          [p](float s) {
                              if (p) p->SetLocalScale(glm::vec3(s));
                          },
                          1.0f, 0.3f)
            .SetUpdate(true)
            .SetTarget(panel);
    }
    GetGameObject().SetActive(true);
    // An empty queue starts a new round: with 3 destinations, 0, 1 and 2 are offered in that order
    // before one repeats.
    if (queueIndex.empty()) {
        GT_LOG_ERROR("reset");
        EnqueueAll(list.size());
    }
    // If 4 is next but the list now has 3 entries, the modulo below picks entry 1. The list is not
    // empty at this point, so the division is valid. The chosen pointer leads into mapInfo's Map
    // and holds only while that vector is unchanged.
    const int next = queueIndex.front();
    queueIndex.pop_front();
    // The list can have shrunk since the queue was filled.
    currentMapping = list[static_cast<size_t>(next) % list.size()];
    if (engine::Text* title = landmarkTitle.Get()) title->SetText(currentMapping->Description);
    // Ends the animation of an earlier opening, which would otherwise go on changing the same icon
    // beside the new one.
    StopAllRoutines();
    StartRoutine(Animate());
    engine::Time::SetTimeScale(0);
}

engine::Routine FastTravelEvent::Animate() {
    // The routine keeps its own list of shared sprites, so a later change of currentMapping does
    // not affect it.
    const std::vector<std::shared_ptr<engine::Sprite>> frames =
        currentMapping ? currentMapping->Frames() : std::vector<std::shared_ptr<engine::Sprite>>{};
    // Also keeps the modulo below from dividing by zero.
    if (frames.empty()) co_return;
    for (size_t i = 0;; i = (i + 1) % frames.size()) {
        if (engine::Image* icon = landmarkIcon.Get()) icon->sprite = frames[i];
        // Real time, because Open sets the time scale to 0 and a wait in game time would not end.
        co_await engine::WaitForSecondsRealtime(animatedTime);
    }
}

void FastTravelEvent::Close() {
    GetGameObject().SetActive(false);
    StopAllRoutines();
    // Sets normal speed outright; the scale in force before Open is not remembered.
    engine::Time::SetTimeScale(1);
}

void FastTravelEvent::OnClickClose() {
    // The ad is optional: the close event goes out whether or not one is ready.
    if (IAds* ads = ThirdPartyPlugin::Ads(); ads && ads->IsInterstitialReady()) ads->ShowInterstitial();
    onCloseEvt_.Raise(eventId_);
}

void FastTravelEvent::OnClickFastTravel() {
    IAds* ads = ThirdPartyPlugin::Ads();
    GT_CFAIL_IF(!ads, "no ads service; no rewarded ad to watch");
    // The answer may come after this component is gone; the Ref is then empty and the answer is
    // dropped.
    engine::Ref<FastTravelEvent> self(this);
    ads->ShowRewardedAd([self](bool granted) {
        if (FastTravelEvent* offer = self.Get()) offer->OnRewardAdFinished(granted);
    });
}

void FastTravelEvent::OnRewardAdFinished(bool granted) {
    // Without the reward no close event is raised, so the offer stays open with time stopped and
    // the player can try again or close it.
    if (!granted) return;
    std::shared_ptr<TeleportData> entry;
    TeleportManager* teleports = TeleportManager::Instance();
    CommandManager* queue = CommandManager::Instance();
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    const std::string target = currentMapping ? currentMapping->idTeleport : std::string();
    if (!teleports || !teleports->TryGetTeleprortDataById(target, entry)) {
        GT_CLOG_WARNING("no teleport entry '" << target << "'; the offer closes without travel");
    } else if (!queue || !local) {
        GT_CLOG_WARNING("no command queue or no player; the offer closes without travel");
    } else {
        queue->AddCommand(MakeRegisteredCommand("FadeInCommand"));
        queue->SetupCommands(entry->commands);
        auto move = std::make_shared<TeleportObjectCommand>();
        move->transform = engine::Ref<engine::Transform>(&local->GetTransform());
        move->position = entry->pointTeleport;
        move->rotation = entry->rotationTeleport;
        move->PosCamera = entry->PosCamera;
        queue->AddCommand(move);
        // The fade-out is added only when this wrapper runs, so it also queues behind commands
        // that the earlier ones added in the meantime.
        queue->AddCommand(std::make_shared<ActionWrapperCommand>([] {
            if (CommandManager* q = CommandManager::Instance()) q->AddCommand(MakeRegisteredCommand("FadeOutCommand"));
        }));
    }
    // Raised after a failed lookup too, since the game stays paused until the listener calls
    // Close.
    onCloseEvt_.Raise(eventId_);
}
