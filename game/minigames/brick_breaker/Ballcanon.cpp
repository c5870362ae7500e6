/*
 * Aims the cannon from the host's joystick and fires volleys as a routine spread over time.
 * CustomUpdate turns the pivot lookAt; shot spends one of the spawner's shots and starts Volley,
 * which takes balls from the pool, sends them along the pivot's up direction and, after the tail
 * wait, calls the controller's Suspend to settle the turn. Init must run first, because it looks
 * up the spawner and controller the other methods reach through.
 */
#include "game/minigames/brick_breaker/Ballcanon.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/minigames/brick_breaker/BoxSpawner.h"
#include "game/minigames/brick_breaker/BrickBreakerController.h"
#include "game/minigames/brick_breaker/GamePlay.h"
#include "game/minigames/brick_breaker/PoolManager.h"

GT_DEFINE_TYPE(BrickBracker::Ballcanon, "BrickBreakerBallcanon") {
    t.Field("lookAtTarget", &BrickBracker::Ballcanon::lookAtTarget);
    t.Field("mainCamera", &BrickBracker::Ballcanon::mainCamera);
    t.Field("lookAt", &BrickBracker::Ballcanon::lookAt);
    t.Field("minRatio", &BrickBracker::Ballcanon::minRatio);
    t.Field("maxBall", &BrickBracker::Ballcanon::maxBall);
    t.Field("textMesh", &BrickBracker::Ballcanon::textMesh);
}

namespace BrickBracker {

void Ballcanon::Init() {
    game = engine::World::Get().FindObjectOfType<GamePlay>();
    spawner = engine::World::Get().FindObjectOfType<BoxSpawner>();
    minigameApplication = GetGameObject().GetComponentInParent<BrickBreakerController>(true);
    currentball = maxBall;
    ShowBalls();
}

void Ballcanon::ShowBalls() {
    if (engine::Text* t = textMesh.Get()) t->SetText("x" + std::to_string(currentball));
}

void Ballcanon::CustomUpdate() {
    BrickBreakerController* root = minigameApplication.Get();
    IMinigameManager* host = root ? root->manager : nullptr;
    if (!host) return;
    const glm::vec2 stick = host->JoystickInput();
    if (stick.x == 0 && stick.y == 0) return;
    // Full stick right for 0.1 s turns 1 * 0.1 * 50 = 5 degrees towards negative. The clamp needs
    // minRatio to be zero or more, as it serves as both bounds.
    currentRatio =
        std::clamp(currentRatio - stick.x * engine::Time::DeltaTime() * kAimSpeed, -minRatio, minRatio);
    if (engine::Transform* pivot = lookAt.Get())
        pivot->SetRotation(glm::angleAxis(glm::radians(currentRatio), glm::vec3(0, 0, 1)));
}

void Ballcanon::shot() {
    if (VolleyRunning()) return;
    BoxSpawner* boxes = spawner.Get();
    if (boxes && boxes->index <= 0) {
        GT_CLOG_DEBUG("no shot left");
        return;
    }
    // The shot is paid before the first ball leaves; without a spawner, shots are not counted at
    // all.
    if (boxes) boxes->GainShot();
    volleyRoutine_ = StartRoutine(Volley());
}

engine::Routine Ballcanon::Volley() {
    PoolManager* pools = PoolManager::Instance();
    for (int i = 0; i < maxBall; ++i) {
        engine::GameObject* go = pools ? pools->Take(pools->pooling) : nullptr;
        Ball* ball = go ? go->GetComponent<Ball>() : nullptr;
        if (ball && lookAt) {
            go->GetTransform().SetPosition(lookAt->GetPosition());
            ball->direction = lookAt->Up();
            ball->speed = 15;
            ball->move = true;
            ball->starPosition = glm::vec2(GetTransform().GetPosition());
            balles.emplace_back(ball);
        }
        // Counted down even when no ball could be taken, so a full volley lasts maxBall gaps plus
        // the tail: 10 * 0.2 + 2.8 = 4.8 s with the defaults.
        --currentball;
        ShowBalls();
        co_await engine::WaitForSeconds(kBallGap);
    }
    co_await engine::WaitForSeconds(kVolleyTail);
    currentball = maxBall;
    ShowBalls();
    // Cleared before Suspend so that VolleyRunning is already false while the turn is settled.
    volleyRoutine_.Reset();
    if (BrickBreakerController* root = minigameApplication.Get()) root->Suspend();
}

void Ballcanon::Reload() {
    currentRatio = 0;
    if (engine::Transform* pivot = lookAt.Get()) pivot->SetRotation(glm::quat(1, 0, 0, 0));
    for (const auto& b : balles)
        if (Ball* ball = b.Get()) ball->GetGameObject().SetActive(false);
    balles.clear();
    // A volley left running would go on firing and later settle a turn of the new game.
    if (volleyRoutine_.IsRunning()) StopRoutine(volleyRoutine_);
    volleyRoutine_.Reset();
    currentball = maxBall;
    ShowBalls();
}

}  // namespace BrickBracker
