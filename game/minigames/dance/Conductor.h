/*
 * Declares the song-driven core of the dance game. The song list, scene references and tuning
 * values sit beside the running state of the current song, and outcomes leave as events, so the
 * screen code and the game's manager listen instead of being called by name. The manager calls
 * Init first and then CustomUpdate on its game updates for as long as HasSong holds, while presses
 * arrive separately through PlayerInputted.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/minigames/dance/DanceStageTrackData.h"
#include "game/minigames/dance/MusicNote.h"
#include "game/minigames/dance/MusicWrapper.h"
#include "game/minigames/dance/NoteData.h"
#include "game/minigames/dance/RewardData.h"
#include "game/minigames/dance/SoundEffectController.h"

// The dance game's timing: picks the song, builds its notes, counts in, moves the notes with
// the song's playback position, judges presses, keeps the score and pays at the song's end.
// Beats are the playback position x BPM / 60.
class Conductor : public engine::Component {
    GT_TYPE(Conductor, engine::Component)
public:
    static constexpr int kCountIn = 4;
    static constexpr float kCoinsPerScore = 20;

    std::map<int, RewardPoint> dicReward;
    std::shared_ptr<RewardData> rewardData;
    std::map<int, std::shared_ptr<DanceStageTrackData>> dicDanceStageTrack;
    std::vector<std::shared_ptr<DanceStageTrackData>> dance_stageTrackDatas;
    std::shared_ptr<DanceStageTrackData> currentDanceStageTrackData;
    engine::Ref<engine::Transform> parentMusicNotes;
    engine::TemplateRef musicNoteTemplate;
    engine::Ref<RhythmCore::MusicWrapper> musicWrapper;
    engine::Ref<SoundEffectController> beatAudioSource;
    float beatDistance = 100;
    float offsetHit = 0.5f;
    float removeDistance = 150;
    int beatToStart = 5;

    std::vector<NoteData> noteDatas;
    std::vector<engine::Ref<MusicNote>> notes;
    bool songStarted = false;
    bool isEndGame = false;
    float score = 0;
    float currentNoteRealTime = 0;
    int currentNote = 0;
    int numberBeatAvaliable = 0;
    std::vector<int> randomBag;

    // UIController reads these as side, score and reaction text; it prints the score as it comes,
    // so the value has to be the running total.
    engine::Event<int, float, const std::string&> OnHitMusicNote;
    engine::Event<> OnMissMusicNote;
    engine::Event<bool> OnEndGame;
    // A value of zero or more is shown as a number, a negative one as "Start".
    engine::Event<float> OnCountdownStart;
    engine::Event<bool> OnSetBannerStart;
    // The right effect comes first, then the left.
    engine::Event<bool, bool> OnSetHitEffect;
    engine::Event<float, int> OnShowRewardEndGame;
    // Static, so one listener list is shared by all conductors.
    static inline engine::Event<> OnDanceStageGameShowResult;

    int Money() const { return money_; }
    // False once no playable song is left: the game cannot go on.
    bool HasSong() const { return currentDanceStageTrackData != nullptr; }

    void Init();
    void Restart();
    void CustomUpdate();
    void PlayerInputted(int side);
    void StartSong();
    static std::vector<float> GetValuesAround(float x, int n);

private:
    void ChooseSong();
    void BuildNotes();
    engine::Routine CountIn(int from);
    engine::Routine EndAfterPause();
    void MoveNote(MusicNote& note, float t);
    void ScoreHit(int side);
    void EndSong();
    void FinishEarly();
    float SecondsPerBeat() const;
    // RemoveThisNote sets the removed flag before it asks for destruction, so a note stops
    // counting even if its reference still resolves.
    bool Live(const engine::Ref<MusicNote>& note) const { return note && !note->removed; }
    // Takes a pointer to member, so the caller names the clip, such as
    // &SoundEffectController::effectHitClip, without needing the controller itself.
    void PlayEffect(const std::shared_ptr<engine::AudioClip> SoundEffectController::*clip);

    int money_ = 0;
    engine::RoutineHandle countIn_;
};
