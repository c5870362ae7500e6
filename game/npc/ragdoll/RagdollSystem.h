#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class NPCGraphicData;
class NPCGraphicDataLibrary;
class RagdollMechanic;

// The scene's pool of pedestrian bodies: hands out an inactive body dressed in a skin, making a
// new one when every body is in use. The pool never shrinks and bodies are never destroyed.
class RagdollSystem : public engine::Component {
    GT_TYPE(RagdollSystem, engine::Component)
public:
    static RagdollSystem* Instance();

    std::shared_ptr<NPCGraphicDataLibrary> dataArray;
    int _initSize = 8;
    engine::TemplateRef RagdollAvatar;
    std::vector<engine::Ref<RagdollMechanic>> RagdollAvatarList;

    // A body in skin `id`, still inactive; false and null when `id` is no known avatar id.
    bool GetAvailableInstance(const std::string& id, engine::GameObject*& instance);
    bool IsKnownAvatar(const std::string& id) const { return ragdollDict_.count(id) != 0; }
    int PoolSize() const { return static_cast<int>(RagdollAvatarList.size()); }
    // Bodies standing in for someone or lying dead.
    int InUseCount() const;
    engine::GameObject* AvatarPool() const { return avatarPool_.Get(); }

    // Entity id of the last pedestrian a body stood in for (0: none yet); the frame trace follows it.
    int LastVictimId() const { return lastVictimId_; }
    void SetLastVictim(int entityId) { lastVictimId_ = entityId; }

protected:
    void Start() override;

private:
    RagdollMechanic* MakeBody();

    std::map<std::string, int> ragdollDict_;
    std::map<int, std::shared_ptr<NPCGraphicData>> dataDict_;
    engine::Ref<engine::GameObject> avatarPool_;
    int lastVictimId_ = 0;
};
