/*
 * Spawns pickups when the owner's health reports a death. Start subscribes to that event and
 * OnDestroy unsubscribes; in between, OnDeath picks either one random reward or the whole assigned
 * list. Random pickups are created from a template and then filled in, while assigned ones are
 * used as their templates define them.
 */
#include "game/world/rewards/RewardDropper.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/items/WeaponData.h"
#include "game/world/rewards/ItemSpawn.h"
#include "game/world/rewards/WeaponSpawn.h"

GT_DEFINE_TYPE(RewardDropper, "RewardDropper") {
    t.Field("WeaponCollection", &RewardDropper::WeaponCollection)
        .Field("weaponSpawn", &RewardDropper::weaponSpawn)
        .Field("itemSpawn", &RewardDropper::itemSpawn)
        .Field("DropAutoAssign", &RewardDropper::DropAutoAssign)
        .Field("assignedItems", &RewardDropper::assignedItems);
}

void RewardDropper::Start() {
    // An owner without EntityHealth never drops by itself. The Ref lets OnDestroy cope with a
    // health component that has already gone.
    entityHealth_ = engine::Ref<EntityHealth>(GetComponent<EntityHealth>());
    if (EntityHealth* health = entityHealth_.Get()) health->OnDeathEvt().Add(this, &RewardDropper::OnDeath);
}

void RewardDropper::OnDestroy() {
    if (EntityHealth* health = entityHealth_.Get()) health->OnDeathEvt().RemoveAll(this);
}

void RewardDropper::OnDeath() {
    if (DropAutoAssign)
        SpawnRandomReward();
    else
        SpawnAssignedItems();
}

void RewardDropper::SpawnRandomReward() {
    // The upper bound is exclusive, so luck is 0 to 3: coins, health, a weapon, or nothing at all
    // for 3.
    const int luck = engine::Random::Range(0, 4);
    GT_LOG_INFO("luck: " << luck);
    engine::Transform& self = GetTransform();
    const glm::vec3 at = self.GetPosition() + glm::vec3(0, 0.5f, 0);
    if (luck == 0 || luck == 1) {
        // Coins come to 50 to 299 and health to 10 to 79, as the upper bounds are not reached.
        const int value = luck == 0 ? engine::Random::Range(50, 300) : engine::Random::Range(10, 80);
        engine::GameObject* go = engine::Instantiate(itemSpawn, at, self.GetRotation());
        ItemSpawn* spawn = go ? go->GetComponent<ItemSpawn>() : nullptr;
        GT_CFAIL_IF(!spawn, "the item pickup template makes no ItemSpawn");
        spawn->DropType = luck == 0 ? ItemDrop::MONEY : ItemDrop::HEALTH;
        spawn->Value = value;
    } else if (luck == 2) {
        // Any weapon of the collection, the last one included.
        GT_CFAIL_IF(WeaponCollection.empty(), "no weapon to drop: WeaponCollection is empty");
        // With three weapons the range is (0, 3) and gives index 0, 1 or 2. The empty check above
        // must come first, or there would be no valid index.
        const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(WeaponCollection.size())));
        const WeaponData* weapon = WeaponCollection[index].get();
        const int ammo = engine::Random::Range(30, 100);
        GT_CFAIL_IF(!weapon, "WeaponCollection entry " << index << " is empty");
        engine::GameObject* go = engine::Instantiate(weaponSpawn, at, self.GetRotation());
        WeaponSpawn* spawn = go ? go->GetComponent<WeaponSpawn>() : nullptr;
        GT_CFAIL_IF(!spawn, "the weapon pickup template makes no WeaponSpawn");
        spawn->DataID = weapon->Id;
        spawn->Value = ammo;
    }
}

void RewardDropper::SpawnAssignedItems() {
    const glm::vec3 base = GetTransform().GetPosition() + glm::vec3(0, 0.5f, 0);
    for (const engine::TemplateRef& item : assignedItems) {
        // Dropping the height of a point on the unit sphere gives a spot within 1.5 units of the
        // centre. For example, u = (0.6, 0.8, 0) lands 0.9 units away along x.
        const glm::vec3 u = engine::Random::OnUnitSphere();
        engine::GameObject* go = engine::Instantiate(item, nullptr, true);
        // An item that fails to spawn is passed over and the rest still drop.
        if (go) go->GetTransform().SetPosition(base + glm::vec3(1.5f * u.x, 0, 1.5f * u.z));
    }
}
