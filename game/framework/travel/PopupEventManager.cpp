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
            if (go) engine::World::Destroy(go);
            continue;
        }
        popup->SetEventID(entry.id);
        popup->OnCloseEvt().Add(this, &PopupEventManager::OnPopupClose);
        slots_.push_back({entry.id, engine::Ref<IPopupEvent>(popup), true});
    }
}

void PopupEventManager::Start() {
    // The configuration is published when the settings manager starts, after this was created.
    const GameConfig* config = GameConfig::Instance();
    registered_ = config && config->EventManagerConfig.Allows(EventManagerConfig::POPUP_EVENT);
    if (!registered_) GT_CLOG_INFO("popup events are switched off by the event configuration");
}

bool PopupEventManager::TryGetAvailableEvent(std::string& eventId) const {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!registered_ || !local || (local->ControlComponent() & Character::MOVE) == 0) return false;
    for (const Slot& s : slots_)
        if (s.finished && s.popup) {
            eventId = s.id;
            return true;
        }
    return false;
}

bool PopupEventManager::OpenEvent(const std::string& eventId) {
    for (Slot& s : slots_)
        if (s.id == eventId && s.popup) {
            s.finished = false;
            s.popup->Open();
            return true;
        }
    return false;
}

bool PopupEventManager::IsFinished(const std::string& eventId) const {
    for (const Slot& s : slots_)
        if (s.id == eventId) return s.finished;
    return true;
}

IPopupEvent* PopupEventManager::GetPopup(const std::string& eventId) const {
    for (const Slot& s : slots_)
        if (s.id == eventId) return s.popup.Get();
    return nullptr;
}

void PopupEventManager::OnPopupClose(const std::string& eventId) {
    for (Slot& s : slots_)
        if (s.id == eventId) {
            if (IPopupEvent* p = s.popup.Get()) p->Close();
            s.finished = true;
        }
}
