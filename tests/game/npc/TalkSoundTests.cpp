/*
 * Checks when an NPC speaks, and which line, by stepping time and asking which library clip its
 * current audio source holds. The brain's state picks the talk group, the distance to the main
 * camera decides whether the talk timer runs, and a hit event interrupts speech and schedules a
 * cry. SetUp provides the sound manager, camera and talk data; MakeNpc then builds the speaker and
 * must run before Playing, which reads through it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterHealthGraphic.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/audio/SoundManager.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/stress/NPCSoundController.h"
#include "game/npc/stress/TalkSoundData.h"
#include "tests/game/npc/BrainTestAssets.h"
#include "tests/support/WorldFixture.h"

namespace {

// The content sound manager, a main camera at the origin and one patrolling NPC whose talk groups
// name library sounds: patrol says "shot", the first-hit cry is "punch".
class TalkSound : public gridtown::testing::WorldFixture {
protected:
    std::shared_ptr<TalkSoundData> talk = std::make_shared<TalkSoundData>();
    NPCSoundController* voice = nullptr;
    CharacterHealthGraphic* graphic = nullptr;
    NPCBrainStateMachine* brain = nullptr;
    // Captures from the fixture's construction on, so warnings raised during setup are seen as
    // well.
    gridtown::testing::LogCapture log;

    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_NE(engine::Instantiate(engine::TemplateRef{"templates/SoundManager.json"}), nullptr);
        engine::GameObject* cam = CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        talk->groupSounds = {{TypeTalk::Patrol, {"shot"}}, {TypeTalk::GetDmg, {"punch"}}};
    }
    void MakeNpc(float distance, int state = 13) {
        engine::GameObject* npc = CreateObject("npc");
        npc->SetActive(false);
        npc->GetTransform().SetPosition({0, 0, distance});
        brain = npc->AddComponent<NPCBrainStateMachine>();
        brain->SetCurrentState(npctest::MakeState(state));
        engine::GameObject* model = CreateObject("model");
        // The voice sits on this child and the brain on the root, so tests move or switch off the
        // NPC through the root.
        model->GetTransform().SetParent(&npc->GetTransform(), false);
        graphic = model->AddComponent<CharacterHealthGraphic>();
        voice = model->AddComponent<NPCSoundController>();
        voice->talkSound = talk;
        npc->SetActive(true);
        StepFrames(1);
        // Set after the first frame so that startup cannot overwrite them: each test begins at
        // zero with a known 2 s pause.
        voice->timeResetTalk = 2;
        voice->currentTime = 0;
    }
    // The library id of the line playing, or "" when silent.
    std::string Playing() const {
        // The source may still be held after speech is cut, so soundOn is checked too. A clip that
        // is neither of the two known sounds gives "?", which keeps an unexpected line from
        // passing as silence.
        const AudioPoolObj* audio = voice->currenTalktAudio.Get();
        if (!voice->soundOn || !audio) return "";
        for (const char* id : {"shot", "punch"})
            if (audio->AudioSource()->GetClip() == SoundManager::Instance()->FindSound(id)->AudioClip)
                return id;
        return "?";
    }
};

TEST_F(TalkSound, SpeaksItsStateLineNearTheCameraOnlyAndFreezesFarAway) {
    MakeNpc(31);
    // Three times the pause, so a running timer would certainly have spoken.
    StepSeconds(6);
    EXPECT_EQ(Playing(), "");
    EXPECT_FLOAT_EQ(voice->currentTime, 0) << "the timer does not run out of hearing";

    voice->GetTransform().Root()->SetPosition({0, 0, 29});
    // Since the timer stood still while far away, the full 2 s start now: silent at 1.9 s,
    // speaking by 2.1 s. Once a line is spoken, the next pause is drawn anew from 1 to 4 s.
    StepSeconds(1.9f);
    EXPECT_EQ(Playing(), "");
    StepSeconds(0.2f);
    EXPECT_EQ(Playing(), "shot");
    EXPECT_GE(voice->timeResetTalk, 1);
    EXPECT_LE(voice->timeResetTalk, 4);
}

TEST_F(TalkSound, StatesWithoutLinesStaySilentWithTheSamePause) {
    talk->groupSounds.push_back({TypeTalk::Flee, {}});  // an empty list is no group
    for (int state : {5, 12}) {
        SCOPED_TRACE(state);
        MakeNpc(3, state);
        StepSeconds(2.05f);
        EXPECT_EQ(Playing(), "");
        // No new pause is drawn when nothing was said; only the timer goes back to zero.
        EXPECT_FLOAT_EQ(voice->timeResetTalk, 2);
        EXPECT_LT(voice->currentTime, 0.1f) << "the timer started again";
        // Silences this NPC before the next pass builds another.
        voice->GetGameObject().GetTransform().Root()->GetGameObject().SetActive(false);
    }
}

// The second hit restarts the half second instead of adding a second cry: hits at 0 and 0.3 s put
// the cry at 0.8 s, so it is absent at 0.75 s and heard by 0.85 s.
TEST_F(TalkSound, TheFirstHitCutsTheLineAndCriesOutOnceHalfASecondLater) {
    MakeNpc(3);
    StepSeconds(2.05f);
    ASSERT_EQ(Playing(), "shot");
    graphic->OnHitVisualEvent.Raise();
    EXPECT_EQ(Playing(), "") << "the hit cuts the line";
    StepSeconds(0.3f);
    graphic->OnHitVisualEvent.Raise();  // a second hit within half a second does not stack
    StepSeconds(0.45f);
    EXPECT_EQ(Playing(), "");
    StepSeconds(0.1f);
    EXPECT_EQ(Playing(), "punch");

    // Frees the source by hand so that the cry cannot be mistaken for what the next hit brings.
    voice->currenTalktAudio->Release();
    graphic->OnHitVisualEvent.Raise();
    StepSeconds(0.55f);
    EXPECT_EQ(Playing(), "shot") << "later hits bring no second cry";
}

TEST_F(TalkSound, WithoutACryTheFirstHitIsUsedUpSilently) {
    // Removes the GetDmg group, which SetUp put last.
    talk->groupSounds.pop_back();
    MakeNpc(3);
    graphic->OnHitVisualEvent.Raise();
    StepSeconds(0.55f);
    EXPECT_EQ(Playing(), "");
    // The first hit counts as spent even though nothing was played, so ordinary talk resumes
    // afterwards.
    EXPECT_TRUE(voice->soundFirst);
    StepSeconds(2);
    EXPECT_EQ(Playing(), "shot");
}

TEST_F(TalkSound, AnUnknownLineKeepsNoSourceWarnsOnceAndTriesAgain) {
    talk->groupSounds[0].TalkKeys = {"no_such_line"};
    MakeNpc(3);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Waits out whatever is left of the current pause plus a small margin, so the loop does
        // not depend on how long that pause is.
        StepSeconds(voice->timeResetTalk - voice->currentTime + 0.05f);
        EXPECT_EQ(Playing(), "");
        EXPECT_FALSE(voice->currenTalktAudio);
        EXPECT_LT(voice->currentTime, 0.1f);
    }
    int warnings = 0;
    for (const std::string& line : log.LinesAt(engine::LogLevel::Warning))
        if (line.find("no_such_line") != std::string::npos) ++warnings;
    // Both attempts fail on the same key, but only the first one logs it.
    EXPECT_EQ(warnings, 1);
}

}  // namespace
