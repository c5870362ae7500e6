/*
 * Runs a tree's life from hit to break. Awake subscribes OnHit to the health's HitEvent; each hit
 * then sheds leaves and, while the tree lives, drops the item rows whose threshold has been
 * reached. ReceiveLethalDamage drops what is due, turns physics off and starts the visual.
 * Initialize refills the health and re-arms the rows, and Destroy takes the hit handler off again.
 */
#include "game/world/props/TreeObject.h"

#include <algorithm>

#include "engine/content/Instantiate.h"

GT_DEFINE_TYPE(TreeObject::DropItem, "TreeObject.DropItem") {
    t.Field("item", &TreeObject::DropItem::item)
        .Field("total", &TreeObject::DropItem::total)
        .Field("dropAtHp", &TreeObject::DropItem::dropAtHp)
        .Field("isDropped", &TreeObject::DropItem::isDropped);
}

GT_DEFINE_TYPE(TreeObject, "TreeObject") {
    t.Field("dropItems", &TreeObject::dropItems)
        .Field("dropItemSpawnPosition", &TreeObject::dropItemSpawnPosition)
        .Field("leaf", &TreeObject::leaf);
}

void TreeObject::Awake() {
    health = GetComponent<TreeHealth>();
    if (TreeHealth* h = health.Get()) h->HitEvent.Add(this, &TreeObject::OnHit);
    if (engine::GameObject* l = leaf.Get()) leafDropable = l->GetComponent<IDropableTree>();
}

void TreeObject::Destroy() {
    if (TreeHealth* h = health.Get()) h->HitEvent.Remove(this, &TreeObject::OnHit);
}

bool TreeObject::IsAlive() const {
    const TreeHealth* h = health.Get();
    return h && h->currentHP > 0;
}

void TreeObject::Initialize() {
    if (TreeHealth* h = health.Get()) h->Initialize();
    EnablePhysicComponents(true);
    if (DestructibleGraphic* visual = destructibleGraphic.Get()) visual->ResetGraphic();
    // Without this, a restored tree would hold back the rows it dropped in its last life.
    for (DropItem& row : dropItems) row.isDropped = false;
}

void TreeObject::OnCollisionEnter(const engine::Collision& collision) {
    if (PassesContactRule(collision)) ReceiveLethalDamage(collision.impulse);
}

void TreeObject::ReceiveLethalDamage(const glm::vec3& hitPosition) {
    TryToDropItem();
    EnablePhysicComponents(false);
    StartVisual(hitPosition);
}

void TreeObject::TryToDropItem() {
    const TreeHealth* h = health.Get();
    if (!h) return;
    const float percentage = h->currentHP / h->maxHP * 100;
    const glm::vec3 at = dropItemSpawnPosition ? dropItemSpawnPosition->GetPosition() : GetTransform().GetPosition();
    // A copy: a dropped object's handlers may run while the rows are walked.
    const std::vector<DropItem> rows = dropItems;
    for (size_t r = 0; r < rows.size(); ++r) {
        // At 60 of 100 health the percentage is 60: a row set to 75 drops and one set to 50 waits.
        // The flag is read from the live rows, not the copy.
        if (!(rows[r].dropAtHp >= percentage) || dropItems[r].isDropped) continue;
        for (int n = 0; n < rows[r].total; ++n) {
            engine::GameObject* copy = engine::Instantiate(rows[r].item, at, glm::quat(1, 0, 0, 0));
            if (!copy) continue;
            engine::Ref<engine::GameObject> handle(copy);
            spawnedItems.push_back(handle);
            if (IDropableTree* dropped = copy->GetComponent<IDropableTree>()) {
                // Subscribed before Drop, so an event raised during the drop already finds its
                // handler. The handle is captured by value because the handler outlives this loop.
                dropped->OnDestroyEvt().Add(this, std::function<void()>([this, handle] {
                    std::erase(spawnedItems, handle);
                }));
                dropped->Drop(this);
            }
        }
        dropItems[r].isDropped = true;
    }
}

void TreeObject::OnHit(float, float) {
    if (IDropableTree* leaves = leafDropable.Get()) leaves->Drop(this);
    // On a fatal hit the health is already at zero, and ReceiveLethalDamage does the dropping
    // instead.
    if (IsAlive()) TryToDropItem();
}
