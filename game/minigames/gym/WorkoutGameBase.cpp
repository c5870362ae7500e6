/*
 * Runs a timed push-up race between the player and a simulated opponent. InitGame checks the key
 * table and takes the workout, TriggerGameStart clears both sides and starts the countdown
 * routine, and that routine raises _gameStart, which lets UpdateLoop act. Each step then advances
 * the clock, the opponent and the player's stroke, in that order. A series of hits speeds up until
 * a miss forces a rest, for both sides alike. When time runs out, EndRace compares the reps, pays
 * the prize and shows the board.
 */
#include "game/minigames/gym/WorkoutGameBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/UIEvent.h"
#include "game/framework/audio/SoundManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(WorkoutGameBase::PatternKey, "WorkoutGameBase.PatternKey") {
    t.Field("KeyIndex", &WorkoutGameBase::PatternKey::KeyIndex);
    t.Field("TimeLength", &WorkoutGameBase::PatternKey::TimeLength);
    t.Field("HitPointThreshold", &WorkoutGameBase::PatternKey::HitPointThreshold);
    t.Field("keyCode", &WorkoutGameBase::PatternKey::keyCode);
}

GT_DEFINE_TYPE(WorkoutGameBase, "WorkoutGameBase") {
    t.Field("data", &WorkoutGameBase::data);
    t.Field("keyHit", &WorkoutGameBase::keyHit);
    t.Field("keyMiss", &WorkoutGameBase::keyMiss);
    t.Field("speedPlayer", &WorkoutGameBase::speedPlayer);
    t.Field("speedAI", &WorkoutGameBase::speedAI);
    t.Field("perSpeed", &WorkoutGameBase::perSpeed);
    t.Field("keys", &WorkoutGameBase::keys);
    t.Field("restPerRep", &WorkoutGameBase::restPerRep);
    t.Field("visualController", &WorkoutGameBase::visualController);
    t.Field("playerVisual", &WorkoutGameBase::playerVisual);
    t.Field("releaseTime", &WorkoutGameBase::releaseTime);
    t.Field("_AIRestTimePerRep", &WorkoutGameBase::_AIRestTimePerRep);
    t.Field("_TimeToCompleteRegisteredRep", &WorkoutGameBase::_TimeToCompleteRegisteredRep);
    t.Field("AIWorkoutVisual", &WorkoutGameBase::AIWorkoutVisual);
    t.Field("fixSpeed", &WorkoutGameBase::fixSpeed);
}

namespace {
void Play(const engine::Ref<CharacterWorkoutVisual>& visual, const std::string& clip, float t = -1, float speed = 1) {
    if (CharacterWorkoutVisual* v = visual.Get()) v->PlayTargetClip(clip, t, speed);
}
}  // namespace

void WorkoutGameBase::PatternKey::ResetStroke() {
    currentTime = TimeLength;
    _normalizeTimeStroke = 0;
}

// Advances the stroke and judges a press against it. With TimeLength 1, speed 1 and a threshold of
// 0.8, the right key after 0.7 seconds is a miss and after 0.9 a hit. A wrong key misses at
// whatever time it comes. The press is judged before lateness, so the right key can still hit in
// the very step that passes the late limit.
WorkoutGameBase::StrokeResult WorkoutGameBase::PatternKey::UpdateStroke(bool pressed, int pressedKey, float dt,
                                                                         float speed) {
    currentTime -= dt * speed;
    // Runs from 0 to 1 over the stroke and beyond 1 while the press is late. A stroke without
    // length counts as complete, which avoids dividing by zero.
    _normalizeTimeStroke = TimeLength > 0 ? 1 - currentTime / TimeLength : 1;
    if (pressed)
        return pressedKey == KeyIndex && _normalizeTimeStroke >= HitPointThreshold ? StrokeResult::Hit
                                                                                     : StrokeResult::Miss;
    if (currentTime < -kLateMissSeconds) {
        currentTime = 0;
        return StrokeResult::Miss;
    }
    return StrokeResult::None;
}

// Checks the table early and remembers the message, so InitGame does not log the same problem
// twice.
void WorkoutGameBase::Awake() {
    if (std::string problem = KeyTableProblem(); !problem.empty()) {
        valid_ = false;
        GT_CLOG_ERROR("field " << problem << "; the race cannot run");
        reported_ = problem;
    }
}

