/*
 * Indexes the skin library at start and lends out pooled bodies. A request goes from avatar id to
 * runtime id through ragdollDict_, then to the skin through dataDict_; Start fills both, so a
 * request made before it finds no skin. There is no separate free list: a body counts as free
 * while its own object is inactive, so a borrower claims it by activating it and deactivation
 * makes it available again.
 */
#include "game/npc/ragdoll/RagdollSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/npc/ragdoll/RagdollMechanic.h"

GT_DEFINE_TYPE(RagdollSystem, "RagdollSystem") {
    t.Field("dataArray", &RagdollSystem::dataArray)
        .Field("_initSize", &RagdollSystem::_initSize)
        .Field("RagdollAvatar", &RagdollSystem::RagdollAvatar)
        .Field("RagdollAvatarList", &RagdollSystem::RagdollAvatarList);
}

RagdollSystem* RagdollSystem::Instance() {
    return engine::SceneSingleton<RagdollSystem>::Instance();
}

void RagdollSystem::Start() {
    engine::GameObject* pool = GetGameObject().GetScene()->CreateObject("AvatarPool");
    pool->GetTransform().SetParent(&GetTransform(), false);
    avatarPool_ = pool;
    if (_initSize < 0) GT_CLOG_ERROR("_initSize is " << _initSize << ": no bodies are made until one is needed");
    for (int i = 0; i < _initSize; ++i) MakeBody();
    ragdollDict_.clear();
    dataDict_.clear();
    if (!dataArray) {
        GT_CLOG_ERROR("no skin library (dataArray): no pedestrian falls as a body");
        return;
    }
    for (const auto& skin : dataArray->Data()) {
        if (!skin) continue;
        // Both ids must be new, so that each avatar id leads to exactly one skin. With (a, 1), (b,
        // 1) and (a, 2) in that order, only the first is kept: the second repeats runtime id 1 and
        // the third repeats avatar id a.
        const bool avatarFree = !ragdollDict_.count(skin->AvatarID);
        const bool runtimeFree = !dataDict_.count(skin->RuntimeID);
        if (!avatarFree || !runtimeFree) {
            GT_CLOG_ERROR("skin '" << skin->AvatarID << "' (runtime id " << skin->RuntimeID << ") repeats "
                                   << (avatarFree ? "" : "an avatar id") << (avatarFree || runtimeFree ? "" : " and ")
                                   << (runtimeFree ? "" : "a runtime id") << " of an earlier skin; the first one is kept");
            continue;
        }
        ragdollDict_.emplace(skin->AvatarID, skin->RuntimeID);
        dataDict_.emplace(skin->RuntimeID, skin);
    }
}

// Serves both the initial fill and a request that finds no free body. A copy without a
// RagdollMechanic is destroyed again, and null tells the caller that nothing joined the list.
RagdollMechanic* RagdollSystem::MakeBody() {
    engine::GameObject* holder = avatarPool_.Get();
    engine::GameObject* made = engine::Instantiate(RagdollAvatar, holder ? &holder->GetTransform() : nullptr, true);
    RagdollMechanic* mechanic = made ? made->GetComponent<RagdollMechanic>() : nullptr;
    if (!mechanic) {
        GT_CLOG_ERROR("the body template '" << RagdollAvatar.address << "' "
                                            << (made ? "has no RagdollMechanic" : "could not be made"));
        if (made) engine::World::Destroy(made);
        return nullptr;
    }
    made->GetTransform().SetLocalPosition(glm::vec3(0));
    made->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    made->SetActive(false);
    RagdollAvatarList.emplace_back(mechanic);
    return mechanic;
}

bool RagdollSystem::GetAvailableInstance(const std::string& id, engine::GameObject*& instance) {
    instance = nullptr;
    auto avatar = ragdollDict_.find(id);
    if (avatar == ragdollDict_.end()) return false;
    auto skin = dataDict_.find(avatar->second);
    if (skin == dataDict_.end() || !skin->second) return false;
    RagdollMechanic* body = nullptr;
    // The first inactive body wins; references that no longer resolve are skipped.
    for (const auto& ref : RagdollAvatarList)
        if (RagdollMechanic* m = ref.Get(); m && !m->GetGameObject().ActiveSelf()) {
            body = m;
            break;
        }
    if (!body && !(body = MakeBody())) return false;
    body->LoadGraphic(skin->second->RuntimeID, skin->second->IsFemale);
    // The body is handed over inactive, so the borrower must activate it before the next request,
    // or the search above can pick the same body again.
    body->GetGameObject().SetActive(false);
    instance = &body->GetGameObject();
    return true;
}

int RagdollSystem::InUseCount() const {
    int n = 0;
    for (const auto& ref : RagdollAvatarList)
        if (const RagdollMechanic* m = ref.Get(); m && m->GetGameObject().ActiveSelf()) ++n;
    return n;
}
