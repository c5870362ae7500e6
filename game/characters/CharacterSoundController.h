/*
 * Declares the component that ties a character's health and movement graphics, animator and
 * controller to the sound manager. Separate private handlers cover death, hits, movement, jump end
 * and animation cues, and the sound ids they can use come from the characterSoundKey asset. That
 * asset holds lists for steps and hits, which suit Pick, and single ids for the rest.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterSoundKeyData.h"

class CharacterController;
class CharacterHealthGraphic;
class CharacterMovementGraphic;
class IVehicleSeatOccupant;
class SoundManager;

// A character's body sounds: footsteps, landing, hits, death and the vehicle doors, as 3D
// library sounds that follow the character.
class CharacterSoundController : public engine::Component {
    GT_TYPE(CharacterSoundController, engine::Component)
public:
    static constexpr float kDoorDistance = 20;
    static constexpr float kBodyDistance = 2;

    std::shared_ptr<CharacterSoundKeyData> characterSoundKey;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<CharacterHealthGraphic> healthGraphic;
    engine::Ref<CharacterMovementGraphic> movementGraphic;
    engine::Ref<IVehicleSeatOccupant> controlEntity;
    engine::Ref<CharacterAnimator> characterAnimator;
    engine::Ref<CharacterController> characterController;

    bool IsSeated() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDeath();
    void OnHitVisual();
    void OnMoveSound(float speed);
    void OnEndJump();
    void OnAnimationAudio(CharacterAnimationAudio cue);
    void Play(const std::string& id, float volume, float maxDistance);
    // An empty list is silence.
    const std::string* Pick(const std::vector<std::string>& ids) const;
    // The id is taken by value, so the routine holds its own string and doesn't depend on the
    // caller's.
    engine::Routine PlayAtEndOfFrame(std::string id);
};
