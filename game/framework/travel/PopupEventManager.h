#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/framework/travel/IPopupEvent.h"

// One configured popup event: its id and the template its popup is made from.
struct PopupEventEntry {
    GT_RECORD(PopupEventEntry)
public:
    std::string id;
    engine::TemplateRef popup;
};

// The popup events of the world-event director: makes each popup once, offers a finished one
// while the player is on foot, opens it when picked and closes it when it asks.
class PopupEventManager : public engine::Component {
    GT_TYPE(PopupEventManager, engine::Component)
public:
    static PopupEventManager* Instance();

    std::vector<PopupEventEntry> popupEvents;

    // Whether the event configuration lets popups register as an event source.
    bool IsRegistered() const { return registered_; }
    // A finished popup's id, while the local character exists and is not in a vehicle.
    bool TryGetAvailableEvent(std::string& eventId) const;
    // Marks it unfinished and opens it; false for an unknown id.
    bool OpenEvent(const std::string& eventId);
    bool IsFinished(const std::string& eventId) const;
    IPopupEvent* GetPopup(const std::string& eventId) const;

protected:
    void Awake() override;
    void Start() override;

private:
    struct Slot {
        std::string id;
        engine::Ref<IPopupEvent> popup;
        bool finished = true;
    };
    void OnPopupClose(const std::string& eventId);

    std::vector<Slot> slots_;
    bool registered_ = false;
};
