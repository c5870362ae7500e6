#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class EntityHealth;
class WeaponData;

// A character's own drop when it dies, whoever killed it: a random reward (coins, health or a
// weapon) when DropAutoAssign, else its assigned pickups scattered around it.
class RewardDropper : public engine::Component {
    GT_TYPE(RewardDropper, engine::Component)
public:
    std::vector<std::shared_ptr<WeaponData>> WeaponCollection;
    engine::TemplateRef weaponSpawn;
    engine::TemplateRef itemSpawn;
    bool DropAutoAssign = false;
    std::vector<engine::TemplateRef> assignedItems;

    void SpawnRandomReward();
    void SpawnAssignedItems();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDeath();

    engine::Ref<EntityHealth> entityHealth_;
};
