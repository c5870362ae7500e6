#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/render/ParticleSystem.h"

class IMinigameApplication;
namespace engine {
class SpriteRenderer;
}

namespace PlaneShooter {

// The player's plane: moves with the stick inside its rectangle, fires volleys on its own, and
// loses a life every second hit.
class PlayerMove : public engine::Component, public engine::ICollisionListener2D {
    GT_TYPE(PlayerMove, engine::Component)
public:
    static constexpr float kFlashTime = 0.04f;

    std::vector<engine::Ref<engine::GameObject>> SpawnPoints;
    engine::Ref<engine::GameObject> flash;
    float bulletSpawnTime = 0.25f;
    IMinigameApplication* gameController = nullptr;
    float maxHealth = 6;
    float health = 0;
    bool isInitDone = false;
    engine::Ref<engine::SpriteRenderer> sprite;
    float speedMove = 10;
    engine::RoutineHandle cGetDmg;
    float limitX = 9, limitY = 9;
    glm::vec3 posPlayer{0};
    engine::Event<float> OnUpdateHealth;  // lives left
    bool isShoot = false;

    void Init();
    void CustomUpdate(float deltaTime);
    // The spawner's restart of the plane, where it stands.
    void Restart();
    void TakeHit();
    // The sprite's tint (white without a sprite).
    engine::Color SpriteColor() const;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    void Start() override;

private:
    engine::Routine FireRoutine();
    engine::Routine DamageFlash();
    void Fire();
    engine::RoutineHandle firing_;
};

// An enemy plane: comes 15 down from its spawn, stops and fires its guns at random intervals.
class EnemyScripts : public engine::Component, public engine::ICollisionListener2D {
    GT_TYPE(EnemyScripts, engine::Component)
public:
    static constexpr float kTravel = 15, kExtraWait = 3;

    float speed = 6;
    std::vector<engine::Ref<engine::GameObject>> gunPoints;
    engine::Ref<engine::GameObject> EnemyFlash;
    float EnemyBulletTime = 1.5f;
    float maxHealth = 1;
    float health = 0;
    float speedBullet = 6;
    engine::Transform* root = nullptr;
    std::vector<engine::Ref<engine::GameObject>> bullets;
    std::function<void(EnemyScripts*)> OnDeath;
    std::function<void()> OnEndMove;
    bool isShoot = false;
    float currentRange = 0;

    void Init(engine::Transform* spawner, std::function<void(EnemyScripts*)> onDeath);
    void BulletDeathCallback(engine::GameObject* bullet);
    // One hit off; at none left the enemy dies.
    void TakeDamage();
    void Die();
    // Switched off without its death.
    void Deactive();
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine MoveRoutine();
    engine::Routine FireRoutine();
    void Fire();
};

// The plane's shot: flies up and leaves above maxRange.
class Bullet : public engine::Component {
    GT_TYPE(Bullet, engine::Component)
public:
    float speed = 20;
    float maxRange = 12;
    std::function<void(engine::GameObject*)> OnDeath;

    // Calls and clears OnDeath, then switches the shot off.
    void Kill();

protected:
    void Update() override;
};

// An enemy's shot: flies down at the speed its gun gives and leaves below maxRange.
class EnemyBullet : public engine::Component {
    GT_TYPE(EnemyBullet, engine::Component)
public:
    float speed = 6;
    float maxRange = -12;
    std::function<void(engine::GameObject*)> OnDeath;

    void Kill();

protected:
    void Update() override;
};

// A dropped coin: falls and is lost below maxRange unless the plane catches it.
class Coin : public engine::Component {
    GT_TYPE(Coin, engine::Component)
public:
    static constexpr float kValue = 10;
    float speed = 3;
    float maxRange = -12;
    std::function<void(Coin*)> OnDeath;

    void Kill();

protected:
    void Update() override;
};

// An explosion: plays its particles once and switches itself off when they are gone.
class ParticleBlast : public engine::Component {
    GT_TYPE(ParticleBlast, engine::Component)
public:
    engine::Ref<engine::ParticleSystem> par;

    void Play();

protected:
    void Update() override;
};

}  // namespace PlaneShooter
