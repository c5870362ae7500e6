/*
 * Dresses an agent by picking the rig for the skin's sex, giving its renderers the skin's palette
 * and showing only that rig. Both LoadGraphic overloads look the skin up in the pedestrian pool
 * and meet in Dress. The rig group does the work per level of detail and can also record its
 * bones' local pose.
 */
#include "game/npc/pedestrians/NPCGraphicLoader.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/NPCGraphicData.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"

GT_DEFINE_TYPE(NPCGraphicLoaderLODGroupInfo, "NPCGraphicLoader.LODGroupInfo") {
    t.Field("LOD", &NPCGraphicLoaderLODGroupInfo::LOD).Field("Renderer", &NPCGraphicLoaderLODGroupInfo::Renderer);
}

GT_DEFINE_TYPE(NPCGraphicLoaderSkinMeshGroup, "NPCGraphicLoader.SkinMeshGroup") {
    t.Field("Object", &NPCGraphicLoaderSkinMeshGroup::Object)
        .Field("HipTransform", &NPCGraphicLoaderSkinMeshGroup::HipTransform)
        .Field("Info", &NPCGraphicLoaderSkinMeshGroup::Info);
}

GT_DEFINE_TYPE(NPCGraphicLoader, "NPCGraphicLoader") {
    t.Field("FemaleSkin", &NPCGraphicLoader::FemaleSkin)
        .Field("MaleSkin", &NPCGraphicLoader::MaleSkin)
        .Field("forceActiveOffWhenDisabled", &NPCGraphicLoader::forceActiveOffWhenDisabled);
}

void NPCGraphicLoaderSkinMeshGroup::SetActive(bool active) const {
    if (engine::GameObject* host = Object.Get()) host->SetActive(active);
}

// Returns the first entry for the level, or null. The pointer leads into Info, so it must not be
// kept across a change to that list.
const NPCGraphicLoaderLODGroupInfo* NPCGraphicLoaderSkinMeshGroup::GetGroupInfo(int lod) const {
    for (const auto& info : Info)
        if (static_cast<int>(info.LOD) == lod) return &info;
    return nullptr;
}

// A missing level or renderer is passed over silently here, while LoadGraphic logs it.
void NPCGraphicLoaderSkinMeshGroup::EnableLOD(int lod, bool isEnabled) const {
    if (const auto* info = GetGroupInfo(lod))
        if (engine::SkinnedMeshRenderer* renderer = info->Renderer.Get()) renderer->SetEnabled(isEnabled);
}

void NPCGraphicLoaderSkinMeshGroup::LoadGraphic(int lod, const NPCGraphicData& skin, const engine::Component& owner) const {
    const auto* info = GetGroupInfo(lod);
    engine::SkinnedMeshRenderer* renderer = info ? info->Renderer.Get() : nullptr;
    // Covers both a level without an entry and an entry whose renderer is gone.
    if (!renderer) {
        GT_LOG_OBJ_AT(engine::LogLevel::Error, owner, "has no group lod " << lod);
        return;
    }
    // Returning here leaves the renderer with the palette it had before.
    if (skin.palette.empty()) {
        GT_LOG_OBJ_AT(engine::LogLevel::Error, owner, "skin " << skin.AvatarID << " has no palette");
        return;
    }
    renderer->SetPalette(skin.palette);
}

// Rebuilds partDictionary_ on each call and returns a pointer to it, so the next call replaces
// what an earlier caller still holds. Copy the map to keep a pose.
const std::map<std::string, NPCGraphicLoaderBodyPart>* NPCGraphicLoaderSkinMeshGroup::CopyLastTransform() {
    engine::Transform* hip = HipTransform.Get();
    if (!hip) return nullptr;
    partDictionary_.clear();
    // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
    auto walk = [this](auto& self, engine::Transform& t) -> void {
        // try_emplace keeps the first entry: of two bones with the same name, the one met first in
        // the depth-first walk counts.
        partDictionary_.try_emplace(t.GetGameObject().GetName(),
                                    NPCGraphicLoaderBodyPart{t.GetLocalPosition(), t.GetLocalRotation()});
        // An inactive child is skipped with its whole subtree. The hip itself is recorded without
        // this check.
        for (engine::Transform* child : t.Children())
            if (child->GetGameObject().ActiveInHierarchy()) self(self, *child);
    };
    walk(walk, *hip);
    return &partDictionary_;
}

void NPCGraphicLoader::HideBoth() {
    FemaleSkin.SetActive(false);
    MaleSkin.SetActive(false);
}

// Hides both rigs first, so a pooled agent never keeps its previous look. A null skin therefore
// leaves it with no body showing.
void NPCGraphicLoader::Dress(const NPCGraphicData* skin) {
    HideBoth();
    if (!skin) {
        GT_CLOG_ERROR("data is null");
        return;
    }
    isFemale_ = skin->IsFemale;
    const SkinMeshGroup& rig = skin->IsFemale ? FemaleSkin : MaleSkin;
    rig.LoadGraphic(static_cast<int>(CustomLODGroup::LOD0), *skin, *this);
    rig.LoadGraphic(static_cast<int>(CustomLODGroup::LOD1), *skin, *this);
    rig.SetActive(true);
}

void NPCGraphicLoader::LoadGraphic(int runtime) {
    PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
    // A missing pool and an unknown skin both reach Dress as null and end in the same error.
    Dress(pool ? pool->GetRawGraphicData(runtime) : nullptr);
}

void NPCGraphicLoader::LoadGraphic(const std::string& avatarID) {
    PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
    Dress(pool ? pool->GetRawGraphicData(avatarID) : nullptr);
}

// The rig is chosen from the given skin, not from isFemale_, so pass the index the agent was
// dressed with.
void NPCGraphicLoader::EnableLOD(int runtime, bool isEnabled) {
    PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
    const NPCGraphicData* skin = pool ? pool->GetRawGraphicData(runtime) : nullptr;
    if (!skin) {
        GT_CLOG_ERROR("data is null");
        return;
    }
    const SkinMeshGroup& rig = skin->IsFemale ? FemaleSkin : MaleSkin;
    rig.EnableLOD(static_cast<int>(CustomLODGroup::LOD0), isEnabled);
    rig.EnableLOD(static_cast<int>(CustomLODGroup::LOD1), isEnabled);
}

void NPCGraphicLoader::OnDisable() {
    // Switching off just this component leaves the object active and the body visible. Only when
    // the object itself is inactive are the rigs hidden, and they stay so until shown again, as
    // Dress does.
    if (forceActiveOffWhenDisabled && !GetGameObject().ActiveInHierarchy()) HideBoth();
}
