// The police members of the frame trace (null without a police manager):
//   "wanted": rating name, "crimePoints": n, "sharedVision": b, "hotspot": [x, y, z]|null,
//   "policeOfficers": [[x, y, z]...] wave officers in play, "policeCars": [[x, y, z]...] cars in
//   use, "policeCount": the active police count, "navZone": the loaded zone's scene|null,
//   "policeCar": [x, y, z] of the first police car in use|null, "policeArrived": whether it has
//   reached the player|null, "policeStreet": [[x, y, z]...] street officers in the chase
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "game/npc/NavmeshNavigationManager.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/police/PoliceObjectHandler.h"
#include "game/player/FrameTrace.h"
#include "game/vehicles/AIAutoDrive.h"

namespace {

// A default-made Value is the null of the trace. A rating outside the known ones is written as
// "?", not as null.
engine::Value WantedValue() {
    const PoliceManager* police = PoliceManager::Instance();
    return police ? engine::Value(CrimeRatingName(police->CurrentRating())) : engine::Value();
}

engine::Value CrimePointsValue() {
    const PoliceManager* police = PoliceManager::Instance();
    return police ? engine::Value(police->stats.Point) : engine::Value();
}

engine::Value SharedVisionValue() {
    const PoliceManager* police = PoliceManager::Instance();
    return police ? engine::Value(police->stats.SharedVision) : engine::Value();
}

engine::Value HotspotValue() {
    const PoliceManager* police = PoliceManager::Instance();
    // Hotspot is checked apart from the manager because it can be unset while the manager exists,
    // and it is dereferenced just below.
    if (!police || !police->Hotspot) return engine::Value();
    const glm::vec3 p = police->Hotspot->GetPosition();
    engine::Value position = engine::Value::MakeArray();
    for (float c : {p.x, p.y, p.z}) position.Push(engine::Value(c));
    return position;
}

// Gives a point as an array in the fixed order x, y, z; the officer and car values below share it.
engine::Value Position(const glm::vec3& p) {
    engine::Value v = engine::Value::MakeArray();
    for (float c : {p.x, p.y, p.z}) v.Push(engine::Value(c));
    return v;
}

// The pool lists belong to the concrete handler and not to its interface, hence the cast. With no
// manager, or a handler of another type, the result is null, and the callers then report null
// rather than an empty list.
PoliceObjectHandler* Pools() {
    PoliceManager* police = PoliceManager::Instance();
    return police ? dynamic_cast<PoliceObjectHandler*>(police->Handler()) : nullptr;
}

// An empty array means that the pools exist but no officer is in play; null means that there are
// no pools.
engine::Value OfficersValue() {
    PoliceObjectHandler* pools = Pools();
    if (!pools) return engine::Value();
    engine::Value list = engine::Value::MakeArray();
    // A reference may have lost its object, and a listed officer may be inactive; both are
    // skipped, so the array can be shorter than the list.
    for (const auto& ref : pools->ActivePoliceList())
        if (const engine::GameObject* officer = ref.Get(); officer && officer->ActiveInHierarchy())
            list.Push(Position(officer->GetTransform().GetPosition()));
    return list;
}

// Works as OfficersValue does, but on the separate list of street officers, so neither array
// includes the other's list.
engine::Value StreetValue() {
    PoliceObjectHandler* pools = Pools();
    if (!pools) return engine::Value();
    engine::Value list = engine::Value::MakeArray();
    for (const auto& ref : pools->ActivePolicePedList())
        if (const engine::GameObject* officer = ref.Get(); officer && officer->ActiveInHierarchy())
            list.Push(Position(officer->GetTransform().GetPosition()));
    return list;
}

// Goes through VehicleList and keeps the active cars, whereas FirstCar searches VehicleInUse.
// Don't count on "policeCar" being the first entry of "policeCars".
engine::Value CarsValue() {
    PoliceObjectHandler* pools = Pools();
    if (!pools) return engine::Value();
    engine::Value list = engine::Value::MakeArray();
    for (const auto& ref : pools->VehicleList())
        if (const AIAutoDrive* car = ref.Get(); car && car->GetGameObject().ActiveInHierarchy())
            list.Push(Position(car->GetTransform().GetPosition()));
    return list;
}

// Passes on the handler's own count, without the filter for lost or inactive objects, so it need
// not equal the length of "policeOfficers".
engine::Value CountValue() {
    PoliceObjectHandler* pools = Pools();
    return pools ? engine::Value(pools->ActivePoliceCount()) : engine::Value();
}

// Both single-car values go through this search, so within one unchanged state they describe the
// same car. Inactive entries are passed over, and null means that no car qualifies.
const AIAutoDrive* FirstCar() {
    PoliceObjectHandler* pools = Pools();
    if (!pools) return nullptr;
    for (const auto& ref : pools->VehicleInUse())
        if (const AIAutoDrive* car = ref.Get(); car && car->GetGameObject().ActiveInHierarchy()) return car;
    return nullptr;
}

engine::Value FirstCarValue() {
    const AIAutoDrive* car = FirstCar();
    return car ? Position(car->GetTransform().GetPosition()) : engine::Value();
}

// Null says that there is no car to ask, while false says that the car is still on its way.
engine::Value ArrivedValue() {
    const AIAutoDrive* car = FirstCar();
    return car ? engine::Value(car->localIsFirstTimeReachedTarget) : engine::Value();
}

// Asks the navigation manager alone, so this value can be present even without a police manager.
// An empty scene name counts as no zone.
engine::Value ZoneValue() {
    const NavmeshNavigationManager* navigation = NavmeshNavigationManager::Instance();
    if (!navigation || navigation->LoadedSceneName().empty()) return engine::Value();
    return engine::Value(navigation->LoadedSceneName());
}

// Initialising this constant is what registers the values: the comma operator runs each AddValue
// in turn and ends with true. It happens during static initialisation, so AddValue has to work
// before main starts. Nothing reads the constant, hence the attribute.
[[maybe_unused]] const bool kRegistered =
    (FrameTrace::AddValue("wanted", WantedValue), FrameTrace::AddValue("crimePoints", CrimePointsValue),
     FrameTrace::AddValue("sharedVision", SharedVisionValue), FrameTrace::AddValue("hotspot", HotspotValue), FrameTrace::AddValue("policeOfficers", OfficersValue),
     FrameTrace::AddValue("policeCars", CarsValue), FrameTrace::AddValue("policeCount", CountValue),
     FrameTrace::AddValue("navZone", ZoneValue), FrameTrace::AddValue("policeCar", FirstCarValue),
     FrameTrace::AddValue("policeArrived", ArrivedValue), FrameTrace::AddValue("policeStreet", StreetValue), true);

}  // namespace
