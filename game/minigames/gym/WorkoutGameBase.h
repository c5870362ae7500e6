#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/minigames/gym/CharacterWorkoutVisual.h"
#include "game/minigames/gym/GameWorkoutData.h"
#include "game/minigames/gym/UIGymGameplayVisualController.h"

// The push-up race: the player's strokes between key buttons against an opponent that reps on
// its own clock. A stroke is hit by pressing the next key once it has passed its hit point;
// a wrong key, an early press or no press ends the series for a rest.
class WorkoutGameBase : public engine::Component {
    GT_TYPE(WorkoutGameBase, engine::Component)
public:
    // A missed stroke is called this long (at speed 1) after its end.
    static constexpr float kLateMissSeconds = 0.2f;
    static constexpr int kMinKeys = 3;

    enum class StrokeResult { None, Hit, Miss };

    // One key button of the row and the stroke that ends on it.
    struct PatternKey {
        GT_RECORD(PatternKey)
    public:
        int KeyIndex = 0;
        float TimeLength = 1;
        float HitPointThreshold = 0.5f;
        std::string keyCode;  // the key printed on the button; the button's own binding reads it
        float currentTime = 0;
        float _normalizeTimeStroke = 0;

        void ResetStroke();
        StrokeResult UpdateStroke(bool pressed, int pressedKey, float dt, float speed);
        float NormalizePath() const { return _normalizeTimeStroke; }
    };

    struct WorkoutInput {
        bool IsAnyKey = false;
        int KeyIndex = -1;
    };

    std::shared_ptr<GameWorkoutData> data;
    int moneyRewarded = 0;
    std::string keyHit;
    std::string keyMiss;
    float speedPlayer = 1;
    float speedAI = 1;
    float perSpeed = 0.1f;
    std::vector<PatternKey> keys;
    float restPerRep = 2;
    engine::Ref<UIGymGameplayVisualController> visualController;
    engine::Ref<CharacterWorkoutVisual> playerVisual;
    float _currentRestPerRep = 0;
    int _registeredRep = 0;
    int _keyIndex = 0;
    int nextKey = 0;
    bool _playerStart = false;
    bool _gameStart = false;
    bool _playerMiss = false;
    WorkoutInput currentPlayerInput;
    float currentGameTime = 0;
    float releaseTime = 1;
    float mainReleaseTime = 0;
    float AIReleaseTime = 0;
    engine::Event<int, int, bool> OnEndGame;  // reps, money, win
    int tick = 0;
    float _AIRestTimePerRep = 2;
    float _TimeToCompleteRegisteredRep = 1;
    float errorChance = 0;
    engine::Ref<CharacterWorkoutVisual> AIWorkoutVisual;
    int AIRegisteredRep = 0;
    float _currentAIrestTime = 0;
    float _currentReppingTime = 0;
    bool _onNextRep = false;
    bool _AImiss = false;
    float fixSpeed = 1;

    // Bound to the key buttons.
    void TriggerInput(int index);
    // False (logged) when the key table cannot run: the race is then not started.
    bool InitGame(std::shared_ptr<GameWorkoutData> workout);
    void UpdateLoop(float dt);
    void AdsCallback();

    void ResetAI();
    void ResetPlayer();
    // Starts the countdown and then the race.
    void StartRace();
    void TriggerGameStart();
    void SetTimeLength(float seconds);
    void StartGameKey();
    // The opponent's failure chance after a rep at its current speed, with the player ahead by lead.
    float UpdateErrorChange(int lead) const;

    // What keeps the key table from running: "" when it can run, else "keys...: problem".
    std::string KeyTableProblem() const;
    // The next key as the race draws it (changes tick).
    int ChooseNextKey();
    bool Valid() const { return valid_; }
    bool IsResting() const { return _currentRestPerRep > 0; }

    // The draws of the key choice, the opponent and the end clips (the game's generator unless set).
    engine::RandomGenerator* rng = nullptr;

protected:
    void Awake() override;

private:
    engine::Routine RaceRoutine();
    void ArmPlayer();
    void PlayerStep(float dt);
    void AIStep(float dt);
    void Hit();
    void Miss();
    void EndRace();
    void ClearInput() { currentPlayerInput = WorkoutInput{}; }
    void PlaySound(const std::string& id) const;
    void ShowPlayerRep(const std::string& notice);
    float PayReward(float amount) const;
    engine::RandomGenerator& Rng() { return rng ? *rng : engine::Random::Generator(); }

    bool valid_ = true;
    std::string reported_;  // the key-table problem already logged
    engine::RoutineHandle race_;
};
