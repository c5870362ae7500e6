#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class IMinigameApplication;

namespace PlaneShooter {

class Coin;
class EnemyScripts;
class GameController;

// Brings the formations down: pattern 5 first, then one of the five drawn at random, each enemy's
// kind drawn from the enemy pools; every kill drops a coin and scores.
class Spawner : public engine::Component {
    GT_TYPE(Spawner, engine::Component)
public:
    static constexpr int kPatterns = 5, kFirstPattern = 5;
    static constexpr float kPoints = 100;

    int enemytoSpawn = 0;
    IMinigameApplication* gameController = nullptr;
    std::vector<EnemyScripts*> enemies;
    std::vector<Coin*> coins;
    engine::Ref<GameController> controller;
    float defaultYSpawn = 22;
    engine::Event<> OnStarter;

    // The positions of a pattern's enemies (1 to 5), top row first, left to right.
    static std::vector<glm::vec2> Formation(int pattern, float y);
    void SpawnFormation(int pattern);
    // A row of count + 1 enemies at height y, 5 apart, from x = -2.5 x count.
    void SpawnEnemys(int count, float y);
    void Restart();
    void OnEnemyDeath(EnemyScripts* enemy);
    void OnCoinDeath(Coin* coin);
    // The enemy whose arrival starts the fighting; null once the stage fights.
    EnemyScripts* Watched() const { return watched_; }

protected:
    void Start() override;

private:
    void SpawnEnemy(float x, float y);
    void Watch(EnemyScripts* enemy);
    void Arrived();
    EnemyScripts* watched_ = nullptr;
};

}  // namespace PlaneShooter
