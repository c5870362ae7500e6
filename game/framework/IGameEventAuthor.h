#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

// The world-event director as its event sources and blockers see it. The director lives in
// game_world; sources and blockers in libraries that must not depend on it.
class IGameEventAuthor {
public:
    struct EventDescriptor {
        std::string id;
        float suspendTime = 0;  // the time-out the director allows once started
        std::optional<int> weight;  // absent: 100
    };

    // A running managed event.
    class IEventInstance {
    public:
        virtual ~IEventInstance() = default;
        virtual bool IsFinished() const = 0;
        virtual void SuspendEvent() = 0;
        virtual void ClearEventOnFinish() = 0;
    };

    // Offers events that could start now and starts the one the director picks. Implemented by
    // a component, so the director's handle reads null once it is destroyed.
    class IEventSource {
    public:
        virtual ~IEventSource() = default;
        virtual void GetAllAvailableEvents(std::vector<EventDescriptor>& set) = 0;
        virtual bool TryCreateEventInstance(const std::string& id, IEventInstance*& instance) = 0;
    };

    // A blocking condition: holds the director still until it has ended.
    class IUnmanagedEvent {
    public:
        virtual ~IUnmanagedEvent() = default;
        virtual bool IsEnded() const = 0;
    };

    enum UnmanagedEventFlags : int { NONE = 0, SUSPEND_MANAGE_EVENT = 1 };

    virtual ~IGameEventAuthor() = default;

    // The director of the loaded scene; null until one is created and once it is destroyed.
    static IGameEventAuthor* Instance() { return instance_.Get(); }
    static void SetInstance(IGameEventAuthor* author);

    virtual void AddSource(IEventSource* source) = 0;
    virtual void RemoveSource(IEventSource* source) = 0;
    virtual void InvokeUnmanagedEvent(IUnmanagedEvent* event, UnmanagedEventFlags flags) = 0;

private:
    static engine::Ref<IGameEventAuthor> instance_;
};
