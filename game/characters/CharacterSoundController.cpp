/*
 * Plays the character's sounds in answer to events from its health graphic, movement graphic,
 * controller and animator. Start finds these sources and subscribes; each handler picks an id from
 * the sound key data and hands it to Play, which places the sound at this transform. Door, step
 * and landing sounds are silent in a vehicle seat, while death and hit sounds are not. Without the
 * key data nothing sounds.
 */
#include "game/characters/CharacterSoundController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterHealthGraphic.h"
#include "game/characters/CharacterMovementGraphic.h"
#include "game/characters/IVehicleSeatOccupant.h"
#include "game/framework/audio/SoundManager.h"

GT_DEFINE_TYPE(CharacterSoundController, "CharacterSoundController") {
    t.Field("characterSoundKey", &CharacterSoundController::characterSoundKey)
        .Field("characterAnimator", &CharacterSoundController::characterAnimator);
}

void CharacterSoundController::Start() {
    engine::GameObject& go = GetGameObject();
    healthGraphic = go.GetComponent<CharacterHealthGraphic>();
    if (CharacterHealthGraphic* health = healthGraphic.Get()) {
        health->OnDeathEvent.Add(this, &CharacterSoundController::OnDeath);
        health->OnHitVisualEvent.Add(this, &CharacterSoundController::OnHitVisual);
    }
    movementGraphic = go.GetComponent<CharacterMovementGraphic>();
    if (CharacterMovementGraphic* move = movementGraphic.Get())
        move->OnPlayMoveSound.Add(this, &CharacterSoundController::OnMoveSound);
    controlEntity = go.GetComponentInParent<IVehicleSeatOccupant>(true);
    // An animator set in the editor wins; the lookup has to come before the subscription further
    // down.
    if (!characterAnimator) characterAnimator = go.GetComponent<CharacterAnimator>();
    characterController = go.GetComponentInParent<CharacterController>(true);
    if (CharacterController* controller = characterController.Get())
        controller->OnEndJump.Add(this, &CharacterSoundController::OnEndJump);
    if (CharacterAnimator* animator = characterAnimator.Get())
        animator->OnTriggerCharacterAudio.Add(this, &CharacterSoundController::OnAnimationAudio);
    soundManager = SoundManager::Instance();
}

// Mirrors the subscriptions in Start; a handler added there needs its removal here.
void CharacterSoundController::OnDestroy() {
    if (CharacterHealthGraphic* health = healthGraphic.Get()) {
        health->OnDeathEvent.Remove(this, &CharacterSoundController::OnDeath);
        health->OnHitVisualEvent.Remove(this, &CharacterSoundController::OnHitVisual);
    }
    if (CharacterMovementGraphic* move = movementGraphic.Get())
        move->OnPlayMoveSound.Remove(this, &CharacterSoundController::OnMoveSound);
    if (CharacterController* controller = characterController.Get())
        controller->OnEndJump.Remove(this, &CharacterSoundController::OnEndJump);
    if (CharacterAnimator* animator = characterAnimator.Get())
        animator->OnTriggerCharacterAudio.Remove(this, &CharacterSoundController::OnAnimationAudio);
}

// A character without a seat component counts as not seated.
bool CharacterSoundController::IsSeated() const {
    IVehicleSeatOccupant* seat = controlEntity.Get();
    return seat && seat->IsSeated();
}

// Null means an empty list. The pointer leads into the list itself, so it holds only while the
// list is unchanged. For three ids the index must be 0, 1 or 2, which relies on Range leaving out
// its upper bound.
const std::string* CharacterSoundController::Pick(const std::vector<std::string>& ids) const {
    if (ids.empty()) return nullptr;
    return &ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
}

void CharacterSoundController::Play(const std::string& id, float volume, float maxDistance) {
    if (id.empty()) return;
    // Looks again when Start found no manager, so sounds work once one exists; until then the
    // request is dropped.
    if (!soundManager) soundManager = SoundManager::Instance();
    if (SoundManager* sounds = soundManager.Get())
        sounds->PlaySound(id, volume, 1, maxDistance, &GetTransform(), 1);
}

// Any cue other than opening plays the closing sound, so a new cue needs its own case here.
void CharacterSoundController::OnAnimationAudio(CharacterAnimationAudio cue) {
    if (!characterSoundKey || IsSeated()) return;
    Play(cue == CharacterAnimationAudio::OPEN_DOOR ? characterSoundKey->openDoorKey
                                                   : characterSoundKey->closeDoorKey,
         1, kDoorDistance);
}

// Volume follows the input: 0.2 at full input, 0.1 at half.
void CharacterSoundController::OnMoveSound(float speed) {
    if (!characterSoundKey || IsSeated()) return;
    if (const std::string* id = Pick(characterSoundKey->moveKey)) Play(*id, 0.2f * speed, kBodyDistance);
}

void CharacterSoundController::OnEndJump() {
    if (!characterSoundKey || IsSeated()) return;
    Play(characterSoundKey->endJumpKey, 0.5f, kBodyDistance);
}

// No seat check here, so a death inside a vehicle is heard too.
void CharacterSoundController::OnDeath() {
    if (characterSoundKey) Play(characterSoundKey->deadKey, 1, kBodyDistance);
}

// The sound waits for the end of the frame, so a routine is started, and only while this component
// is active.
void CharacterSoundController::OnHitVisual() {
    if (!characterSoundKey || !IsActiveAndEnabled()) return;
    const std::string* id = Pick(characterSoundKey->hitKeys);
    if (!id || id->empty()) return;
    StartRoutine(PlayAtEndOfFrame(*id));
}

// The id is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait.
engine::Routine CharacterSoundController::PlayAtEndOfFrame(std::string id) {
    co_await engine::WaitForEndOfFrame();
    Play(id, 1, kBodyDistance);
}
