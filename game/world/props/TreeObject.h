#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/world/props/DestructibleObject.h"
#include "game/world/props/IDropableTree.h"
#include "game/world/props/TreeHealth.h"

// A tree sheds leaves on every hit, drops fruit as its health falls and breaks at zero, in an
// explosion or on a hard contact.
class TreeObject : public DestructibleObject {
    GT_TYPE(TreeObject, DestructibleObject)
public:
    struct DropItem {
        GT_RECORD(DropItem)
    public:
        engine::TemplateRef item;
        // Copies dropped at once.
        int total = 1;
        // Health percentage at or below which the row drops.
        float dropAtHp = 0;
        bool isDropped = false;
    };

    std::vector<DropItem> dropItems;
    engine::Ref<engine::Transform> dropItemSpawnPosition;
    engine::Ref<engine::GameObject> leaf;
    // Dropped objects still present.
    std::vector<engine::Ref<engine::GameObject>> spawnedItems;
    engine::Ref<IDropableTree> leafDropable;
    engine::Ref<TreeHealth> health;

    TreeHealth* Health() const { return health.Get(); }
    bool IsAlive() const override;
    void Initialize() override;
    // The one way a tree breaks.
    void ReceiveLethalDamage(const glm::vec3& hitPosition);
    // Drops every row whose threshold has been reached.
    void TryToDropItem();
    // Detaches the hit handler from the health.
    void Destroy();

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Awake() override;

private:
    void OnHit(float damage, float currentHP);
};
