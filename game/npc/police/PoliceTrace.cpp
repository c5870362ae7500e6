// The police members of the frame trace (null without a police manager):
//   "wanted": rating name, "crimePoints": n, "sharedVision": b, "hotspot": [x, y, z]|null
#include "engine/core/Value.h"
#include "game/npc/police/PoliceManager.h"
#include "game/player/FrameTrace.h"

namespace {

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
    if (!police || !police->Hotspot) return engine::Value();
    const glm::vec3 p = police->Hotspot->GetPosition();
    engine::Value position = engine::Value::MakeArray();
    for (float c : {p.x, p.y, p.z}) position.Push(engine::Value(c));
    return position;
}

[[maybe_unused]] const bool kRegistered =
    (FrameTrace::AddValue("wanted", WantedValue), FrameTrace::AddValue("crimePoints", CrimePointsValue),
     FrameTrace::AddValue("sharedVision", SharedVisionValue), FrameTrace::AddValue("hotspot", HotspotValue), true);

}  // namespace
