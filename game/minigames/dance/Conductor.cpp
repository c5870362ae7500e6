/*
 * Runs a dance song from choice to payout. Init builds the lookup tables and calls Restart, which
 * picks a song, lays out the notes and starts CountIn; that routine sets songStarted, and from
 * then on CustomUpdate moves the notes and PlayerInputted scores the presses. Both go by the
 * music's own time, so notes and hit window stay tied to the song. The round ends when the notes
 * run out or the music stops: isEndGame shuts both off, and EndSong pays out after a pause.
 */
#include "game/minigames/dance/Conductor.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/world/AmbientSoundManager.h"

GT_DEFINE_TYPE(NoteData, "NoteData") {
    t.Field("atNote", &NoteData::atNote);
}

GT_DEFINE_TYPE(Conductor, "Conductor") {
    t.Field("rewardData", &Conductor::rewardData);
    t.Field("dance_stageTrackDatas", &Conductor::dance_stageTrackDatas);
    t.Field("parentMusicNotes", &Conductor::parentMusicNotes);
    t.Field("musicNoteTemplate", &Conductor::musicNoteTemplate);
    t.Field("musicWrapper", &Conductor::musicWrapper);
    t.Field("beatAudioSource", &Conductor::beatAudioSource);
    t.Field("beatDistance", &Conductor::beatDistance);
    t.Field("offsetHit", &Conductor::offsetHit);
    t.Field("removeDistance", &Conductor::removeDistance);
    t.Field("beatToStart", &Conductor::beatToStart);
}

// 120 BPM gives 60 / 120 = 0.5 s; with no song or a BPM of zero it returns 0, which MoveNote
// checks before dividing.
float Conductor::SecondsPerBeat() const {
    const int bpm = currentDanceStageTrackData ? currentDanceStageTrackData->BPM : 0;
    return bpm > 0 ? 60.0f / static_cast<float>(bpm) : 0;
}

void Conductor::Init() {
    dicReward.clear();
    if (rewardData)
        for (const RewardPoint& p : rewardData->rewardPoints) dicReward[p.id] = p;
    dicDanceStageTrack.clear();
    for (const auto& song : dance_stageTrackDatas)
        if (song && song->IsPlayable()) dicDanceStageTrack[song->id] = song;  // bad songs were logged at load
    Restart();
}

void Conductor::ChooseSong() {
    currentDanceStageTrackData = nullptr;
    // The bag holds shuffled song ids and is refilled only when empty, so the songs in it come up
    // once each before it starts over. An id listed twice goes in once.
    if (randomBag.empty()) {
        for (const auto& song : dance_stageTrackDatas)
            if (song && dicDanceStageTrack.count(song->id) &&
                std::find(randomBag.begin(), randomBag.end(), song->id) == randomBag.end())
                randomBag.push_back(song->id);
        engine::RandomGenerator rng(engine::Random::Generator().NextBits());
        for (int k = static_cast<int>(randomBag.size()) - 1; k >= 1; --k)
            std::swap(randomBag[k], randomBag[rng.Range(0, k + 1)]);
    }
    if (randomBag.empty()) return;
    auto it = dicDanceStageTrack.find(randomBag.front());
    if (it != dicDanceStageTrack.end()) {
        currentDanceStageTrackData = it->second;
        randomBag.erase(randomBag.begin());
    }
}

void Conductor::BuildNotes() {
    const int bpm = currentDanceStageTrackData->BPM;
    // The table has BPM entries and the loop below reads noteDatas[j], so numberBeatAvaliable must
    // not exceed BPM.
    noteDatas.assign(static_cast<size_t>(bpm), NoteData{});
    // Beats are negative: note 0 is at -5 and note 1 at -6, which at 0.5 s per beat makes -2.5 s
    // and -3 s.
    for (int i = 0; i < bpm; ++i) noteDatas[i].atNote = -5 - i;
    for (const auto& n : notes)
        if (MusicNote* note = n.Get()) note->RemoveThisNote();
    notes.clear();
    engine::RandomGenerator& rng = engine::Random::Generator();
    for (int j = 0; j < numberBeatAvaliable; ++j) {
        engine::GameObject* go = engine::Instantiate(musicNoteTemplate, parentMusicNotes.Get());
        MusicNote* note = go ? go->GetComponent<MusicNote>() : nullptr;
        if (!note) {
            GT_CLOG_ERROR("musicNoteTemplate '" << musicNoteTemplate.address << "' makes no MusicNote");
            if (go) engine::World::Destroy(go);
            break;
        }
        notes.emplace_back(note);
        note->Init(rng.Range(0, 100), this, SecondsPerBeat() * static_cast<float>(noteDatas[j].atNote));
        go->SetActive(false);
    }
}

