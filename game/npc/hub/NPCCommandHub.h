#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Core::AI {
class SequenceCommandQueue;
}
class NPCCommandBehaviour;

// Steps every registered NPC's command queue once a frame, at most one queue per NPC,
// independently of the NPC's brain.
class NPCCommandHub : public engine::Component {
    GT_TYPE(NPCCommandHub, engine::Component)
public:
    using Queue = std::shared_ptr<Core::AI::SequenceCommandQueue>;

    static NPCCommandHub* Instance();

    bool IsInitialized() const { return true; }
    // Freezes every queue where it stands; finished queues are still dropped.
    bool IsOnHold() const { return isOnHold_; }
    void SetIsOnHold(bool value) { isOnHold_ = value; }

    // An NPC that already has a queue keeps it: the new one is dropped and its callback never
    // runs. Inside a pass the registration waits for the end of the pass.
    void RegisterCommandEntity(NPCCommandBehaviour* commandBehaviour, Queue sequenceCommandQueue,
                               std::function<void()> OnCompleteSequence = {});
    // The NPC's queue is no longer stepped and its callback never runs.
    void ForceRemoveCommandBehaviour(NPCCommandBehaviour* commandBehaviour);
    bool HasQueue(const NPCCommandBehaviour* commandBehaviour) const;
    size_t QueueCount() const;
    // Each live queue with its NPC, in registration order.
    template <class F>
    void ForEachQueue(F&& fn) const {
        for (const Entry& e : commandDict_)
            if (!e.removed && e.behaviour) fn(*e.behaviour.Get(), *e.queue);
    }

    // One pass with this delta; the frame update runs it with the frame time.
    void Step(float delta);

protected:
    void Update() override;

private:
    struct Entry {
        engine::Ref<NPCCommandBehaviour> behaviour;
        // Identity only: compared, never followed.
        const NPCCommandBehaviour* key = nullptr;
        Queue queue;
        std::function<void()> onComplete;
        bool removed = false;
    };
    void Add(Entry entry);
    Entry* Find(const NPCCommandBehaviour* key);

    std::vector<Entry> commandDict_;
    std::vector<const NPCCommandBehaviour*> flagRemoveList_;
    std::vector<Entry> pending_;
    bool isOnHold_ = false;
    bool inPass_ = false;
};
