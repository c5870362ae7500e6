#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationPlayer;
class Renderer;
}  // namespace engine
class CharacterMovementGraphic;
class CharacterRigController;
class PredefineCullableObject;

// Switches an NPC's level-of-detail renderers, animation and presentation logic by the distance
// band of its cullable: band L shows group L only; -1 (culled) shows nothing and stops the rest.
class NPCCulling : public engine::Component {
    GT_TYPE(NPCCulling, engine::Component)
public:
    struct LODGroupInfo {
        GT_RECORD(LODGroupInfo)
    public:
        bool enable = false;
        std::vector<engine::Ref<engine::Renderer>> renderers;
    };

    engine::Ref<PredefineCullableObject> predefineCullable;
    engine::Ref<engine::AnimationPlayer> animationPlayer;
    engine::Ref<CharacterMovementGraphic> charMovementGraphic;
    engine::Ref<CharacterRigController> charRigController;
    std::vector<LODGroupInfo> lodGroups;

    // Editor command: the cullable here, the first player below, and one group per child
    // "Graphic/LOD0", "Graphic/LOD1", "Graphic/LOD2".
    void Setup();
    void OnLODChanged(int lod);

protected:
    void Awake() override;
    void OnDestroy() override;
};
