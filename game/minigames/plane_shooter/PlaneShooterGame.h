#pragma once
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
#include "engine/ui/Text.h"
#include "game/minigames/host/ArcadeSound.h"
#include "game/minigames/host/ScoreCount.h"

namespace PlaneShooter {

class PlayerMove;
class Spawner;

// The coin counter of the cabinet's screen.
class CointCount : public ScoreCount {
    GT_TYPE(CointCount, ScoreCount)
};

class PlayerSpawner : public engine::Component {
    GT_TYPE(PlayerSpawner, engine::Component)
public:
    engine::Ref<PlayerMove> Player;
    glm::vec3 pointSpawnn{0, -7, 0};

    // The plane back at its start, switched on, full health and white.
    void Restart();
};

// The field's screen: stage banner, lives, pause menu and game-over board.
class GameController : public engine::Component {
    GT_TYPE(GameController, engine::Component)
public:
    static constexpr float kBannerWait = 0.5f;

    engine::Ref<engine::GameObject> PauseMenu, PauseButton, Gameoverpanel, CoinInGame;
    engine::Ref<engine::Text> textStage;
    engine::Ref<PlayerSpawner> playerSpawner;
    engine::Ref<Spawner> enemySpawner;
    engine::Ref<engine::Text> textReward, textScore, playerHeals;
    int currentStage = 1;

    void Init();
    void PauseGame();
    void ResumGame();
    void GameOver(float coin, float point);
    void QuitGame();
    void Restart();
    // The next stage's banner; the spawner brings the formation.
    void EndStage();
    // The formation is in place: the fighting starts.
    void StageStarter();
    void UpdateHealth(float lives);
    bool Fighting() const { return fighting_; }

protected:
    void Start() override { Init(); }

private:
    void StartStage();
    engine::Routine StageBanner(int stage);
    engine::RoutineHandle banner_;
    bool fighting_ = false;
};

// A pool of one template's copies, made inactive under the pool manager.
struct objectPool {
    GT_RECORD(objectPool)
public:
    std::vector<engine::Ref<engine::GameObject>> listPool;
    int amountToPool = 0;
    engine::TemplateRef objectToPool;
};

class PoolManager : public engine::Component {
    GT_TYPE(PoolManager, engine::Component)
public:
    // The running game's own; absent once its scene is gone, found again in the next one.
    static PoolManager* Instance();

    std::vector<objectPool> bulletPool;         // [0] the plane's, [1] the enemies'
    std::vector<objectPool> enemyes;            // one per enemy kind
    objectPool coinPool;
    std::vector<objectPool> ParticalBlastPool;  // [0] the plane's explosion, [1] an enemy's

    void Fill();
    // The first copy not in use, switched on; one more copy when all are taken.
    engine::GameObject* Take(objectPool& pool);
    // The first pool without a template, named for the log; empty when all have one.
    std::string MissingTemplate() const;

protected:
    void Start() override { Fill(); }

private:
    engine::GameObject* MakeCopy(objectPool& pool);
    bool filled_ = false;
};

using Sound = ArcadeSound;

class AudioManager : public engine::Component {
    GT_TYPE(AudioManager, engine::Component)
public:
    static AudioManager* Instance();
    // Plays an effect of the running game, if it has an audio manager.
    static void Sfx(const char* name);

    std::vector<Sound> musicSound;
    std::vector<Sound> sfxSound;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> sfxSource;

    void PlaySfx(const std::string& name);
    void PlayMusic(const std::string& name);

protected:
    void Start() override;
};

// Scrolls the scenery down: its tiles move by speed and wrap every tileHeight.
class BackGround : public engine::Component {
    GT_TYPE(BackGround, engine::Component)
public:
    engine::Ref<engine::GameObject> background;
    float speed = 1;
    float tileHeight = 24;

protected:
    void Update() override;

private:
    float offset_ = 0;
};

// Switches off any "Enemy" that reaches it.
class Shredder : public engine::Component, public engine::ICollisionListener2D {
    GT_TYPE(Shredder, engine::Component)
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

class UIController : public engine::Component {
    GT_TYPE(UIController, engine::Component)
};

}  // namespace PlaneShooter