// Gives the first problem found, or an empty string for a usable table. The text opens with the
// field's name because both callers print the word "field" before it.
std::string WorkoutGameBase::KeyTableProblem() const {
    if (keys.size() < static_cast<size_t>(kMinKeys))
        return "keys: " + std::to_string(keys.size()) + " keys, at least " + std::to_string(kMinKeys) + " needed";
    const UIGymGameplayVisualController* display = visualController.Get();
    if (!display) return "visualController: not set";
    // Each key needs an indicator because CopyIndex skips keys without one. Of three keys with the
    // middle one unmatched, two indicators would remain, and position 2 would point past the end.
    for (size_t i = 0; i < keys.size(); ++i)
        if (!display->FindIndicator(keys[i].KeyIndex))
            return "keys[" + std::to_string(i) + "].KeyIndex: no indicator has Index " +
                   std::to_string(keys[i].KeyIndex);
    return {};
}

// An index of -1 means no key is pressed. Other values are compared with a key's KeyIndex, not
// with its position in keys.
void WorkoutGameBase::TriggerInput(int index) {
    currentPlayerInput = WorkoutInput{index != -1, index};
}

bool WorkoutGameBase::InitGame(std::shared_ptr<GameWorkoutData> workout) {
    data = std::move(workout);
    // The key draw needs three distinct keys with indicators; guarded again for code-built races.
    if (std::string problem = KeyTableProblem(); !problem.empty()) {
        valid_ = false;
        if (problem != reported_) GT_CLOG_ERROR("field " << problem << "; the race is not started");
        reported_ = problem;
        return false;
    }
    // Lifts an earlier failure when the table has been completed since Awake.
    valid_ = true;
    GT_CFAIL_IF_V(!data, false, "no workout data; the race is not started");
    Play(AIWorkoutVisual, data->genericWarmupClip);
    Play(playerVisual, data->humanoidWarmupClip);
    // Overrides whatever lengths the keys were authored with.
    SetTimeLength(1);
    if (UIGymGameplayVisualController* display = visualController.Get()) display->ShowIndicator(false, 0.2f);
    return true;
}

// Sets the strokes and the marker together: a stroke runs out over TimeLength and the marker
// crosses over targetTime, so different values would pull them apart.
void WorkoutGameBase::SetTimeLength(float seconds) {
    for (PatternKey& k : keys) k.TimeLength = seconds;
    if (UIGymGameplayVisualController* display = visualController.Get()) display->targetTime = seconds;
}

// With no rest left and _onNextRep off, the opponent's first step begins a rep without waiting.
void WorkoutGameBase::ResetAI() {
    AIRegisteredRep = 0;
    _currentAIrestTime = 0;
    _currentReppingTime = 0;
    _onNextRep = false;
    _AImiss = false;
}

// Lowering _gameStart keeps UpdateLoop idle until the countdown has finished.
void WorkoutGameBase::ResetPlayer() {
    _playerMiss = false;
    _playerStart = false;
    _gameStart = false;
    _currentRestPerRep = 0;
    _registeredRep = 0;
    _keyIndex = 0;
}

void WorkoutGameBase::StartRace() {
    // Ends a race routine still in progress, so two countdowns can't run over each other.
    StopRoutine(race_);
    race_ = StartRoutine(RaceRoutine());
}

void WorkoutGameBase::TriggerGameStart() {
    ResetAI();
    ResetPlayer();
    StartRace();
}

// Counts down, waits three more seconds, then shows the timer and counters and opens the race. It
// ends there; from then on UpdateLoop carries the race.
engine::Routine WorkoutGameBase::RaceRoutine() {
    if (!data || !valid_) co_return;
    Play(AIWorkoutVisual, data->genericWarmupClip);
    Play(playerVisual, data->humanoidWarmupClip);
    currentGameTime = data->GameTime;
    const int count = data->CountdownSecond;
    for (int i = 0; i < count; ++i) {
        co_await engine::WaitForSeconds(1);
        // A count of 3 announces "2", "1" and "START", one second apart.
        const std::string text = i == count - 1 ? std::string("START") : std::to_string(count - 1 - i);
        UIEvent::OnInstructionNotification.Raise(text, true);
    }
    if (UIGymGameplayVisualController* display = visualController.Get()) {
        display->SetPlayerRep("");
        display->SetAIRep("");
    }
    // Drops what was pressed during the countdown, so it can't serve as the start press.
    ClearInput();
    co_await engine::WaitForSeconds(3);
    UIEvent::OnShowTimer.Raise(true);
    UIEvent::OnTimerFormat.Raise(currentGameTime);
    if (UIGymGameplayVisualController* display = visualController.Get()) display->ShowRepTxt(true);
    // The keys and the marker have to be ready before _gameStart lets UpdateLoop read them.
    ArmPlayer();
    _gameStart = true;
    Play(playerVisual, data->humanoidIdleClip);
    Play(AIWorkoutVisual, data->genericIdleClip);
    // Starts the wait after which PlayerStep swaps the idle clip for the push-up idle.
    mainReleaseTime = releaseTime;
}

