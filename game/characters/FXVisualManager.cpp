/*
 * Builds and serves pools of effect objects keyed by id. Initialize maps each id to its template
 * and warms every group with one inactive copy. GetAvailableInstance then hands out an idle copy,
 * or instantiates another and adds it to the group. An instance counts as busy purely by being
 * active in the hierarchy, so switching an effect off is what returns it to the pool.
 */
#include "game/characters/FXVisualManager.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

GT_DEFINE_TYPE(FXVisualManager, "FXVisualManager") {
    t.Field("data", &FXVisualManager::data);
}

FXVisualManager* FXVisualManager::Instance() {
    return engine::SceneSingleton<FXVisualManager>::Instance();
}

void FXVisualManager::Start() {
    Initialize();
}

FXVisual* FXVisualManager::Create(const std::string& id, bool active) {
    auto it = effectDictionary.find(id);
    if (it == effectDictionary.end()) return nullptr;
    // At the scene root; a pooled copy starts off so that it makes no noise before its first use.
    engine::GameObject* go = engine::Instantiate(it->second, nullptr, active);
    GT_CFAIL_IF_V(!go, nullptr,
                  "effect '" << id << "' could not be made from '" << it->second.address << "'");
    FXVisual* fx = go->GetComponent<FXVisual>();
    // The component may sit on the template's root or on a child, and the root is preferred.
    if (!fx) fx = go->GetComponentInChildren<FXVisual>(true);
    if (!fx) {
        GT_CLOG_ERROR("the template of effect '" << id << "' has no FXVisual");
        // The copy already exists in the scene, so it has to be removed before giving up.
        engine::World::Destroy(go);
        return nullptr;
    }
    fx->Initialize();
    return fx;
}

void FXVisualManager::Initialize() {
    effectDictionary.clear();
    groupList.clear();
    // The map has no fixed order; this list keeps the groups in the order of data.
    std::vector<std::string> order;
    for (const auto& entry : data) {
        if (!entry) continue;
        if (!effectDictionary.emplace(entry->VisualID, entry->VisualObject).second) {
            GT_CLOG_WARNING("effect id '" << entry->VisualID << "' is listed twice; the first stands");
            continue;
        }
        order.push_back(entry->VisualID);
    }
    for (const std::string& id : order) {
        // The group is added even if the first copy can't be made, so a later request still finds
        // it and tries again. The reference is used up before the next emplace_back, which may
        // move the groups.
        Group& group = groupList.emplace_back(id);
        if (FXVisual* fx = Create(id, false)) {
            fx->GetTransform().SetParent(&GetTransform());
            fx->GetGameObject().SetActive(false);
            group.AddInstance(engine::Ref<FXVisual>(fx));
        }
    }
}

bool FXVisualManager::GetInstanceGroup(const std::string& id, Group*& group) {
    group = nullptr;
    for (Group& g : groupList)
        if (g.ID() == id) {
            // Points into groupList, so it is valid until that vector grows or is rebuilt.
            group = &g;
            return true;
        }
    return false;
}

void FXVisualManager::Clean() {
    for (Group& g : groupList)
        std::erase_if(g.instanceGroup, [](const engine::Ref<FXVisual>& r) { return !r; });
}

bool FXVisualManager::HasActiveInstance(Group& group, FXVisual*& instance) {
    // Prunes every group, not just this one, but leaves groupList itself alone, so the reference
    // to group stays valid.
    Clean();
    instance = nullptr;
    for (int i = 0; i < group.Count(); ++i)
        if (FXVisual* fx = group.Instance(i).Get(); fx && !fx->IsActive()) {
            instance = fx;
            return true;
        }
    return false;
}

bool FXVisualManager::GetAvailableInstance(const std::string& id, FXVisual*& instance) {
    instance = nullptr;
    Group* group = nullptr;
    if (!GetInstanceGroup(id, group)) return false;
    // Nothing is reserved here: until the caller activates the instance, another request for the
    // same id returns it again.
    if (HasActiveInstance(*group, instance)) return true;
    // If a group's two copies are both active, this makes a third, which stays in the pool. Unlike
    // the warmed copies, it is not parented to the manager.
    FXVisual* fx = Create(id, true);
    if (!fx) return false;
    group->AddInstance(engine::Ref<FXVisual>(fx));
    instance = fx;
    return true;
}
