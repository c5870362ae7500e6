#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/framework/IGameEventAuthor.h"

class BaseSuddenEventConfig;
class IObjectManager;
class SuddenEventLogic;

// Offers the sudden events that are ready to the world-event director and starts the one it
// picks near the player; each event then runs its time, ends once, and cools down.
class SuddenEventManager : public engine::Component, public IGameEventAuthor::IEventSource {
    GT_TYPE(SuddenEventManager, engine::Component)
public:
    class EventInstance : public IGameEventAuthor::IEventInstance {
    public:
        std::string EventID;
        float lifeTimer = 0;  // -1: ended early, until the next timing pass
        float coolDown = 0;
        bool IsAvailable = true;
        SuddenEventLogic* logic = nullptr;
        engine::Event<> OnEndEvt;
        bool Finished = false;

        bool IsFinished() const override { return Finished; }
        void SuspendEvent() override;
        void ClearEventOnFinish() override {}
        void SetCoolDown(float value) { coolDown = value; }
        void CreateEvent(IObjectManager& manager, const glm::vec3& refPoint);
        void Update(float dt);

    private:
        bool endedEarly_ = false;
    };

    std::shared_ptr<BaseSuddenEventConfig> config;
    engine::Event<> OnEndEvent;

    bool IsInitialized() const { return initialized_; }
    bool IsRegistered() const { return registered_; }
    void GetAllAvailableEvents(std::vector<IGameEventAuthor::EventDescriptor>& set) override;
    bool TryCreateEventInstance(const std::string& id, IGameEventAuthor::IEventInstance*& instance) override;
    void SuspendEvent(const std::string& id);
    bool IsAvailable(const std::string& id) const;
    EventInstance* GetEventInstance(const std::string& id) const;
    void ForceEndEvent() { OnEndEvent.Raise(); }
    // The id of an event started and not yet ended; empty when none runs.
    std::string RunningEventId() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnInstanceEnded() { OnEndEvent.Raise(); }

    engine::Ref<IObjectManager> manager_;
    std::vector<std::unique_ptr<EventInstance>> events_;
    bool initialized_ = false;
    bool registered_ = false;
};
