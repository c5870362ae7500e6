#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/minigames/brick_breaker/Ball.h"

class BrickBreakerController;

namespace BrickBracker {

class BoxSpawner;
class GamePlay;

// The cannon: aimed with the stick up to 50 degrees either side, it fires ten-ball volleys.
class Ballcanon : public engine::Component {
    GT_TYPE(Ballcanon, engine::Component)
public:
    static constexpr float kAimSpeed = 50;  // degrees per second at full stick
    static constexpr float kBallGap = 0.2f, kVolleyTail = 2.8f;

    engine::Ref<engine::Transform> lookAtTarget;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Transform> lookAt;
    float minRatio = 50;
    float currentRatio = 0;
    int maxBall = 10;
    engine::Ref<GamePlay> game;
    engine::Ref<BoxSpawner> spawner;
    int currentball = 10;
    engine::Ref<engine::Text> textMesh;
    engine::Ref<BrickBreakerController> minigameApplication;
    std::vector<engine::Ref<Ball>> balles;

    void Init();
    void CustomUpdate();
    // Ignored while a volley runs, and once no shot is left.
    void shot();
    void Reload();
    void GainBall() { ShowBalls(); }
    bool VolleyRunning() const { return volleyRoutine_.IsRunning(); }

private:
    engine::Routine Volley();
    void ShowBalls();
    engine::RoutineHandle volleyRoutine_;
};

}  // namespace BrickBracker
