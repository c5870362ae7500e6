// The command hub's member of the frame trace:
//   "npcCommands": [{"name", "position": [x, y, z], "seat": index|null, "command": index}, ...]
// one entry per NPC with a queue, in registration order; seat is the passenger seat being
// entered, sat in or left.
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "game/npc/brain/SequenceCommandQueue.h"
#include "game/npc/hub/NPCCommandBehaviour.h"
#include "game/npc/hub/NPCCommandHub.h"
#include "game/npc/hub/NPCControlEntity.h"
#include "game/player/FrameTrace.h"

namespace {

engine::Value CommandsValue() {
    engine::Value list = engine::Value::MakeArray();
    engine::World* world = engine::World::Current();
    const NPCCommandHub* hub = world ? FrameTrace::FindFirst<NPCCommandHub>(*world) : nullptr;
    if (!hub) return list;
    hub->ForEachQueue([&](const NPCCommandBehaviour& npc, const Core::AI::SequenceCommandQueue& queue) {
        engine::Value v = engine::Value::MakeObject();
        v.Set("name", npc.GetGameObject().GetName());
        const glm::vec3 p = npc.GetTransform().GetPosition();
        engine::Value position = engine::Value::MakeArray();
        for (float c : {p.x, p.y, p.z}) position.Push(engine::Value(c));
        v.Set("position", std::move(position));
        const NPCControlEntity* control = npc.GetComponent<NPCControlEntity>();
        v.Set("seat", control && control->CurrentSeatProfile() ? engine::Value(control->CurrentSeatProfile()->SeatIndex)
                                                               : engine::Value());
        v.Set("command", queue.index);
        list.Push(std::move(v));
    });
    return list;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("npcCommands", CommandsValue), true);

}  // namespace
