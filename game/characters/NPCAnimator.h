#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/ReactionAnimAsset.h"

class INPCControlEntity;

// The animator of NPCs: reactions, crowd and activity clips and arguing on the other layer, and
// the door sounds of the passenger logic.
class NPCAnimator : public CharacterAnimator {
    GT_TYPE(NPCAnimator, CharacterAnimator)
public:
    // A reaction stops here, before its clip holds its last pose.
    static constexpr float kReactionStopTime = 0.9f;

    std::shared_ptr<ReactionAnimAsset> _reactionProfile;
    engine::Ref<INPCControlEntity> controlEntity;

    void PlayReaction(ReactionType type, bool isFemale);
    void PlayCrowdState(const std::string& clip);
    // normalizeTime -1 leaves the state's time alone.
    void PlayActionCommand(const std::string& clip, int targetLayer, float transitionTime,
                           float normalizeTime);
    void PlayArgue();
    void UpdateActionCommandTime(float normalizeTime);
    void StopActionCommand();

    const engine::AnimationStatePtr& ActionCommandState() const { return actionCommandState; }
    const engine::AnimationStatePtr& ReactionState() const { return reactionState_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnEnterEntity();
    void OnCloseEntity();
    void EaseActionTime(float target);

    engine::AnimationStatePtr reactionState_;
    uint64_t reactionStopEvent_ = 0;
};