void Conductor::Restart() {
    ChooseSong();
    if (!currentDanceStageTrackData) {
        GT_CLOG_ERROR("currentDanceStageTrackData NULL");
    } else {
        if (RhythmCore::MusicWrapper* music = musicWrapper.Get()) {
            music->AddSong(currentDanceStageTrackData->music);
            music->SetBPM(currentDanceStageTrackData->BPM);
        }
        numberBeatAvaliable = currentDanceStageTrackData->NumberBeatOnScreen;
        BuildNotes();
    }
    score = 0;
    songStarted = false;
    isEndGame = false;
    currentNote = beatToStart;
    OnSetHitEffect.Raise(false, false);
    OnEndGame.Raise(false);
    // Without this a restart during the countdown would leave two routines running, each starting
    // the music.
    if (countIn_.IsRunning()) StopRoutine(countIn_);
    countIn_ = StartRoutine(CountIn(kCountIn));
}

// The counter is raised after the decrement: from 3, listeners get 2, 1 and 0 one second apart,
// then -1, and the song starts 1.5 s later, 4.5 s in all.
engine::Routine Conductor::CountIn(int from) {
    OnSetBannerStart.Raise(true);
    int counter = from;
    while (counter > 0) {
        co_await engine::WaitForSeconds(1);
        --counter;
        OnCountdownStart.Raise(static_cast<float>(counter));
        if (SoundEffectController* sfx = beatAudioSource.Get()) sfx->SetEffectSoundStart(counter);
    }
    OnCountdownStart.Raise(-1);
    co_await engine::WaitForSeconds(1.5f);
    OnSetBannerStart.Raise(false);
    // Once this is set CustomUpdate takes silent music for the end of the song, so StartSong must
    // follow with no wait between.
    songStarted = true;
    if (AmbientSoundManager* ambient = AmbientSoundManager::Instance()) ambient->PauseAmbient(true);
    StartSong();
}

void Conductor::StartSong() {
    if (RhythmCore::MusicWrapper* music = musicWrapper.Get()) music->Play();
}

void Conductor::PlayEffect(const std::shared_ptr<engine::AudioClip> SoundEffectController::*clip) {
    if (SoundEffectController* sfx = beatAudioSource.Get()) sfx->PlayOnEffectSource(sfx->*clip);
}

