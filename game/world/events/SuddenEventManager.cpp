/*
 * Runs each configured sudden event through start, countdown, end and cool-down. Awake builds one
 * instance per logic, and Start adds this component to the director as a source of events.
 * TryCreateEventInstance places an event's objects around the local character and sets the timers
 * that Update then counts down. An instance ends by running out of time or by SuspendEvent; both
 * raise its OnEndEvt, which is passed on as OnEndEvent so that the object pools can clear up.
 */
#include "game/world/events/SuddenEventManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/framework/GameConfig.h"
#include "game/framework/audio/SoundManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/world/events/BaseSuddenEventConfig.h"
#include "game/world/events/IObjectManager.h"
#include "game/world/events/ISuddentEventImplementation.h"
#include "game/world/events/SuddenEventLogic.h"

GT_DEFINE_TYPE(SuddenEventManager, "SuddenEventManager") {
    t.Field("config", &SuddenEventManager::config);
}

namespace {

const Character* LocalCharacter() {
    const EntityManager* registry = EntityManager::Instance();
    return registry ? registry->LocalCharacter() : nullptr;
}

}  // namespace

void SuddenEventManager::Awake() {
    manager_ = GetComponent<IObjectManager>();
    if (!manager_) GT_CLOG_ERROR("no object manager beside the sudden events; they place nothing");
    events_.clear();
    if (config)
        for (const auto& logic : config->EventLogics()) {
            auto instance = std::make_unique<EventInstance>();
            instance->EventID = logic->eventName;
            // The instance does not own its logic, so the configuration must stay in place as long
            // as the instances do.
            instance->logic = logic.get();
            instance->OnEndEvt.Add(this, &SuddenEventManager::OnInstanceEnded);
            events_.push_back(std::move(instance));
        }
}

void SuddenEventManager::Start() {
    // The configuration is published when the settings manager starts, after this was created.
    const GameConfig* gameConfig = GameConfig::Instance();
    if (gameConfig && gameConfig->EventManagerConfig.Allows(EventManagerConfig::SUDDEN_EVENT)) {
        if (IGameEventAuthor* author = IGameEventAuthor::Instance()) {
            author->AddSource(this);
            registered_ = true;
        } else {
            GT_CLOG_ERROR("no world-event director in the scene; sudden events never start");
        }
    } else {
        GT_CLOG_INFO("sudden events are switched off by the event configuration");
    }
    initialized_ = true;
}

void SuddenEventManager::OnDestroy() {
    // The flag keeps this from removing a source that Start never added.
    if (IGameEventAuthor* author = IGameEventAuthor::Instance(); author && registered_)
        author->RemoveSource(this);
}

void SuddenEventManager::GetAllAvailableEvents(std::vector<IGameEventAuthor::EventDescriptor>& set) {
    if (!config) return;
    // Appends to the caller's list without clearing it first.
    for (const auto& logic : config->EventLogics())
        if (IsAvailable(logic->eventName)) set.push_back({logic->eventName, logic->eventTime, {}});
}

bool SuddenEventManager::TryCreateEventInstance(const std::string& id,
                                                IGameEventAuthor::IEventInstance*& instance) {
    const Character* local = LocalCharacter();
    EventInstance* e = GetEventInstance(id);
    IObjectManager* objects = manager_.Get();
    // On false `instance` is left untouched and no timer starts; on true it points to an object
    // that events_ still owns.
    if (!local || !e || !objects) return false;
    e->CreateEvent(*objects, local->GetTransform().GetPosition());
    // Set now but counted only after the run, since Update returns ahead of the cool-down until
    // Finished is true.
    if (const SuddenEventLogic* logic = config ? config->GetConfig(id) : nullptr)
        e->coolDown = logic->CooldownTimer;
    instance = e;
    return true;
}

void SuddenEventManager::SuspendEvent(const std::string& id) {
    if (EventInstance* e = GetEventInstance(id)) e->SuspendEvent();
}

bool SuddenEventManager::IsAvailable(const std::string& id) const {
    const EventInstance* e = GetEventInstance(id);
    return e && e->IsAvailable;
}

SuddenEventManager::EventInstance* SuddenEventManager::GetEventInstance(const std::string& id) const {
    // The first match wins, so a second logic with the same name cannot be reached by id.
    for (const auto& e : events_)
        if (e->EventID == id) return e.get();
    return nullptr;
}

std::string SuddenEventManager::RunningEventId() const {
    for (const auto& e : events_)
        if (e->lifeTimer > 0) return e->EventID;
    return {};
}

void SuddenEventManager::Update() {
    // Without a local character the timers stand still, run time and cool-down alike.
    if (!LocalCharacter()) return;
    const float dt = engine::Time::DeltaTime();
    for (const auto& e : events_) e->Update(dt);
}

void SuddenEventManager::EventInstance::CreateEvent(IObjectManager& manager, const glm::vec3& refPoint) {
    // Left true from the last run, Finished would let Update count the cool-down while the event
    // is still running.
    Finished = false;
    endedEarly_ = false;
    if (!logic) return;
    logic->Execute(manager, refPoint);
    lifeTimer = logic->eventTime;
    if (!logic->eventSound.empty())
        if (SoundManager* sounds = SoundManager::Instance())
            sounds->PlaySound(logic->eventSound, 1, 0, 20, nullptr, 1);
    if (logic->hasWarning)
        if (ISuddentEventImplementation* popup = ISuddentEventImplementation::Instance())
            popup->ActiveFullPopup();
}

void SuddenEventManager::EventInstance::SuspendEvent() {
    // A second call before the next timing pass must not raise the end twice.
    if (endedEarly_) return;
    GT_LOG_ERROR("suspend");
    lifeTimer = -1;
    endedEarly_ = true;
    OnEndEvt.Raise();
}

// With an eventTime of 60 and a cool-down of 30, the countdown drops below 0 after about 60
// seconds; that same pass raises the end and starts the cool-down, and the event is available
// again about 30 seconds later. An instance that has never run returns early and stays available.
void SuddenEventManager::EventInstance::Update(float dt) {
    if (lifeTimer > 0) {
        IsAvailable = false;
        lifeTimer -= dt;
    }
    if (lifeTimer < 0) {
        // A flag, not the -1 mark: a frame can land the countdown on exactly -1.
        if (!endedEarly_) {
            GT_LOG_ERROR("suspend");
            OnEndEvt.Raise();
        }
        endedEarly_ = false;
        lifeTimer = 0;
        Finished = true;
    } else if (!Finished) {
        return;
    }
    if (coolDown > 0) {
        IsAvailable = false;
        coolDown -= dt;
        // With 0.01 left and a dt of 0.02 the value becomes -0.01, is set to 0, and the event is
        // free in this same pass.
        if (coolDown < 0) {
            coolDown = 0;
            IsAvailable = true;
        }
    } else {
        // A cool-down of 0, or one that ran out exactly, would otherwise never free the event.
        IsAvailable = true;
    }
}
