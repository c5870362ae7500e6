#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/vehicles/LODProfile.h"

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
}
class NPCGraphicData;

// One renderer of a rig, by level of detail.
struct NPCGraphicLoaderLODGroupInfo {
    GT_RECORD(NPCGraphicLoaderLODGroupInfo)
public:
    CustomLODGroup LOD = CustomLODGroup::LOD0;
    engine::Ref<engine::SkinnedMeshRenderer> Renderer;
};

// A local pose of one bone, for handing an agent's last pose to its ragdoll.
struct NPCGraphicLoaderBodyPart {
    glm::vec3 Position{0};
    glm::quat Rotation{1, 0, 0, 0};
};

// One of an agent's two rigs: its root, its hip bone and its renderers.
struct NPCGraphicLoaderSkinMeshGroup {
    GT_RECORD(NPCGraphicLoaderSkinMeshGroup)
public:
    engine::Ref<engine::GameObject> Object;
    engine::Ref<engine::Transform> HipTransform;
    std::vector<NPCGraphicLoaderLODGroupInfo> Info;

    engine::GameObject* Host() const { return Object.Get(); }
    void SetActive(bool active) const;
    const NPCGraphicLoaderLODGroupInfo* GetGroupInfo(int lod) const;
    void EnableLOD(int lod, bool isEnabled) const;
    // Dresses that level's body in the skin's palette (which level shows is the culling's
    // choice); logs when the rig has no such level.
    void LoadGraphic(int lod, const NPCGraphicData& skin, const engine::Component& owner) const;
    // The hip and every active bone below it, by name; null without a hip.
    const std::map<std::string, NPCGraphicLoaderBodyPart>* CopyLastTransform();

private:
    std::map<std::string, NPCGraphicLoaderBodyPart> partDictionary_;
};

// Dresses a pooled agent in a skin: one template serves every look, by re-dressing the rig of the
// skin's sex in place and hiding the other.
class NPCGraphicLoader : public engine::Component {
    GT_TYPE(NPCGraphicLoader, engine::Component)
public:
    using SkinMeshGroup = NPCGraphicLoaderSkinMeshGroup;

    SkinMeshGroup FemaleSkin;
    SkinMeshGroup MaleSkin;
    bool forceActiveOffWhenDisabled = true;

    bool IsFemale() const { return isFemale_; }
    void LoadGraphic(int runtime);
    void LoadGraphic(const std::string& avatarID);
    void EnableLOD(int runtime, bool isEnabled);

protected:
    void OnDisable() override;

private:
    void Dress(const NPCGraphicData* skin);
    void HideBoth();
    bool isFemale_ = false;
};