void Conductor::MoveNote(MusicNote& note, float t) {
    const float spb = SecondsPerBeat();
    // The lane position in beats: an offset of -2.5 s at 0.5 s per beat gives -5 when the music
    // starts and 0 at 2.5 s.
    const float p = spb > 0 ? (note.offset + t) / spb : 0;
    // Notes on a screen lane keep their layout box in step.
    if (auto* rect = note.GetGameObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(glm::vec2(p * beatDistance, 0));
    else
        note.GetTransform().SetLocalPosition(glm::vec3(p * beatDistance, 0, 0));
    // From this distance on the note is missed. It is not erased from notes here, because
    // CustomUpdate is still looping over them; a later pass drops it once Live rejects it.
    if (p * beatDistance < removeDistance) return;
    ++currentNote;
    OnMissMusicNote.Raise();
    PlayEffect(&SoundEffectController::effectMissClip);
    note.RemoveThisNote();
}

void Conductor::FinishEarly() {
    // The music ran out with notes still on the lane: end the song as if they had passed.
    for (const auto& n : notes)
        if (MusicNote* note = n.Get(); note && !note->removed) note->RemoveThisNote();
    notes.clear();
    // Set before the pause so neither CustomUpdate nor a press can end the song a second time.
    isEndGame = true;
    StartRoutine(EndAfterPause());
}

void Conductor::CustomUpdate() {
    if (!songStarted || isEndGame) return;
    RhythmCore::MusicWrapper* music = musicWrapper.Get();
    if (!music || !music->IsPlaying()) {
        GT_CLOG_WARNING("the music stopped before the last note; the song ends now");
        FinishEarly();
        return;
    }
    const float t = music->Time();
    for (size_t i = 0; i < notes.size(); ++i) {
        MusicNote* note = Live(notes[i]) ? notes[i].Get() : nullptr;
        if (!note) {
            notes.erase(notes.begin() + static_cast<long>(i));
            // The next note has moved into slot i. At i = 0 the decrement wraps around, which is
            // defined for size_t, and ++i brings it back to 0.
            --i;
            continue;
        }
        if (!note->GetGameObject().ActiveSelf()) note->GetGameObject().SetActive(true);
        MoveNote(*note, t);
    }
    const float bpm = static_cast<float>(currentDanceStageTrackData ? currentDanceStageTrackData->BPM : 0);
    currentNoteRealTime = t * bpm / 60;
    // Once the hit window has passed, the target moves to the next whole beat: with offsetHit 0.3
    // and currentNote 5, beat 5.4 gives 5 + 1 = 6.
    if (currentNoteRealTime > offsetHit + static_cast<float>(currentNote))
        currentNote = static_cast<int>(std::floor(currentNoteRealTime)) + 1;
    if (notes.empty()) {
        isEndGame = true;
        StartRoutine(EndAfterPause());
    }
}

void Conductor::PlayerInputted(int side) {
    RhythmCore::MusicWrapper* music = musicWrapper.Get();
    if (songStarted && !isEndGame && (!music || !music->IsPlaying())) {
        FinishEarly();
        return;
    }
    // Past this line music is not null: a started, unfinished song without playing music has
    // already returned above.
    if (!songStarted || isEndGame || notes.empty() || !currentDanceStageTrackData) return;
    const float bpm = static_cast<float>(currentDanceStageTrackData->BPM);
    const float beat = music->Time() * bpm / 60;
    if (currentNoteRealTime < static_cast<float>(beatToStart)) return;
    if (std::abs(beat - static_cast<float>(currentNote)) > offsetHit) return;
    MusicNote* first = Live(notes.front()) ? notes.front().Get() : nullptr;
    // Only the front note can be hit; a press on the wrong side costs nothing and the note stays.
    if (!first || first->Side() != side) return;
    ++currentNote;
    ScoreHit(side);
    first->RemoveThisNote();
    notes.erase(notes.begin());
}

void Conductor::ScoreHit(int side) {
    // Hits are scored with the reward of id 0; without one there is no score, event or sound.
    auto it = dicReward.find(0);
    if (it == dicReward.end()) return;
    score += it->second.point;
    OnHitMusicNote.Raise(side, score, it->second.textReaction);
    PlayEffect(&SoundEffectController::effectHitClip);
}

engine::Routine Conductor::EndAfterPause() {
    // Real time, so the pause does not depend on the time scale.
    co_await engine::WaitForSecondsRealtime(3);
    EndSong();
}

void Conductor::EndSong() {
    // Rounded down to whole coins: if kCoinsPerScore were 10, a score of 57 would pay 5. A payout
    // of zero skips the profile but still raises the result events.
    money_ = static_cast<int>(std::floor(score / kCoinsPerScore));
    if (ProgressManager* progress = ProgressManager::Instance(); progress && money_ > 0)
        progress->UpdateCurrency("COIN_TYPE", static_cast<float>(money_));
    OnEndGame.Raise(true);
    OnShowRewardEndGame.Raise(score, money_);
    if (SoundEffectController* sfx = beatAudioSource.Get()) sfx->SetEffectSoundComplete();
    if (AmbientSoundManager* ambient = AmbientSoundManager::Instance()) ambient->PauseAmbient(false);
    OnDanceStageGameShowResult.Raise();
}

// Gives n ascending values ending at x, 0.3 apart: x = 1 and n = 3 give 0.4, 0.7 and 1. For n of 0
// or less the result is empty.
std::vector<float> Conductor::GetValuesAround(float x, int n) {
    std::vector<float> out;
    for (int i = n - 1; i >= 0; --i) out.push_back(x - 0.3f * static_cast<float>(i));
    return out;
}
