/*
 * Declares the component that turns kills into pooled pickups, with the tables it works from.
 * Content fills the drop table, the item mappings, the role mappings and the template; Awake then
 * builds the pool, and from there kill events drive it. Pickups and their visuals use its ItemDrop
 * kinds to choose what to pay and what to show.
 */
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/entity/Entity.h"
#include "game/world/events/ItemDropTable.h"

class DropableInteractiveSpawn;

// The scene's kill drops: a kill by the local player rolls the victim role's chest and lays one
// pooled pickup per rolled item where the victim fell. Also says what kind of thing an item id is.
class DroppableManager : public engine::Component {
    GT_TYPE(DroppableManager, engine::Component)
public:
    // Not the same as the ItemDrop of the placed pickups, whose numbers differ: 2 is BULLETS here
    // but WEAPON there.
    enum class ItemDrop : int { NONE = 0, MONEY = 1, BULLETS = 2, WEAPON = 3 };
    struct ItemDropMapping {
        GT_RECORD(ItemDropMapping)
    public:
        ItemDrop DropType = ItemDrop::NONE;
        std::vector<std::string> ItemIds;
    };
    struct CharacterRoleMapping {
        GT_RECORD(CharacterRoleMapping)
    public:
        int ChestID = 0;
        Entity::EntityRole Role = Entity::EntityRole::CIVILIAN;
    };

    std::shared_ptr<ItemDropTable> dropTable;
    std::vector<ItemDropMapping> dropMappings;
    std::vector<CharacterRoleMapping> roleMapping;
    // Pickups made up front; a starting size and no limit, as GetAvailableSpawn adds more when
    // none is free.
    int initSize = 5;
    engine::TemplateRef spawnTemplate;

    static DroppableManager* Instance();
    bool IsInitialized() const { return initialized_; }
    const std::vector<engine::Ref<DropableInteractiveSpawn>>& SpawnList() const { return spawnList_; }

    ItemDrop GetItemType(const std::string& id) const;
    int GetChestByRole(Entity::EntityRole role) const;
    DropableInteractiveSpawn* GetAvailableSpawn();
    void OnKillTargetCallback(int killer, int victim);
    void OnPickupCallback(const std::string&, int) {}
    void OnPickUpFailedCallback(const std::string&) {}
    void Generate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    DropableInteractiveSpawn* MakeSpawn();

    std::vector<engine::Ref<DropableInteractiveSpawn>> spawnList_;
    engine::Ref<engine::Transform> dropableSpawnHolder_;
    // Scratch space for one kill's roll, overwritten by the next.
    std::array<ItemDropTable::ItemRollResult, 10> itemRollResults_{};
    bool initialized_ = false;
    bool warnedTemplate_ = false;
};
