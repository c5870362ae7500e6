// The brains' member of the frame trace:
//   "npcSight": [{"name", "state": runtimeID|null, "seesPlayer": b, "position": [x, y, z]}, ...]
// one entry per NPC that carries a sight sensor, in creation order.
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCDetectTargetController.h"
#include "game/npc/brain/AIBaseState.h"
#include "game/player/FrameTrace.h"

namespace {

// Builds a fresh array on each call; with no current world it stays an empty array, not null.
engine::Value SightValue() {
    engine::Value list = engine::Value::MakeArray();
    engine::World* world = engine::World::Current();
    if (!world) return list;
    for (NPCDetectTargetController* sensor : FrameTrace::FindAll<NPCDetectTargetController>(*world)) {
        engine::Value v = engine::Value::MakeObject();
        const engine::GameObject& npc = sensor->GetGameObject();
        v.Set("name", npc.GetName());
        const NPCBrainStateMachine* brain = npc.GetComponent<NPCBrainStateMachine>();
        // Null covers two cases: no brain beside the sensor, or a brain without a current state.
        v.Set("state", brain && brain->CurrentState() ? engine::Value(brain->CurrentState()->StateID()) : engine::Value());
        bool seesPlayer = false;
        // Reads the result of the sensor's last search, which may be several frames old, so an
        // entry can have lost its object since and is tested first.
        for (const auto& enemy : sensor->GetEnemyList())
            if (enemy && enemy->GetGameObject().CompareTag("Player")) seesPlayer = true;
        v.Set("seesPlayer", seesPlayer);
        const glm::vec3 p = npc.GetTransform().GetPosition();
        engine::Value position = engine::Value::MakeArray();
        for (float c : {p.x, p.y, p.z}) position.Push(engine::Value(c));
        v.Set("position", std::move(position));
        list.Push(std::move(v));
    }
    return list;
}

// The comma expression registers SightValue during static initialisation and then yields true. The
// constant exists only to make that call happen.
[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("npcSight", SightValue), true);

}  // namespace
