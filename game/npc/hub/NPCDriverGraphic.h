#pragma once
#include "engine/core/Ref.h"
#include "game/characters/ComponentGraphic.h"

class CharacterRigController;
class NPCAnimator;
class NPCTrafficDriver;

// The look of a traffic car's NPC driver: no aiming while it drives, and the argue clip from its
// seat pose when it argues.
class NPCDriverGraphic : public ComponentGraphic {
    GT_TYPE(NPCDriverGraphic, ComponentGraphic)
public:
    engine::Ref<NPCTrafficDriver> _npcTrafficDriver;
    engine::Ref<CharacterRigController> _rigController;
    engine::Ref<NPCAnimator> _npcAnimator;
    bool _onSet = false;

    void OnArgue(bool isArgue);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
};