// Draws a position other than nextKey. Going back to _keyIndex is allowed twice, counted in tick;
// the draw after that excludes both. With keys 0 to 2, _keyIndex 0 and nextKey 1, the draw gives 0
// or 2, but 2 for certain once tick has reached 2. The count isn't cleared by other picks, so the
// two returns need not be in a row.
int WorkoutGameBase::ChooseNextKey() {
    const int n = static_cast<int>(keys.size());
    // With fewer than three keys the redraws below could never end.
    GT_CFAIL_IF_V(n < kMinKeys, nextKey, "field keys: too few keys to choose from");
    int k = Rng().Range(0, n);
    if (tick == 2) {
        while (k == _keyIndex || k == nextKey) k = Rng().Range(0, n);
        tick = 0;
    } else {
        while (k == nextKey) k = Rng().Range(0, n);
        if (k == _keyIndex) ++tick;
    }
    return k;
}

// Prepares a new series: fresh strokes, a row in key order, a first target and speed 1. The marker
// waits on _keyIndex until StartGameKey sets it moving.
void WorkoutGameBase::ArmPlayer() {
    std::vector<int> order;
    for (PatternKey& k : keys) {
        k.ResetStroke();
        order.push_back(k.KeyIndex);
    }
    UIGymGameplayVisualController* display = visualController.Get();
    // Has to come before SetIndex below, which takes positions in the reordered row.
    if (display) display->CopyIndex(order);
    // The first target must differ from the key the marker stands on. The repeat ends by the third
    // draw at the latest, since each return to _keyIndex raises tick and at 2 that key is
    // excluded.
    int k = ChooseNextKey();
    while (k == _keyIndex) k = ChooseNextKey();
    nextKey = k;
    speedPlayer = 1;
    if (display) display->SetIndex(_keyIndex, nextKey, 1);
    if (_keyIndex >= 0 && _keyIndex < static_cast<int>(keys.size())) keys[_keyIndex].ResetStroke();
    if (display) display->ShowIndicator(true, 0.2f);
    _playerMiss = false;
}

// The stroke is reset here because its time counts from the start press, not from when the series
// was armed.
void WorkoutGameBase::StartGameKey() {
    if (nextKey < 0 || nextKey >= static_cast<int>(keys.size())) return;
    keys[nextKey].ResetStroke();
    if (UIGymGameplayVisualController* display = visualController.Get()) display->StartSequence();
    _playerStart = true;
    tick = 0;
}

// Gives the opponent's chance to fail its next rep, which grows with its speed and shrinks when
// the player is far ahead. At speedAI 2 the base is 1 - 1/2 = 0.5; a lead of 5 makes it 0.5 * 2/5
// = 0.2, while a lead of 2 or less, or being behind, leaves 0.5. At speed 1 it is 0.
float WorkoutGameBase::UpdateErrorChange(int lead) const {
    const float base = speedAI > 0 ? 1 - 1 / speedAI : 0;
    return lead <= 2 ? base : base * (2.0f / static_cast<float>(lead));
}

void WorkoutGameBase::ShowPlayerRep(const std::string& notice) {
    if (UIGymGameplayVisualController* display = visualController.Get()) {
        display->ShowNotif(notice);
        display->SetPlayerRep(std::to_string(_registeredRep));
    }
}

// Does nothing outside a running race. The timer is sent out before dt is taken off, so it shows
// the time at the start of the step.
void WorkoutGameBase::UpdateLoop(float dt) {
    if (!_gameStart) return;
    if (currentGameTime > 0) {
        UIEvent::OnTimerFormat.Raise(currentGameTime);
        currentGameTime -= dt;
    }
    if (currentGameTime < 0) {
        EndRace();
        currentGameTime = 0;
        return;  // the result stands: neither side reps after the end
    }
    AIStep(dt);
    // The start press: the key under the marker, with no rest pending and no series running. It
    // counts as a rep of its own.
    if (!keys.empty() && currentPlayerInput.IsAnyKey && _keyIndex >= 0 && _keyIndex < static_cast<int>(keys.size()) &&
        currentPlayerInput.KeyIndex == keys[_keyIndex].KeyIndex && _currentRestPerRep == 0 && !_playerStart) {
        ++_registeredRep;
        ShowPlayerRep("+1");
        // Without this, PlayerStep would read the same press in this very step and judge it as a
        // far too early stroke on the next key.
        ClearInput();
        StartGameKey();
        PlaySound(keyHit);
        if (data) Play(playerVisual, data->humanoidIdleClip);
    }
    if (currentGameTime != 0) {
        PlayerStep(dt);
        if (UIGymGameplayVisualController* display = visualController.Get()) display->CustomUpdate();
    }
}

