/*
 * Applies the distance band reported by a cullable object to an NPC's renderers, animation and
 * presentation logic. Setup fills the references and groups as an editor command; at run time
 * Awake subscribes to the band event and OnLODChanged does the switching. The index of a group in
 * lodGroups is its band number, so the order of the list matters. Each group's enable flag
 * remembers whether its renderers were last switched on.
 */
#include "game/characters/NPCCulling.h"

#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/characters/CharacterMovementGraphic.h"
#include "game/characters/CharacterRigController.h"
#include "game/render_tools/PredefineCullableObject.h"

using LODGroupInfo = NPCCulling::LODGroupInfo;

GT_DEFINE_TYPE(LODGroupInfo, "NPCCulling.LODGroupInfo") {
    t.Field("enable", &LODGroupInfo::enable).Field("renderers", &LODGroupInfo::renderers);
}

GT_DEFINE_TYPE(NPCCulling, "NPCCulling") {
    t.Field("predefineCullable", &NPCCulling::predefineCullable)
        .Field("animationPlayer", &NPCCulling::animationPlayer)
        .Field("charMovementGraphic", &NPCCulling::charMovementGraphic)
        .Field("charRigController", &NPCCulling::charRigController)
        .Field("lodGroups", &NPCCulling::lodGroups);
}

namespace {
void SetRenderers(const LODGroupInfo& group, bool on) {
    for (const auto& r : group.renderers)
        if (engine::Renderer* renderer = r.Get()) renderer->SetEnabled(on);
}

engine::Transform* FindPath(engine::Transform& from, const std::string& path) {
    engine::Transform* t = &from;
    size_t start = 0;
    // Walks one path segment per turn, matching direct children only and taking the first of that
    // name. For "Graphic/LOD0" the slash at 7 gives "Graphic", then start 8 gives "LOD0". A
    // segment that is not found makes t null and ends the walk.
    while (t && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        engine::Transform* next = nullptr;
        for (engine::Transform* c : t->Children())
            if (c->GetGameObject().GetName() == name) {
                next = c;
                break;
            }
        t = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return t;
}
}  // namespace

void NPCCulling::Awake() {
    predefineCullable = GetGameObject().GetComponentInParent<PredefineCullableObject>(true);
    if (PredefineCullableObject* cullable = predefineCullable.Get())
        cullable->OnLODChangedEvt.Add(this, &NPCCulling::OnLODChanged);
    // Only a component found on this object replaces the reference; otherwise the one set in the
    // editor stays.
    if (auto* move = GetComponent<CharacterMovementGraphic>()) charMovementGraphic = move;
    if (auto* rig = GetComponent<CharacterRigController>()) charRigController = rig;
}

void NPCCulling::OnDestroy() {
    if (PredefineCullableObject* cullable = predefineCullable.Get())
        cullable->OnLODChangedEvt.Remove(this, &NPCCulling::OnLODChanged);
}

void NPCCulling::OnLODChanged(int lod) {
    for (size_t i = 0; i < lodGroups.size(); ++i) {
        // Groups already off are skipped. After Setup all three flags are true, so a first call
        // with band 1 switches groups 0 and 2 off.
        if (static_cast<int>(i) == lod || !lodGroups[i].enable) continue;
        lodGroups[i].enable = false;
        SetRenderers(lodGroups[i], false);
    }
    // A band without a group shows no renderers: with three groups, band 3 switches all of them
    // off, yet the logic below keeps running because 3 is not negative.
    if (lod >= 0 && lod < static_cast<int>(lodGroups.size())) {
        lodGroups[lod].enable = true;
        SetRenderers(lodGroups[lod], true);
    }
    const bool on = lod >= 0;
    if (engine::AnimationPlayer* player = animationPlayer.Get()) {
        player->SetEnabled(on);
        // The animator on the player's object is switched along with the player, so both stop when
        // the NPC is culled.
        if (auto* animator = player->GetComponent<engine::Animator>()) animator->SetEnabled(on);
    }
    // Only the logic flag changes here; the component itself is not disabled.
    if (CharacterMovementGraphic* move = charMovementGraphic.Get()) move->EnableLogic = on;
    if (CharacterRigController* rig = charRigController.Get()) rig->EnableLogic = on;
}

void NPCCulling::Setup() {
    predefineCullable = GetComponent<PredefineCullableObject>();
    animationPlayer = nullptr;
    // Searches child by child, so the first child with a player below it wins.
    for (engine::Transform* c : GetTransform().Children())
        if (auto* player = c->GetGameObject().GetComponentInChildren<engine::AnimationPlayer>(true)) {
            animationPlayer = player;
            break;
        }
    lodGroups.clear();
    for (const char* path : {"Graphic/LOD0", "Graphic/LOD1", "Graphic/LOD2"}) {
        LODGroupInfo group;
        group.enable = true;
        if (engine::Transform* child = FindPath(GetTransform(), path))
            if (auto* renderer = child->GetGameObject().GetComponent<engine::Renderer>())
                group.renderers.emplace_back(renderer);
        // Added even when no renderer was found, so that a missing LOD1 does not move LOD2 to
        // index 1.
        lodGroups.push_back(std::move(group));
    }
}
