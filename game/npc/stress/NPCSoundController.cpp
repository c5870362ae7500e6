/*
 * Times an NPC's voice lines and starts them as pooled sounds. LateUpdate runs a clock towards a
 * random pause and then asks for a line matching the brain's current state; the line that starts
 * sets soundOn, which stops the clock until the sound's release clears it. A hit cuts the current
 * line and moves the clock close to its end, so the next line comes soon.
 */
#include "game/npc/stress/NPCSoundController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterHealthGraphic.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/audio/SoundManager.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/AIBaseState.h"

GT_DEFINE_TYPE(NPCSoundController, "NPCSoundController") {
    t.Field("talkSound", &NPCSoundController::talkSound);
}

void NPCSoundController::Start() {
    healthGraphic = GetComponent<CharacterHealthGraphic>();
    nPCBrainState = GetGameObject().GetComponentInParent<NPCBrainStateMachine>(true);
    if (CharacterHealthGraphic* graphic = healthGraphic.Get())
        graphic->OnHitVisualEvent.Add(this, &NPCSoundController::OnHitCallback);
    DrawPause();
}

void NPCSoundController::OnDestroy() {
    if (CharacterHealthGraphic* graphic = healthGraphic.Get())
        graphic->OnHitVisualEvent.Remove(this, &NPCSoundController::OnHitCallback);
    if (AudioPoolObj* audio = currenTalktAudio.Get())
        audio->OnRelease.Remove(this, &NPCSoundController::OnLineReleased);
}

void NPCSoundController::DrawPause() {
    // The upper bound is exclusive for integers, so the pause is 1, 2, 3 or 4 whole seconds.
    timeResetTalk = static_cast<float>(engine::Random::Range(1, 5));
}

void NPCSoundController::LateUpdate() {
    const engine::Camera* camera = engine::Camera::Main();
    // The clock stands still, without being reset, while a line plays or the camera is beyond
    // hearing distance.
    if (!camera || soundOn) return;
    if (engine::math::Distance(camera->GetTransform().GetPosition(), GetTransform().GetPosition()) >
        kHearingDistance)
        return;
    currentTime += engine::Time::DeltaTime();
    if (currentTime < timeResetTalk) return;
    currentTime = 0;
    const NPCBrainStateMachine* brain = nPCBrainState.Get();
    if (brain && brain->CurrentState()) OnTalkCallback(brain->CurrentState()->StateID());
}

void NPCSoundController::OnTalkCallback(int idtype) {
    if (soundOn) {
        DrawPause();
        return;
    }
    int type = idtype;
    // The cry takes the place of one state line. It is marked as used before the lookup, so it is
    // tried once even when the asset has no key for it.
    if (firstHitDmg && !soundFirst) {
        soundFirst = true;
        type = static_cast<int>(TypeTalk::GetDmg);
    }
    const TalkSoundData* data = talkSound.get();
    const std::string id = data ? data->GetIdTalk(static_cast<TypeTalk>(type)) : std::string();
    // No line for this state: the same pause comes round again.
    if (id.empty()) return;
    AudioPoolObj* audio = nullptr;
    if (SoundManager* sounds = SoundManager::Instance()) {
        if (sounds->FindSound(id))
            sounds->PlaySound(id, audio, 1, 1, kMaxDistance, &GetTransform(), 1);
        else
            data->WarnUnknownKey(id);
    }
    // audio is still null if nothing was played; soundOn must stay false then, as no release would
    // come to clear it.
    if (audio) {
        currenTalktAudio = audio;
        soundOn = true;
        audio->OnRelease.Add(this, &NPCSoundController::OnLineReleased);
    }
    DrawPause();
}

void NPCSoundController::OnLineReleased() {
    currenTalktAudio = nullptr;
    soundOn = false;
}

void NPCSoundController::OnHitCallback() {
    if (AudioPoolObj* audio = currenTalktAudio.Get()) audio->Release();
    // With a pause of 3 s the clock jumps to 2.5, so the next line is due half a second of running
    // clock later.
    currentTime = timeResetTalk - kHitCryDelay;
    firstHitDmg = true;
}
