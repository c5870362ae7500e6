// The show room's member of the frame trace:
//   "showRoom": {"camera": the camera profile switched to (0 overview ... 4 weapon),
//                "vehicle": the vehicle item on the stage, "character": character stage shown,
//                "weapon": the preview character holds a weapon model} (null outside the garage)
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "game/customisation/CustomizeWeapon.h"
#include "game/customisation/ShowRoomController.h"
#include "game/player/FrameTrace.h"

namespace {

engine::Value ShowRoomValue() {
    engine::World* world = engine::World::Current();
    const ShowRoomController* room = world ? world->FindObjectOfType<ShowRoomController>(true) : nullptr;
    if (!room) return engine::Value();
    engine::Value v = engine::Value::MakeObject();
    v.Set("camera", engine::Value(static_cast<int>(room->ActiveProfile())));
    v.Set("vehicle", engine::Value(room->currentvehicleid));
    const engine::Transform* stage = room->characterSpawnLocation.Get();
    v.Set("character", engine::Value(stage && stage->GetGameObject().ActiveInHierarchy()));
    const CustomizeWeapon* weapon = room->customizeWeapon.Get();
    const engine::Transform* point = weapon ? weapon->pointWeapon.Get() : nullptr;
    v.Set("weapon", engine::Value(point && point->ChildCount() > 0));
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("showRoom", ShowRoomValue), true);

}  // namespace
