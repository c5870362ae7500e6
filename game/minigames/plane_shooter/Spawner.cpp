/*
 * Runs the enemy waves of the plane minigame with pooled objects. Start spawns the first
 * formation; later ones come from OnEnemyDeath once the enemies list is empty, or from Restart.
 * One enemy of a formation is watched, and its arrival raises OnStarter, which begins the
 * fighting. The enemies and coins vectors hold plain pointers to objects taken from PoolManager,
 * so the death callbacks have to remove the entries of the dead.
 */
#include "game/minigames/plane_shooter/Spawner.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/minigames/host/IMinigameApplication.h"
#include "game/minigames/plane_shooter/PlaneActors.h"
#include "game/minigames/plane_shooter/PlaneShooterGame.h"

GT_DEFINE_TYPE(PlaneShooter::Spawner, "PlaneShooter.Spawner") {
    t.Field("controller", &PlaneShooter::Spawner::controller);
    t.Field("defaultYSpawn", &PlaneShooter::Spawner::defaultYSpawn);
}

namespace PlaneShooter {

// Each row is a drop below y with its x positions, so a shape stays the same at any height.
// Pattern 5 at y = 22 gives four enemies at 22, three at 19.5, two at 17 and one at 14.5. An
// unknown pattern gives an empty list.
std::vector<glm::vec2> Spawner::Formation(int pattern, float y) {
    struct Row {
        float down;
        std::vector<float> xs;
    };
    std::vector<Row> rows;
    switch (pattern) {
        case 1:
            rows = {{0, {0}}, {2.5f, {-2.5f, 2.5f}}, {5, {-5, 0, 5}}, {7.5f, {-7.5f, -2.5f, 2.5f, 7.5f}}};
            break;
        case 2:
            rows = {{0, {-7.5f, -2.5f, 2.5f, 7.5f}}, {2.5f, {-7.5f, -2.5f, 2.5f, 7.5f}}, {5, {-7.5f, -2.5f, 2.5f, 7.5f}}};
            break;
        case 3:
            rows = {{0, {-10, -5, 0, 5, 10}}, {2.5f, {-10, -5, 0, 5, 10}}};
            break;
        case 4:
            rows = {{0, {-7.5f, -2.5f, 2.5f, 7.5f}}, {2.5f, {-5, 0, 5}}, {5, {-7.5f, -2.5f, 2.5f, 7.5f}}};
            break;
        case 5:
            rows = {{0, {-7.5f, -2.5f, 2.5f, 7.5f}}, {2.5f, {-5, 0, 5}}, {5, {-2.5f, 2.5f}}, {7.5f, {0}}};
            break;
        default:
            break;
    }
    std::vector<glm::vec2> out;
    for (const Row& r : rows)
        for (float x : r.xs) out.emplace_back(x, y - r.down);
    return out;
}

void Spawner::Start() {
    gameController = GetGameObject().GetComponentInParent<IMinigameApplication>(true);
    PoolManager* pools = PoolManager::Instance();
    enemytoSpawn = pools ? static_cast<int>(pools->enemyes.size()) : 0;
    // The enemy count and this subscription must be in place before SpawnFormation: with a zero
    // count SpawnEnemy does nothing, and OnStarter can be raised before SpawnFormation returns.
    if (GameController* c = controller.Get()) OnStarter.AddOnce(c, &GameController::StageStarter);
    SpawnFormation(kFirstPattern);
}

void Spawner::SpawnEnemy(float x, float y) {
    PoolManager* pools = PoolManager::Instance();
    if (!pools || enemytoSpawn <= 0) return;
    const int kind = engine::Random::Range(0, std::min(enemytoSpawn, static_cast<int>(pools->enemyes.size())));
    engine::GameObject* go = pools->Take(pools->enemyes[static_cast<size_t>(kind)]);
    auto* enemy = go ? go->GetComponent<EnemyScripts>() : nullptr;
    if (!enemy) return;
    go->GetTransform().SetPositionAndRotation(glm::vec3(x, y, 0), glm::quat(1, 0, 0, 0));
    enemy->Init(&GetTransform(), [this](EnemyScripts* e) { OnEnemyDeath(e); });
    enemies.push_back(enemy);
}

void Spawner::SpawnFormation(int pattern) {
    for (const glm::vec2& p : Formation(pattern, defaultYSpawn)) SpawnEnemy(p.x, p.y);
    // With nothing spawned there is no arrival to wait for, so the start signal goes out at once.
    if (enemies.empty()) {
        Arrived();
        return;
    }
    Watch(enemies.front());
}

void Spawner::SpawnEnemys(int count, float y) {
    // The bound is inclusive: a count of 3 places four enemies, at x = -7.5, -2.5, 2.5 and 7.5.
    for (int i = 0; i <= count; ++i) SpawnEnemy(-2.5f * static_cast<float>(count) + 5.0f * static_cast<float>(i), y);
}

void Spawner::Watch(EnemyScripts* enemy) {
    watched_ = enemy;
    // One already in place starts the fight now.
    if (enemy->isShoot) {
        Arrived();
        return;
    }
    enemy->OnEndMove = [this, enemy] {
        enemy->OnEndMove = nullptr;
        Arrived();
    };
}

void Spawner::Arrived() {
    // Cleared before the event, so listeners find Watched() null and this enemy's later death does
    // not move the watch.
    watched_ = nullptr;
    OnStarter.Raise();
}

void Spawner::OnEnemyDeath(EnemyScripts* enemy) {
    PoolManager* pools = PoolManager::Instance();
    if (pools)
        if (engine::GameObject* go = pools->Take(pools->coinPool)) {
            go->GetTransform().SetPositionAndRotation(enemy->GetTransform().GetPosition(), glm::quat(1, 0, 0, 0));
            if (auto* coin = go->GetComponent<Coin>()) {
                coin->OnDeath = [this](Coin* c) { OnCoinDeath(c); };
                coins.push_back(coin);
            }
        }
    if (gameController) gameController->AddPoint(kPoints);
    std::erase(enemies, enemy);
    if (enemies.empty()) {
        watched_ = nullptr;
        // The old stage ends before the next formation spawns, because SpawnFormation can raise
        // OnStarter straight away and EndStage would then land on the new stage.
        if (GameController* c = controller.Get()) c->EndStage();
        SpawnFormation(engine::Random::Range(1, kPatterns + 1));
        return;
    }
    // The watched one died on the way in: the next living one starts the fight.
    if (enemy == watched_) {
        // The dead enemy loses its arrival hook, so this object cannot raise OnStarter through it
        // if it is used again.
        enemy->OnEndMove = nullptr;
        Watch(enemies.front());
    }
}

void Spawner::OnCoinDeath(Coin* coin) {
    std::erase(coins, coin);
}

void Spawner::Restart() {
    for (EnemyScripts* e : enemies) {
        for (const auto& b : e->bullets)
            if (engine::GameObject* go = b.Get()) go->SetActive(false);
        e->bullets.clear();
        e->Deactive();
    }
    enemies.clear();
    for (Coin* c : coins) {
        // OnCoinDeath erases from coins, so the callback is dropped first to keep the vector
        // unchanged during this loop.
        c->OnDeath = nullptr;
        c->GetGameObject().SetActive(false);
    }
    coins.clear();
    watched_ = nullptr;
    SpawnFormation(engine::Random::Range(1, kPatterns + 1));
}

}  // namespace PlaneShooter
