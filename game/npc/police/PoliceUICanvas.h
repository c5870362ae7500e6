#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/npc/police/CrimeRating.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

// The wanted stars: rating + 1 stars, hidden for one frame every half second during the 3 s
// after each change.
class PoliceUICanvas : public engine::Component {
    GT_TYPE(PoliceUICanvas, engine::Component)
public:
    static constexpr float kBlinkSeconds = 3;
    static constexpr float kBlinkInterval = 0.5f;

    std::vector<engine::Ref<engine::GameObject>> starsRating;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float animatedTime = 0;
    float checkTime = 0;

    void Instance_CrimeRatingChangeEvent(CrimeRating rating);
    // The frame's blink step; Update calls it with the frame time.
    void Tick(float deltaTime);
    bool IsSubscribed() const { return subscribed_.Get() != nullptr; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Component> subscribed_;
};
