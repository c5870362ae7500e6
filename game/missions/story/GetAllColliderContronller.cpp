/*
 * Gathers colliders from one parent's direct children into a member list. The returned reference
 * points at that member, so the next call changes what an earlier caller still holds; copy the
 * list to keep it. Without a parent the result is empty.
 */
#include "game/missions/story/GetAllColliderContronller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

GT_DEFINE_TYPE(GetAllColliderContronller, "GetAllColliderContronller") {
    t.Field("ParentCollider", &GetAllColliderContronller::ParentCollider);
}

GetAllColliderContronller* GetAllColliderContronller::Instance() {
    return engine::SceneSingleton<GetAllColliderContronller>::Instance();
}

const std::vector<engine::Ref<engine::Collider>>& GetAllColliderContronller::listColliderTarget() {
    Colliders.clear();
    if (engine::GameObject* parent = ParentCollider.Get()) {
        engine::Transform& t = parent->GetTransform();
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            engine::GameObject& child = t.GetChild(i)->GetGameObject();
            if (child.ActiveSelf()) Colliders.emplace_back(child.GetComponent<engine::Collider>());
        }
    }
    return Colliders;
}