void WorkoutGameBase::PlayerStep(float dt) {
    if (mainReleaseTime > 0) {
        mainReleaseTime -= engine::Time::DeltaTime();
        if (mainReleaseTime < 0) {
            if (data) Play(playerVisual, data->hunanoidPushupIdle);
            mainReleaseTime = 0;
        }
    }
    if (_currentRestPerRep > 0) {
        _currentRestPerRep -= dt;
        if (_currentRestPerRep > 0) return;
        // Presses made during the rest are dropped; the next series needs its own start press.
        ClearInput();
        ArmPlayer();
        // Set to exactly 0 because the start press tests for equality; a remainder below zero
        // would block it.
        _currentRestPerRep = 0;
    }
    if (!_playerStart) return;
    if (nextKey < 0 || nextKey >= static_cast<int>(keys.size())) return;
    switch (keys[nextKey].UpdateStroke(currentPlayerInput.IsAnyKey, currentPlayerInput.KeyIndex, dt, speedPlayer)) {
        case StrokeResult::Hit:
            Hit();
            break;
        case StrokeResult::Miss:
            Miss();
            break;
        case StrokeResult::None:
            break;
    }
    // After a hit, nextKey is already the new key with a fresh stroke, so the pose starts over.
    // After a miss _playerStart is off, and the idle clip chosen there stands. Renewing
    // mainReleaseTime keeps the push-up idle from cutting in during a series.
    if (_playerStart && data && nextKey >= 0 && nextKey < static_cast<int>(keys.size())) {
        Play(playerVisual, data->humanoidWorkoutClip, keys[nextKey].NormalizePath(), speedPlayer);
        mainReleaseTime = releaseTime;
    }
}

void WorkoutGameBase::Hit() {
    // Drawn before the positions move on, while nextKey is still the key just hit, so the same key
    // is not asked for twice running.
    const int chosen = ChooseNextKey();
    _keyIndex = nextKey;
    nextKey = chosen;
    if (UIGymGameplayVisualController* display = visualController.Get())
        display->SetIndex(_keyIndex, nextKey, speedPlayer);
    PlaySound(keyHit);
    ClearInput();
    ++_registeredRep;
    // Each hit makes the following stroke run out faster: with perSpeed 0.1, three hits bring the
    // speed from 1 to 1.3, until ArmPlayer sets it back.
    speedPlayer += perSpeed;
    ShowPlayerRep("+1");
    keys[nextKey].ResetStroke();
}

// Ends the series and starts the rest; PlayerStep counts the rest down and then arms the next
// series. The reps made so far are kept.
void WorkoutGameBase::Miss() {
    ClearInput();
    _playerStart = false;
    _currentRestPerRep = restPerRep;
    PlaySound(keyMiss);
    if (UIGymGameplayVisualController* display = visualController.Get()) {
        display->StopSequence();
        engine::Ref<UIGymGameplayVisualController> ref(display);
        // The key row fades once the notice has finished rising, half a second later, so the
        // display is held by a checked reference.
        display->ShowNotif("MISS", [ref] {
            if (ref) ref->ShowIndicator(false, 0.5f);
        });
    }
    _playerMiss = true;
    if (data) Play(playerVisual, data->humanoidIdleClip);
    mainReleaseTime = releaseTime;
}

