/*
 * Declares the screen component of the dance game, which reaches its texts, panels, effects and
 * animators through engine::Ref fields. Other code reports events to it through public methods
 * that take plain values such as a side, a score, a reaction text or a flag. No field here stores
 * the score or the money: AddScoreAndMoney receives them as arguments, and the private coroutine
 * CountUp takes the same pair.
 */
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/minigames/dance/Conductor.h"
#include "game/minigames/dance/EffectShowTextController.h"

// Declared only by name, so this header does not pull in the button section's own header; code
// that calls into the section has to include it.
class ButtonSection;

// The dance screen: score, count-in, hit and miss reactions, the game-over count-up and the
// hand-over to the result board. The side buttons (or the arrow keys) press the notes.
class UIController : public engine::Component {
    GT_TYPE(UIController, engine::Component)
public:
    static constexpr const char* kLeftKey = "DanceLeft";
    static constexpr const char* kRightKey = "DanceRight";

    engine::Ref<Conductor> gameController;
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::Text> scoreInGameText;
    engine::Ref<engine::Text> reactionText;
    engine::Ref<engine::Text> scoreEndGameText;
    engine::Ref<engine::GameObject> effectRHit;
    engine::Ref<engine::GameObject> effectLHit;
    engine::Ref<engine::GameObject> bannerStart;
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> reactionPanel;
    engine::Ref<engine::GameObject> scoreAndRewardPanelEndGame;
    engine::Ref<engine::GameObject> buttonsPanelEndGame;
    engine::Ref<EffectShowTextController> effectShowTextController;
    engine::Ref<ButtonSection> buttonSection;
    // The side buttons: left presses side 1, right side 0.
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::Animator> animatorLeft;
    engine::Ref<engine::Animator> animatorRight;
    engine::Ref<engine::Animator> animatorReactionText;
    float lerpDuration = 1.7f;

    void RestartCallback(bool flag);
    void ShowGameOver(bool flag);
    void SetBannerStart(bool show);
    void SetStatusText(float value);
    void HitNoteCallback(int side, float score, const std::string& reaction);
    void MissMusicNote();
    // Right comes before left here, and both are bool, so a call with the two swapped still
    // compiles.
    void SetHitEffect(bool right, bool left);
    void AddScoreAndMoney(float score, int money);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Parameters are taken by value because a coroutine outlives the call that starts it;
    // references could dangle after the first suspension.
    engine::Routine CountUp(float score, int money);
    static void Trigger(const engine::Ref<engine::Animator>& animator);
    static void Flash(const engine::Ref<engine::GameObject>& effect,
                      const engine::Ref<engine::Animator>& animator);
    void Press(int side);
};
