/*
 * Fills five pools of selection rows when the component wakes and hands out rows that are not in
 * use. Each pool instantiates its template once under the shared parent, then copies that instance
 * for its rows. A row counts as free while its object is inactive, so activating and deactivating
 * it is what takes and returns it.
 */
#include "game/missions/ui/ObjectPool.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(PoolElement, "PoolElement") { t.Field("amount", &PoolElement::amount); }
GT_DEFINE_TYPE(ObjectPool, "ObjectPool") {
    t.Field("TypeItemUI", &ObjectPool::TypeItemUI)
        .Field("ItemUI", &ObjectPool::ItemUI)
        .Field("TypeItemTransportUI", &ObjectPool::TypeItemTransportUI)
        .Field("ItemTransportUI", &ObjectPool::ItemTransportUI)
        .Field("ItemPlayerUI", &ObjectPool::ItemPlayerUI);
}

void PoolElement::CreatePooling(const std::string& link, engine::Transform* parent) {
    parent_ = parent;
    const std::string address = std::string(ObjectPool::kRowsFolder) + link + ".json";
    obj = engine::Instantiate(engine::TemplateRef{address}, parent, false);
    GT_FAIL_IF(!obj, "selection row '" << link << "' does not load from " << address);
    // The template itself stays out of ListObjects: an amount of 3 leaves four objects under the
    // parent, three of them in the pool.
    for (int i = 0; i < amount; ++i)
        if (engine::GameObject* copy = engine::Instantiate(*obj, parent)) ListObjects.push_back(copy);
}

engine::GameObject* PoolElement::GetPooledObject() {
    // Rows destroyed elsewhere leave empty references, which must go before the loop below
    // dereferences each one.
    std::erase_if(ListObjects, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    // The row is not marked as taken, so a second call before the caller activates it returns the
    // same row.
    for (const auto& r : ListObjects)
        if (!r->ActiveSelf()) return r.Get();
    if (!obj) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*obj, parent_);
    if (copy) ListObjects.push_back(copy);
    return copy;
}

ObjectPool* ObjectPool::Instance() { return engine::SceneSingleton<ObjectPool>::Instance(); }

void ObjectPool::Awake() {
    engine::Transform* parent = &GetTransform();
    // The type rows of items and of transport share one template.
    TypeItemUI.CreatePooling("TypeItem", parent);
    ItemUI.CreatePooling("Item", parent);
    TypeItemTransportUI.CreatePooling("TypeItem", parent);
    ItemTransportUI.CreatePooling("ItemTransport", parent);
    ItemPlayerUI.CreatePooling("ItemPlayer", parent);
}
