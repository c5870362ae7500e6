#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/minigames/host/ArcadeSound.h"

class IMinigameApplication;

namespace FlappyGame {

class MinigameController;

// The bird: flaps on A, scores through gaps, ends the run on anything else.
class PlayerScripts : public engine::Component, public engine::ICollisionListener2D {
    GT_TYPE(PlayerScripts, engine::Component)
public:
    bool dead = false;
    float force = 200;
    IMinigameApplication* gameController = nullptr;
    engine::Ref<engine::Rigidbody2D> rb;

    void CustomUpdate(float deltaTime);
    void Flap();
    void Freeze(bool frozen);
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

class PlayerSpawn : public engine::Component {
    GT_TYPE(PlayerSpawn, engine::Component)
public:
    engine::Ref<PlayerScripts> Player;
    glm::vec3 pointSpawn{0};

    void ReStart();
};

// A column on the field: moves left each fixed step and leaves past x -10.
class ObjectMove : public engine::Component {
    GT_TYPE(ObjectMove, engine::Component)
public:
    static constexpr float kLeaveX = -10;
    float speed = 5;
    MinigameController* controller = nullptr;

    void Init(MinigameController* owner) {
        if (!controller) controller = owner;
    }
    void CustomFixedUpdate(float dt);
    void death();
};

struct ObjectPool {
    GT_RECORD(ObjectPool)
public:
    std::vector<engine::Ref<engine::GameObject>> listPool;
    int amountPool = 0;
    engine::TemplateRef objectTemplate;
    engine::Ref<engine::GameObject> poolRoot;
};

class PoolManager : public engine::Component {
    GT_TYPE(PoolManager, engine::Component)
public:
    // The game's own; null once its scene is gone.
    static PoolManager* Instance();
    ObjectPool columnobj;

    void Fill();
    // The first copy not in use, switched on; one more when all are taken.
    engine::GameObject* Take(ObjectPool& pool);

protected:
    void Start() override { Fill(); }

private:
    engine::GameObject* MakeCopy(ObjectPool& pool);
    bool filled_ = false;
};

// The column spawner: a first column 1 s after start, then one every 1.1 s.
class ObjectManager : public engine::Component {
    GT_TYPE(ObjectManager, engine::Component)
public:
    static constexpr float kFirstWait = 1, kInterval = 1.1f, kMaxHeight = 3;
    static inline int score = 0;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<MinigameController> minigameController;

    void CustomStart();
    void ReSpawnObj();
    void StopSpawn();
    void SetScore(int value);
    void CreateObj();
    bool Spawning() const { return spawning_.IsRunning(); }

private:
    engine::Routine SpawnRoutine();
    engine::RoutineHandle spawning_;
};

using Sound = ArcadeSound;

class AudioManager : public engine::Component {
    GT_TYPE(AudioManager, engine::Component)
public:
    static AudioManager* Instance();
    std::vector<Sound> SfxSound;
    std::vector<Sound> musicSound;
    engine::Ref<engine::AudioSource> SfxSource;
    engine::Ref<engine::AudioSource> musicSource;

    // A name with no entry plays nothing.
    void PlaySfx(const std::string& name);
    void PlayMusic(const std::string& name);

protected:
    void Start() override;
};

// Scrolls the scenery sideways: its tiles move left by speed and wrap every tileWidth.
class BackGround : public engine::Component {
    GT_TYPE(BackGround, engine::Component)
public:
    engine::Ref<engine::GameObject> background;
    float speed = 1;
    float tileWidth = 20;

protected:
    void Update() override;

private:
    float offset_ = 0;
};

// The board, prompt and pause objects of the cabinet's screen.
class GameController : public engine::Component {
    GT_TYPE(GameController, engine::Component)
public:
    engine::Ref<engine::GameObject> gameover, startgame, pauseButton, PauseMenu;
    engine::Ref<PlayerSpawn> playerspawn;
    engine::Ref<engine::Text> Score, High_Score, Reward;

    void Init();
    void StartGame();
    void PauseGame();
    void Resume();
    void GameOver(float point, float highScore, float coin);
    void ShowCoinReward(float coin);
    void ReStart();
    void QuitGame();

protected:
    void Start() override { Init(); }
};

}  // namespace FlappyGame
