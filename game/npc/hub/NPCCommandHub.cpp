/*
 * Keeps a list of NPCs with their queues and steps each live one once per pass. While a pass runs
 * the list keeps its shape: finished queues are noted by key in flagRemoveList_, forced removals
 * are only marked, and registrations wait in pending_. The end of Step applies these changes, so a
 * completion callback can register or remove queues without disturbing the walk.
 */
#include "game/npc/hub/NPCCommandHub.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "game/npc/brain/SequenceCommandQueue.h"
#include "game/npc/hub/NPCCommandBehaviour.h"

GT_DEFINE_TYPE(NPCCommandHub, "NPCCommandHub") {}

NPCCommandHub* NPCCommandHub::Instance() {
    return engine::SceneSingleton<NPCCommandHub>::Instance();
}

void NPCCommandHub::RegisterCommandEntity(NPCCommandBehaviour* commandBehaviour, Queue sequenceCommandQueue,
                                          std::function<void()> OnCompleteSequence) {
    GT_CFAIL_IF(!commandBehaviour || !sequenceCommandQueue, "a command queue needs an NPC and a queue");
    // The pointer is stored twice: behaviour reads as empty once the NPC is destroyed, while key
    // keeps the bare address for comparison.
    Entry entry{commandBehaviour, commandBehaviour, std::move(sequenceCommandQueue), std::move(OnCompleteSequence)};
    // The pass walks commandDict_: a registration from a completion callback joins after it.
    if (inPass_) pending_.push_back(std::move(entry));
    else Add(std::move(entry));
}

void NPCCommandHub::Add(Entry entry) {
    // Duplicates are tested on joining, so of two registrations waiting for the same NPC the first
    // wins.
    if (Find(entry.key)) return;
    const NPCCommandBehaviour* key = entry.key;
    // The callback moves out of the entry and into the handler below, which runs it before
    // flagging the queue for removal.
    std::function<void()> onComplete = std::move(entry.onComplete);
    entry.queue->OnCompleteEvt.Add(this, [this, key, onComplete] {
        if (onComplete) onComplete();
        flagRemoveList_.push_back(key);
    });
    commandDict_.push_back(std::move(entry));
}

NPCCommandHub::Entry* NPCCommandHub::Find(const NPCCommandBehaviour* key) {
    for (Entry& e : commandDict_)
        if (e.key == key && !e.removed && e.behaviour) return &e;
    return nullptr;
}

void NPCCommandHub::ForceRemoveCommandBehaviour(NPCCommandBehaviour* commandBehaviour) {
    // Also cancels a registration that is still waiting for the pass to end.
    std::erase_if(pending_, [&](const Entry& e) { return e.key == commandBehaviour; });
    Entry* entry = Find(commandBehaviour);
    if (!entry) return;
    // Without this, a queue that someone else still holds and steps would call back into the hub.
    entry->queue->OnCompleteEvt.RemoveAll(this);
    entry->removed = true;
    // Inside a pass the mark has to do, since erasing would shift the indices Step is walking.
    if (!inPass_) std::erase_if(commandDict_, [](const Entry& e) { return e.removed; });
}

bool NPCCommandHub::HasQueue(const NPCCommandBehaviour* commandBehaviour) const {
    return const_cast<NPCCommandHub*>(this)->Find(commandBehaviour) != nullptr;
}

size_t NPCCommandHub::QueueCount() const {
    return static_cast<size_t>(
        std::count_if(commandDict_.begin(), commandDict_.end(), [](const Entry& e) { return !e.removed && e.behaviour; }));
}

void NPCCommandHub::Update() {
    Step(engine::Time::DeltaTime());
}

void NPCCommandHub::Step(float delta) {
    if (!isOnHold_) {
        inPass_ = true;
        // Indexed: nothing is added to or erased from the list during the pass.
        for (size_t i = 0; i < commandDict_.size(); ++i) {
            if (commandDict_[i].removed) continue;
            NPCCommandBehaviour* behaviour = commandDict_[i].behaviour.Get();
            if (!behaviour) continue;
            const Queue queue = commandDict_[i].queue;
            queue->ExecuteSequence(*behaviour, delta);
        }
        inPass_ = false;
    }
    for (const NPCCommandBehaviour* key : flagRemoveList_)
        for (Entry& e : commandDict_)
            if (e.key == key) e.removed = true;
    flagRemoveList_.clear();
    // A destroyed NPC's queue can never finish: dropped without its callback.
    std::erase_if(commandDict_, [](const Entry& e) { return e.removed || !e.behaviour; });
    // Additions come after the finished entries are marked. Earlier, Find would still see the old
    // queue of an NPC that registered a new one from its completion callback, and the new one
    // would be dropped.
    std::vector<Entry> pending = std::move(pending_);
    pending_.clear();
    for (Entry& e : pending)
        if (e.behaviour) Add(std::move(e));
}
