#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/framework/IGameEventAuthor.h"
#include "game/framework/travel/IPopupEvent.h"

// One configured popup event: its id and the template its popup is made from.
struct PopupEventEntry {
    GT_RECORD(PopupEventEntry)
public:
    std::string id;
    engine::TemplateRef popup;
};

// The popup events of the world-event director: makes each popup once, offers every popup
// while the player is on foot, opens the one the director picks and reports it finished when
// the popup closes.
class PopupEventManager : public engine::Component, public IGameEventAuthor::IEventSource {
    GT_TYPE(PopupEventManager, engine::Component)
public:
    static constexpr float kSuspendTime = 9999;

    // One popup as the director runs it.
    class EventInstance : public IGameEventAuthor::IEventInstance {
    public:
        std::string EventID;
        bool Finished = true;
        engine::Ref<IPopupEvent> Object;
        bool IsAvailable = true;
        float coolDown = 0;  // configured nowhere: a closed popup is offered again at once

        bool IsFinished() const override { return Finished; }
        void SuspendEvent() override;
        void ClearEventOnFinish() override {}
    };

    static PopupEventManager* Instance();

    std::vector<PopupEventEntry> popupEvents;

    // Whether the event configuration let popups register with the director.
    bool IsRegistered() const { return registered_; }
    void GetAllAvailableEvents(std::vector<IGameEventAuthor::EventDescriptor>& set) override;
    bool TryCreateEventInstance(const std::string& id, IGameEventAuthor::IEventInstance*& instance) override;
    EventInstance* GetEventInstance(const std::string& eventId);
    bool IsFinished(const std::string& eventId) const;
    IPopupEvent* GetPopup(const std::string& eventId) const;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnPopupClose(const std::string& eventId);

    std::vector<std::unique_ptr<EventInstance>> events_;
    bool registered_ = false;
};
