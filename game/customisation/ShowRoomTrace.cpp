// The show room's member of the frame trace:
//   "showRoom": {"camera": the camera profile switched to (0 overview ... 4 weapon),
//                "vehicle": the vehicle item on the stage, "character": character stage shown,
//                "weapon": the preview character holds a weapon model,
//                "carParts": the car-part screen's mode ("" when closed), "fitted": the current car's
//                fitted part ids, "paint": the staged car's body colour, "wheel": its wheel model}
//   (null outside the garage)
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/CustomizeWeapon.h"
#include "game/customisation/ShowRoomController.h"
#include "game/customisation/VehicleCustomize.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/player/FrameTrace.h"

namespace {

// "#RRGGBB", as paint parts name their colour.
std::string HtmlColor(const engine::Color& c) {
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

engine::Value ShowRoomValue() {
    engine::World* world = engine::World::Current();
    const ShowRoomController* room = world ? FrameTrace::FindFirst<ShowRoomController>(*world, true) : nullptr;
    if (!room) return engine::Value();
    engine::Value v = engine::Value::MakeObject();
    v.Set("camera", engine::Value(static_cast<int>(room->ActiveProfile())));
    v.Set("vehicle", engine::Value(room->currentvehicleid));
    const engine::Transform* stage = room->characterSpawnLocation.Get();
    v.Set("character", engine::Value(stage && stage->GetGameObject().ActiveInHierarchy()));
    const CustomizeWeapon* weapon = room->customizeWeapon.Get();
    const engine::Transform* point = weapon ? weapon->pointWeapon.Get() : nullptr;
    v.Set("weapon", engine::Value(point && point->ChildCount() > 0));
    const CarCustomizeContext* context = FrameTrace::FindFirst<CarCustomizeContext>(*world, true);
    const CarUIElement* screen = context ? context->carUIElement.Get() : nullptr;
    const bool open = screen && screen->GetGameObject().ActiveInHierarchy();
    v.Set("carParts", engine::Value(open ? screen->CurrentMode().idMode : std::string()));
    engine::Value fitted = engine::Value::MakeArray();
    ProgressManager* progress = ProgressManager::Instance();
    if (const CarCustomize* car = progress ? progress->GetCurrentCar() : nullptr)
        for (const VehiclePart& part : car->CurrentParts) fitted.Push(engine::Value(part.id));
    v.Set("fitted", std::move(fitted));
    const VehicleCustomize* look = room->vehicleCustomize.Get();
    v.Set("paint", look ? engine::Value(HtmlColor(look->mainColor)) : engine::Value());
    const engine::Transform* mount = look && !look->PosWheels.empty() ? look->PosWheels[0].Get() : nullptr;
    v.Set("wheel", engine::Value(mount && mount->ChildCount() > 0 ? mount->GetChild(0)->GetGameObject().GetName() : std::string()));
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("showRoom", ShowRoomValue), true);

}  // namespace