// Alternates between resting and repping, with _onNextRep telling which. The step that ends a rest
// just sets up the rep, which begins to count down on the next one.
void WorkoutGameBase::AIStep(float dt) {
    if (AIReleaseTime > 0) {
        AIReleaseTime -= engine::Time::DeltaTime();
        if (AIReleaseTime < 0) {
            if (data) Play(AIWorkoutVisual, data->genericPushupIdle);
            AIReleaseTime = 0;
        }
    }
    if (!_onNextRep) {
        if (_currentAIrestTime > 0) _currentAIrestTime -= dt;
        if (_currentAIrestTime <= 0) {
            _onNextRep = true;
            _AImiss = false;
            speedAI = 1;
            _currentAIrestTime = _AIRestTimePerRep;
            _currentReppingTime = _TimeToCompleteRegisteredRep;
        }
        return;
    }
    if (_currentReppingTime > 0) {
        // Speed shortens the rep: one set to take 1 second is over in 0.8 at speedAI 1.25.
        _currentReppingTime -= speedAI * dt;
        if (_currentReppingTime < 0) _currentReppingTime = 0;
        if (_currentReppingTime > 0) return;
    }
    UIGymGameplayVisualController* display = visualController.Get();
    if (Rng().Value() > errorChance) {
        speedAI += perSpeed;
        // The new chance rests on the raised speed and on the lead before this rep is added to the
        // opponent's count.
        errorChance = UpdateErrorChange(_registeredRep - AIRegisteredRep);
        ++AIRegisteredRep;
        if (display) {
            display->ShowAINotif("+1");
            display->SetAIRep(std::to_string(AIRegisteredRep));
        }
        _currentReppingTime = _TimeToCompleteRegisteredRep;
        // The time of 1 also matters for the speed, since PlayTargetClip ignores the speed when
        // the time is -1.
        if (data) Play(AIWorkoutVisual, data->genericWorkoutClip, 1, speedAI * fixSpeed);
    } else {
        if (data) Play(AIWorkoutVisual, data->genericIdleClip);
        if (display) display->ShowAINotif("MISS");
        _onNextRep = false;
        _AImiss = true;
        // The chance starts over at 0 along with the speed, so a miss is followed by a rep that is
        // all but sure to succeed.
        errorChance = 0;
        speedAI = 1;
        _currentAIrestTime = _AIRestTimePerRep;
        AIReleaseTime = releaseTime;
    }
}

// Adds the amount to the profile in the currency of the first Reward entry and returns what was
// paid, which is 0 when there is no reward, no progress manager or no such currency. EndRace shows
// the returned figure, so the board doesn't promise an unpaid prize.
float WorkoutGameBase::PayReward(float amount) const {
    if (!data || data->Reward.empty()) {
        GT_CLOG_WARNING("field Reward: empty; nothing is paid");
        return 0;
    }
    ProgressManager* progress = ProgressManager::Instance();
    if (!progress) return 0;
    const std::string& currency = data->Reward.front().Id;
    if (!progress->CurrentProfile().GetCurrency(currency)) {
        GT_CLOG_WARNING("field Reward[0].Id: the profile has no currency '" << currency << "'; nothing is paid");
        return 0;
    }
    progress->UpdateCurrency(currency, amount);
    return amount;
}

void WorkoutGameBase::EndRace() {
    UIGymGameplayVisualController* display = visualController.Get();
    if (display) {
        display->ShowIndicator(false, 0.5f);
        display->StopSequence();
    }
    ClearInput();
    UIEvent::OnShowTimer.Raise(false);
    // A tie counts as a loss: 12 reps against 12 pay nothing.
    const bool win = _registeredRep > AIRegisteredRep;
    int money = 0;
    if (win) {
        const float prize = data && !data->Reward.empty() ? data->Reward.front().Ammount : 0;
        money = static_cast<int>(PayReward(prize));
        IAds* ads = ThirdPartyPlugin::Ads();
        // The ad offer depends on a payment having been made, since its bonus is worked out from
        // that sum.
        const bool adReady = money > 0 && ads && ads->IsRewardedAdReady();
        if (display) display->resultBoard.SetResult(true, money, adReady);
        if (data) {
            Play(playerVisual, GameWorkoutData::Pick(data->humanoidVictoryClips, Rng()));
            Play(AIWorkoutVisual, GameWorkoutData::Pick(data->genericDefeatClips, Rng()));
        }
    } else {
        if (display) display->resultBoard.SetResult(false, 0, false);
        if (data) {
            Play(AIWorkoutVisual, GameWorkoutData::Pick(data->genericVictoryClips, Rng()));
            Play(playerVisual, GameWorkoutData::Pick(data->humanoidDefeatClip, Rng()));
        }
    }
    // Kept for AdsCallback; after a loss it is 0, and the callback then pays nothing.
    moneyRewarded = money;
    OnEndGame.Raise(_registeredRep, money, win);
    if (display) display->ShowRepTxt(false);
    _gameStart = false;
}

// Pays twice the prize on top of the one already paid: after 500 it adds 1000, which makes up the
// 1500 that SetResult passes for the ad button.
void WorkoutGameBase::AdsCallback() {
    if (moneyRewarded <= 0) return;
    PayReward(2.0f * static_cast<float>(moneyRewarded));
}

void WorkoutGameBase::PlaySound(const std::string& id) const {
    // An empty id means no sound is set for the event and is passed over quietly.
    if (id.empty()) return;
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(id, 1, 0, 500);
}
