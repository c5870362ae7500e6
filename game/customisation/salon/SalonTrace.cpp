// The salon's member of the frame trace:
//   "salon": {"hair", "hairColor": the profile's saved hair and colour ids (null without a
//             profile), "open": a salon visit is on (null without a salon), "playerShown": the
//             local character's object is active (null without one)}
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "game/customisation/salon/HairSalonInteractive.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/player/FrameTrace.h"

namespace {

engine::Value SalonValue() {
    engine::World* world = engine::World::Current();
    engine::Value v = engine::Value::MakeObject();
    ProgressManager* progress = ProgressManager::Instance();
    const HairCustomize* hair = progress ? &progress->CurrentProfile().hairCustomize : nullptr;
    v.Set("hair", hair ? engine::Value(hair->Id) : engine::Value());
    v.Set("hairColor", hair ? engine::Value(hair->idColorHair) : engine::Value());
    const HairSalonInteractive* salon = world ? FrameTrace::FindFirst<HairSalonInteractive>(*world, true) : nullptr;
    v.Set("open", salon ? engine::Value(salon->IsInteract()) : engine::Value());
    const EntityManager* registry = EntityManager::Instance();
    const Character* local = registry ? registry->LocalCharacter() : nullptr;
    v.Set("playerShown", local ? engine::Value(local->GetGameObject().ActiveSelf()) : engine::Value());
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("salon", SalonValue), true);

}  // namespace
