#pragma once
#include "engine/core/Ref.h"
#include "game/characters/ComponentGraphic.h"
#include "game/characters/ReactionAnimAsset.h"

class CharacterReaction;
class NPCAnimator;

// Shows an NPC's reported reaction levels: a clip of that level on the reaction layer, and the
// layer raised to full while the reaction runs.
class CharacterReactionGraphic : public ComponentGraphic {
    GT_TYPE(CharacterReactionGraphic, ComponentGraphic)
public:
    // Full weight half a second after a reaction starts.
    static constexpr float kLayerRisePerSecond = 2;

    engine::Ref<CharacterReaction> characterReaction;
    engine::Ref<NPCAnimator> animator;
    bool isFemale = false;
    ReactionType currentType = ReactionType::MINOR;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnReaction(ReactionType type);
};
