#pragma once
#include <memory>
#include <type_traits>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/framework/util/ItemPoolObj.h"

// A pool of copies of a live template object. Free members are taken from the front and come
// back at the end; the pool grows when empty and destroys nothing.
template <class T>
class Pooling {
    static_assert(std::is_base_of_v<ItemPoolObj, T>, "pooled members derive from ItemPoolObj");

public:
    engine::Ref<T> prefab;
    std::shared_ptr<PoolList> ListObjects = std::make_shared<PoolList>();
    engine::Ref<engine::Transform> parentPool;
    int amount = 0;

    // Switches the template off and makes `amount` copies under parent.
    void Init(engine::Transform* parent) {
        parentPool = parent;
        T* tmpl = prefab.Get();
        if (!tmpl) {
            GT_LOG_ERROR("Pooling: no template to copy");
            return;
        }
        tmpl->GetGameObject().SetActive(false);
        for (int i = 0; i < amount; ++i)
            if (T* member = MakeCopy()) ListObjects->push_back(engine::Ref<ItemPoolObj>(member));
    }

    // A free member, still off and marked free: the caller switches it on and clears isRelease.
    // With none free a new copy is made and handed out unlisted; it joins the list when released.
    T* GetPooledObject() {
        while (!ListObjects->empty()) {
            engine::Ref<ItemPoolObj> first = ListObjects->front();
            ListObjects->erase(ListObjects->begin());
            if (T* member = dynamic_cast<T*>(first.Get())) return member;
        }
        return MakeCopy();
    }

private:
    T* MakeCopy() {
        T* tmpl = prefab.Get();
        if (!tmpl) {
            GT_LOG_ERROR("Pooling: no template to copy");
            return nullptr;
        }
        engine::GameObject* copy = engine::Instantiate(tmpl->GetGameObject(), parentPool.Get());
        T* member = copy ? copy->GetComponent<T>() : nullptr;
        if (!member) {
            GT_LOG_ERROR("Pooling: the copy of '" << tmpl->GetGameObject().GetName()
                                                  << "' has no pooled member");
            return nullptr;
        }
        member->Init(ListObjects);
        return member;
    }
};
