#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine {

// An editor-set tween on its own object, built at Start (or on the first control call) and
// played then when autoPlay is set. Keep autoKill off to rewind or play it backwards after it
// has completed.
class TweenAnimation : public Component {
    GT_TYPE(TweenAnimation, Component)
public:
    // Fade needs an IAlphaTarget and AnchorPos an IAnchoredPositionTarget on the same object.
    enum class AnimationType {
        None = 0,
        Move = 1,
        LocalMove = 2,
        Scale = 3,
        LocalRotate = 4,
        Fade = 5,
        AnchorPos = 6
    };

    AnimationType animationType = AnimationType::LocalMove;
    // Vector ends use endValueV3 (AnchorPos its x and y); Fade uses endValueFloat.
    glm::vec3 endValueV3{0};
    float endValueFloat = 0;
    float duration = 1;
    float delay = 0;
    Ease easeType = Ease::OutQuad;
    AnimationCurve easeCurve;  // used when easeType is Custom
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool isRelative = false;
    bool isFrom = false;
    bool isIndependentUpdate = false;  // plays in unscaled time
    bool autoPlay = true;
    bool autoKill = true;
    std::string id;

    Event<> onStart;
    Event<> onComplete;
    Event<> onRewind;

    // Builds the tween when there is none (or it was killed); empty when the type finds no target.
    Tween CreateTween();
    const Tween& GetTween() const { return tween_; }

    void Play();
    void PlayForward();
    void PlayBackwards();
    void Pause();
    void Rewind();
    void Restart();
    void Complete();
    void Kill();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Tween& Ensure();
    Tween tween_;
};

}  // namespace engine
