// The shops' member of the frame trace:
//   "shop": {"open": the open garage shop ("Clothes", "Vehicle", "Weapon", "" for none; null
//            outside the menu), "ammoList": the phone's ammunition list shown (null outside play)}
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "game/customisation/ShopUIContext.h"
#include "game/customisation/ShopWeaponGamePlay.h"
#include "game/player/FrameTrace.h"

namespace {

engine::Value ShopValue() {
    engine::World* world = engine::World::Current();
    engine::Value v = engine::Value::MakeObject();
    const ShopUIContext* shops = world ? FrameTrace::FindFirst<ShopUIContext>(*world, true) : nullptr;
    v.Set("open", shops ? engine::Value(shops->OpenScreen()) : engine::Value());
    const ShopWeaponGamePlay* ammo = world ? FrameTrace::FindFirst<ShopWeaponGamePlay>(*world, true) : nullptr;
    v.Set("ammoList", ammo ? engine::Value(ammo->GetGameObject().ActiveInHierarchy()) : engine::Value());
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("shop", ShopValue), true);

}  // namespace
