// The recovery aids' member of the frame trace:
//   "recovery": {"towFill", "towCooling", "savePoint": [x, y, z] or null while not driving,
//                "calledCar": [x, y, z] or null while the owned car is hidden or not built}
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/ui/Image.h"
#include "game/player/FrameTrace.h"
#include "game/ui/TowUIContext.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/vehicles/PhoneContext.h"
#include "game/vehicles/VehicleManager.h"

namespace {

engine::Value Vec(const glm::vec3& p) {
    engine::Value v = engine::Value::MakeArray();
    for (float c : {p.x, p.y, p.z}) v.Push(c);
    return v;
}

engine::Value RecoveryValue() {
    engine::Value v = engine::Value::MakeObject();
    const UIGamePlayManager* hud = UIGamePlayManager::Instance();
    const TowUIContext* tow = hud ? hud->towUIContext.Get() : nullptr;
    const TowController* controller = tow ? tow->towController.Get() : nullptr;
    v.Set("towFill", controller && controller->CoolDown ? engine::Value(controller->CoolDown->fillAmount)
                                                        : engine::Value());
    v.Set("towCooling", tow && tow->isTowed);
    const VehicleManager* manager = VehicleManager::Instance();
    v.Set("savePoint", manager && manager->inCar ? Vec(manager->savePoint.position) : engine::Value());
    const auto* phone = engine::SceneSingleton<PhoneContext>::Instance();
    const engine::GameObject* car = phone ? phone->currentSharedVehicle.Get() : nullptr;
    v.Set("calledCar", car && car->ActiveSelf() ? Vec(car->GetTransform().GetPosition()) : engine::Value());
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("recovery", RecoveryValue), true);

}  // namespace
