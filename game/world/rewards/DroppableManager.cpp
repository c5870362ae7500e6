/*
 * Turns kills into pickups on the ground from a pool. Awake builds the pool under a holder object
 * and then listens for kills; a kill by the local player goes from victim role to chest, from
 * chest to rolled items, and from each item to an inactive pickup that is loaded, shown and
 * placed. Pickups return to the pool simply by being deactivated, so no call hands them back. The
 * same mappings tell pickups what kind an item id is.
 */
#include "game/world/rewards/DroppableManager.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/EntityManager.h"
#include "game/world/rewards/DropableInteractiveSpawn.h"

GT_DEFINE_TYPE(DroppableManager::ItemDropMapping, "DroppableManager.ItemDropMapping") {
    t.Field("DropType", &DroppableManager::ItemDropMapping::DropType)
        .Field("ItemIds", &DroppableManager::ItemDropMapping::ItemIds);
}
GT_DEFINE_TYPE(DroppableManager::CharacterRoleMapping, "DroppableManager.CharacterRoleMapping") {
    t.Field("ChestID", &DroppableManager::CharacterRoleMapping::ChestID)
        .Field("Role", &DroppableManager::CharacterRoleMapping::Role);
}
GT_DEFINE_TYPE(DroppableManager, "DroppableManager") {
    t.Field("dropTable", &DroppableManager::dropTable)
        .Field("dropMappings", &DroppableManager::dropMappings)
        .Field("roleMapping", &DroppableManager::roleMapping)
        .Field("initSize", &DroppableManager::initSize)
        .Field("spawnTemplate", &DroppableManager::spawnTemplate);
}

DroppableManager* DroppableManager::Instance() { return engine::SceneSingleton<DroppableManager>::Instance(); }

void DroppableManager::Awake() {
    // The holder has to exist before the loop, because MakeSpawn parents each pickup to it.
    engine::GameObject* holder = GetGameObject().GetScene()->CreateObject("DropSpawnable");
    dropableSpawnHolder_ = engine::Ref<engine::Transform>(&holder->GetTransform());
    for (int i = 0; i < initSize; ++i) MakeSpawn();
    GameWorldEvent::OnKillEvent.Add(this, &DroppableManager::OnKillTargetCallback);
    initialized_ = true;
}

void DroppableManager::OnDestroy() { GameWorldEvent::OnKillEvent.RemoveAll(this); }

DropableInteractiveSpawn* DroppableManager::MakeSpawn() {
    engine::GameObject* go = engine::Instantiate(spawnTemplate, dropableSpawnHolder_.Get(), false);
    DropableInteractiveSpawn* spawn = go ? go->GetComponent<DropableInteractiveSpawn>() : nullptr;
    if (!spawn) {
        if (!warnedTemplate_) GT_CLOG_ERROR("the pickup template makes no DropableInteractiveSpawn; kills drop nothing");
        // Set on the first failure so that later kills, which try again, do not repeat the error.
        warnedTemplate_ = true;
        if (go) engine::World::Destroy(go);
        return nullptr;
    }
    go->GetTransform().SetLocalPosition(glm::vec3(0));
    go->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Listed inactive, since inactive is what GetAvailableSpawn reads as free.
    go->SetActive(false);
    spawnList_.emplace_back(spawn);
    return spawn;
}

DroppableManager::ItemDrop DroppableManager::GetItemType(const std::string& id) const {
    // The first mapping that lists the id wins, so an id entered under two kinds takes the earlier
    // one.
    for (const ItemDropMapping& m : dropMappings)
        if (std::find(m.ItemIds.begin(), m.ItemIds.end(), id) != m.ItemIds.end()) return m.DropType;
    return ItemDrop::NONE;
}

int DroppableManager::GetChestByRole(Entity::EntityRole role) const {
    for (const CharacterRoleMapping& m : roleMapping)
        if (m.Role == role) return m.ChestID;
    // Chest 0 is a usable id, as Generate shows, so no match is marked by -1 and the caller tests
    // for below zero.
    return -1;
}

DropableInteractiveSpawn* DroppableManager::GetAvailableSpawn() {
    for (const engine::Ref<DropableInteractiveSpawn>& s : spawnList_)
        if (DropableInteractiveSpawn* spawn = s.Get(); spawn && !spawn->GetGameObject().ActiveInHierarchy()) return spawn;
    // The pool grows when it runs out: with the default five pickups all lying uncollected, the
    // sixth drop makes a new one, which then stays in the list.
    return MakeSpawn();
}

void DroppableManager::OnKillTargetCallback(int killer, int victim) {
    EntityManager* registry = EntityManager::Instance();
    if (!registry || !registry->IsEntityLocal(killer)) return;
    registry->Clean();
    engine::GameObject* target = nullptr;
    if (!registry->TryGetObjectById(victim, target) || !target) return;
    Entity* entity = target->GetComponent<Entity>();
    if (!entity) return;
    const int chest = GetChestByRole(entity->Role());
    if (chest < 0 || !dropTable) return;
    const int count = dropTable->GenerateItem(chest, itemRollResults_, 1);
    const glm::vec3 at = target->GetTransform().GetPosition();
    for (int i = 0; i < count; ++i) {
        DropableInteractiveSpawn* spawn = GetAvailableSpawn();
        if (!spawn) return;
        const ItemDropTable::ItemRollResult& r = itemRollResults_[static_cast<size_t>(i)];
        spawn->LoadData(r.itemId, r.quantity, [this](const std::string& id, int q) { OnPickupCallback(id, q); },
                        [this](const std::string& message) { OnPickUpFailedCallback(message); });
        // Showing the pickup inside the loop also marks it taken; otherwise the next turn would
        // get this same object and overwrite its item.
        spawn->GetGameObject().SetActive(true);
        spawn->GetTransform().SetPosition(at);
    }
}

// Rolls chest 0 and writes the result to the log, with no pickups made. The local array leaves
// itemRollResults_ untouched.
void DroppableManager::Generate() {
    if (!dropTable) return;
    std::array<ItemDropTable::ItemRollResult, 10> results{};
    const int count = dropTable->GenerateItem(0, results, 1);
    for (int i = 0; i < count; ++i)
        GT_LOG_ERROR(results[static_cast<size_t>(i)].itemId << "-" << results[static_cast<size_t>(i)].quantity);
}
