/*
 * Spawns test props in front of the local character when a key is released. Trees, soft props and
 * hard props go through SpawnFromList, which reuses inactive objects from a list per kind before
 * it instantiates another. Cones take a separate path: each one is new and is handed to the
 * culling component if there is one. Both paths finish by restoring the prop to its whole state.
 */
#include "game/world/props/DestructibleObjectHandler.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/world/props/DestructibleObject.h"
#include "game/world/props/IndestructibleObjectsCulling.h"

GT_DEFINE_TYPE(DestructibleObjectHandler, "DestructibleObjectHandler") {
    using H = DestructibleObjectHandler;
    t.Field("treeTemplate", &H::treeTemplate)
        .Field("softObjectTemplate", &H::softObjectTemplate)
        .Field("hardObjectTemplate", &H::hardObjectTemplate)
        .Field("coneObjectTemplate", &H::coneObjectTemplate);
}

namespace {

// Identity; glm's quaternion constructor takes w first.
const glm::quat kNoRotation(1, 0, 0, 0);

// Looks for the prop component on the object itself; an object without one is left as it was
// instantiated.
void MakeWhole(engine::GameObject& go) {
    if (DestructibleObject* prop = go.GetComponent<DestructibleObject>()) prop->Initialize();
}

}  // namespace

void DestructibleObjectHandler::Update() {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    // Without a registry or a local character there is no position to spawn from, so the keys do
    // nothing.
    if (!local) return;
    const engine::Transform& t = local->GetTransform();
    // Five units along the character's facing: from (0, 0, 0) facing (0, 0, 1), trees go to (0, 0,
    // 5) and the other props to (0, 0.5, 5).
    const glm::vec3 ahead = t.GetPosition() + t.Forward() * 5.0f;
    const glm::vec3 raised = ahead + glm::vec3(0, 0.5f, 0);
    if (engine::Input::GetKeyUp(engine::KeyCode::T)) SpawnFromList(treeTemplate, treeObjectList, ahead);
    if (engine::Input::GetKeyUp(engine::KeyCode::Y)) SpawnFromList(softObjectTemplate, softObjectList, raised);
    if (engine::Input::GetKeyUp(engine::KeyCode::U)) SpawnFromList(hardObjectTemplate, hardObjectList, raised);
    if (engine::Input::GetKeyUp(engine::KeyCode::I)) SpawnCone(raised);
}

engine::GameObject* DestructibleObjectHandler::SpawnFromList(const engine::TemplateRef& tmpl,
                                                            std::vector<engine::Ref<engine::GameObject>>& list,
                                                            const glm::vec3& at) {
    for (const auto& ref : list) {
        engine::GameObject* go = ref.Get();
        // Dead references are passed over but stay in the list; active objects are still in use
        // and must not be moved.
        if (!go || go->ActiveSelf()) continue;
        go->GetTransform().SetPosition(at);
        go->SetActive(true);
        MakeWhole(*go);
        return go;
    }
    engine::GameObject* go = engine::Instantiate(tmpl, at, kNoRotation);
    if (!go) return nullptr;
    // Only new objects are added, since a reused one is already listed. A failed instantiation
    // leaves the list unchanged.
    list.emplace_back(go);
    MakeWhole(*go);
    return go;
}

// Cones are kept in no list here, so repeated presses add further cones instead of reusing earlier
// ones.
engine::GameObject* DestructibleObjectHandler::SpawnCone(const glm::vec3& at) {
    engine::GameObject* go = engine::Instantiate(coneObjectTemplate, at, kNoRotation);
    if (!go) return nullptr;
    MakeWhole(*go);
    if (IndestructibleObjectsCulling* culling = IndestructibleObjectsCulling::Instance()) culling->AddIndestructible(go);
    return go;
}
