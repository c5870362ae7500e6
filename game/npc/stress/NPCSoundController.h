#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/npc/stress/TalkSoundData.h"

class AudioPoolObj;
class CharacterHealthGraphic;
class NPCBrainStateMachine;

// An NPC near the camera says a line for its brain state every few seconds, and cries out once
// after its first hit.
class NPCSoundController : public engine::Component {
    GT_TYPE(NPCSoundController, engine::Component)
public:
    static constexpr float kHearingDistance = 30;
    static constexpr float kMaxDistance = 8;
    static constexpr float kHitCryDelay = 0.5f;

    std::shared_ptr<TalkSoundData> talkSound;
    engine::Ref<CharacterHealthGraphic> healthGraphic;
    engine::Ref<AudioPoolObj> currenTalktAudio;
    engine::Ref<NPCBrainStateMachine> nPCBrainState;
    float timeResetTalk = 1;
    float currentTime = 0;
    bool soundOn = false;
    bool firstHitDmg = false;
    bool soundFirst = false;

    void OnTalkCallback(int idtype);
    void OnHitCallback();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void DrawPause();
    void OnLineReleased();
};
