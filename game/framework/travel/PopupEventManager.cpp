/*
 * Offers the configured popups to the world-event director. Awake creates one instance per usable
 * entry, and Start registers this object as a source if the configuration allows popup events. The
 * director can then list the available events and have one created, which opens its popup. When
 * the popup raises its close event, OnPopupClose closes it and marks the instance finished. These
 * steps share events_, searched by event id.
 */
#include "game/framework/travel/PopupEventManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/framework/GameConfig.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(PopupEventEntry, "PopupEventEntry") {
    t.Field("id", &PopupEventEntry::id).Field("popup", &PopupEventEntry::popup);
}

GT_DEFINE_TYPE(PopupEventManager, "PopupEventManager") {
    t.Field("popupEvents", &PopupEventManager::popupEvents);
}

PopupEventManager* PopupEventManager::Instance() {
    return engine::SceneSingleton<PopupEventManager>::Instance();
}

void PopupEventManager::Awake() {
    for (const PopupEventEntry& entry : popupEvents) {
        engine::GameObject* go = engine::Instantiate(entry.popup, glm::vec3(0), glm::quat(1, 0, 0, 0), &GetTransform(), false);
        if (go) go->GetTransform().SetLocalPosition(glm::vec3(0));
        IPopupEvent* popup = go ? go->GetComponent<IPopupEvent>() : nullptr;
        if (!popup) {
            GT_CLOG_ERROR("popup '" << entry.id << "' has no popup event on its template " << entry.popup.address);
            // Leaves no stray copy under this object when the template carries no popup event.
            if (go) engine::World::Destroy(go);
            continue;
        }
        // The popup sends this id with its close event and OnPopupClose searches by it, so the
        // popup and its instance must carry the same one.
        popup->SetEventID(entry.id);
        popup->OnCloseEvt().Add(this, &PopupEventManager::OnPopupClose);
        // Each instance is allocated on its own because TryCreateEventInstance hands out its
        // address, which must stay the same while events_ grows.
        auto instance = std::make_unique<EventInstance>();
        instance->EventID = entry.id;
        instance->Object = engine::Ref<IPopupEvent>(popup);
        events_.push_back(std::move(instance));
    }
}

void PopupEventManager::Start() {
    // The configuration is published when the settings manager starts, after this was created;
    // the director published itself when it was created.
    const GameConfig* config = GameConfig::Instance();
    if (!config || !config->EventManagerConfig.Allows(EventManagerConfig::POPUP_EVENT)) {
        GT_CLOG_INFO("popup events are switched off by the event configuration");
        return;
    }
    IGameEventAuthor* author = IGameEventAuthor::Instance();
    GT_CFAIL_IF(!author, "no world-event director in the scene; popup events never open");
    author->AddSource(this);
    registered_ = true;
}

void PopupEventManager::GetAllAvailableEvents(std::vector<IGameEventAuthor::EventDescriptor>& set) {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    // Nothing is offered without a local player or while that player's MOVE control is off.
    if (!local || (local->ControlComponent() & Character::MOVE) == 0) return;
    // An instance whose popup object is gone has an empty Ref and is left out.
    for (const auto& e : events_)
        if (e->IsAvailable && e->Object) set.push_back({e->EventID, kSuspendTime, {}});
}

bool PopupEventManager::TryCreateEventInstance(const std::string& id, IGameEventAuthor::IEventInstance*& instance) {
    for (const auto& e : events_)
        if (e->EventID == id && e->IsAvailable && e->Object) {
            // Cleared before Open: a popup that raised its close event inside Open would have set
            // Finished, and clearing it afterwards would lose that.
            e->Finished = false;
            e->Object->Open();
            instance = e.get();
            return true;
        }
    // On failure the caller's instance pointer is left as it was.
    return false;
}

// Ends the event from the director's side. It closes the popup directly and does not wait for a
// close event, so Finished is set here as well as in OnPopupClose.
void PopupEventManager::EventInstance::SuspendEvent() {
    if (IPopupEvent* p = Object.Get()) p->Close();
    Finished = true;
}

PopupEventManager::EventInstance* PopupEventManager::GetEventInstance(const std::string& eventId) {
    for (const auto& e : events_)
        if (e->EventID == eventId) return e.get();
    return nullptr;
}

bool PopupEventManager::IsFinished(const std::string& eventId) const {
    for (const auto& e : events_)
        if (e->EventID == eventId) return e->Finished;
    // An unknown id counts as finished, so a caller waiting for its end is not held up.
    return true;
}

IPopupEvent* PopupEventManager::GetPopup(const std::string& eventId) const {
    for (const auto& e : events_)
        if (e->EventID == eventId) return e->Object.Get();
    return nullptr;
}

void PopupEventManager::OnPopupClose(const std::string& eventId) {
    for (const auto& e : events_)
        if (e->EventID == eventId) {
            // The popup has only asked to be closed; this call does it, and for FastTravelEvent it
            // is also what restarts game time.
            if (IPopupEvent* p = e->Object.Get()) p->Close();
            e->Finished = true;
            return;
        }
}
