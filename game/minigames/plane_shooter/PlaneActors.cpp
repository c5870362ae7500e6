/*
 * Flies the plane and the enemies of the plane shooter, with their shots, coins and blasts. Shots
 * and blasts are pooled copies: a volley takes them from PoolManager and places them, and ending
 * one only switches its object off, so that it can be taken again. Firing, flying in and flashing
 * run as routines started from Init or from a hit, while shots and coins step themselves in
 * Update. Hits arrive through the trigger handlers, which lower health, spend the shot and run the
 * death when no health is left.
 */
#include "game/minigames/plane_shooter/PlaneActors.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/host/IMinigameManager.h"
#include "game/minigames/host/IMinigameApplication.h"
#include "game/minigames/plane_shooter/PlaneShooterGame.h"

GT_DEFINE_TYPE(PlaneShooter::PlayerMove, "PlaneShooter.PlayerMove") {
    t.Field("SpawnPoints", &PlaneShooter::PlayerMove::SpawnPoints);
    t.Field("flash", &PlaneShooter::PlayerMove::flash);
    t.Field("bulletSpawnTime", &PlaneShooter::PlayerMove::bulletSpawnTime);
    t.Field("maxHealth", &PlaneShooter::PlayerMove::maxHealth);
    t.Field("sprite", &PlaneShooter::PlayerMove::sprite);
    t.Field("speedMove", &PlaneShooter::PlayerMove::speedMove);
    t.Field("limitX", &PlaneShooter::PlayerMove::limitX);
    t.Field("limitY", &PlaneShooter::PlayerMove::limitY);
}
GT_DEFINE_TYPE(PlaneShooter::EnemyScripts, "PlaneShooter.EnemyScripts") {
    t.Field("speed", &PlaneShooter::EnemyScripts::speed);
    t.Field("gunPoints", &PlaneShooter::EnemyScripts::gunPoints);
    t.Field("EnemyFlash", &PlaneShooter::EnemyScripts::EnemyFlash);
    t.Field("EnemyBulletTime", &PlaneShooter::EnemyScripts::EnemyBulletTime);
    t.Field("maxHealth", &PlaneShooter::EnemyScripts::maxHealth);
    t.Field("speedBullet", &PlaneShooter::EnemyScripts::speedBullet);
}
GT_DEFINE_TYPE(PlaneShooter::Bullet, "PlaneShooter.Bullet") {
    t.Field("speed", &PlaneShooter::Bullet::speed);
    t.Field("maxRange", &PlaneShooter::Bullet::maxRange);
}
// speed is not registered, because the enemy that fires the shot writes it from its speedBullet on
// each volley.
GT_DEFINE_TYPE(PlaneShooter::EnemyBullet, "PlaneShooter.EnemyBullet") {
    t.Field("maxRange", &PlaneShooter::EnemyBullet::maxRange);
}
GT_DEFINE_TYPE(PlaneShooter::Coin, "PlaneShooter.Coin") {
    t.Field("speed", &PlaneShooter::Coin::speed);
    t.Field("maxRange", &PlaneShooter::Coin::maxRange);
}
GT_DEFINE_TYPE(PlaneShooter::ParticleBlast, "PlaneShooter.ParticleBlast") {
    t.Field("par", &PlaneShooter::ParticleBlast::par);
}

namespace PlaneShooter {
namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(on);
}

// A copy from one of the pool manager's pools, placed at p without rotation.
engine::GameObject* TakeAt(std::vector<objectPool>& pools, size_t index, const glm::vec3& p) {
    PoolManager* manager = PoolManager::Instance();
    if (!manager || index >= pools.size()) return nullptr;
    engine::GameObject* go = manager->Take(pools[index]);
    if (go) go->GetTransform().SetPositionAndRotation(p, glm::quat(1, 0, 0, 0));
    return go;
}

void Blast(size_t index, const glm::vec3& p) {
    PoolManager* manager = PoolManager::Instance();
    if (!manager) return;
    if (engine::GameObject* go = TakeAt(manager->ParticalBlastPool, index, p))
        if (auto* blast = go->GetComponent<ParticleBlast>()) blast->Play();
}

// A gun point that is unset or gone makes the shot start at the shooter's own position.
glm::vec3 PositionOf(const engine::Ref<engine::GameObject>& point, const engine::Component& fallback) {
    if (engine::GameObject* go = point.Get()) return go->GetTransform().GetPosition();
    return fallback.GetTransform().GetPosition();
}

}  // namespace

// --- the plane ---

void PlayerMove::Start() {
    gameController = GetGameObject().GetComponentInParent<IMinigameApplication>(true);
    Show(flash, false);
}

// Leaves the guns held until isShoot is set from outside. The old firing loop is stopped first;
// otherwise each restart would add a loop and the plane would fire extra volleys.
void PlayerMove::Init() {
    isShoot = false;
    health = maxHealth;
    if (firing_.IsRunning()) StopRoutine(firing_);
    firing_ = StartRoutine(FireRoutine());
    isInitDone = true;
    // CustomUpdate moves from this copy, not from the transform, so the plane must be placed
    // before Init; a later move of the transform alone is overwritten at the next stick input.
    posPlayer = GetTransform().GetPosition();
    if (engine::SpriteRenderer* s = sprite.Get()) s->color = engine::Color::White();
}

void PlayerMove::Restart() {
    Init();
    OnUpdateHealth.Raise(health * 0.5f);
}

engine::Color PlayerMove::SpriteColor() const {
    const engine::SpriteRenderer* s = sprite.Get();
    return s ? s->color : engine::Color::White();
}

// Each axis is clamped on its own, so the plane slides along an edge. With speedMove 10, a full
// stick moves it 0.2 in a 0.02 s frame; from x 8.9 with limitX 9 it stops at 9.
void PlayerMove::CustomUpdate(float deltaTime) {
    if (!isInitDone) return;
    IMinigameManager* host = IMinigameManager::Instance();
    const glm::vec2 stick = host ? host->JoystickInput() : glm::vec2(0);
    if (stick.x == 0 && stick.y == 0) return;
    posPlayer.x = std::clamp(posPlayer.x + stick.x * deltaTime * speedMove, -limitX, limitX);
    posPlayer.y = std::clamp(posPlayer.y + stick.y * deltaTime * speedMove, -limitY, limitY);
    GetTransform().SetPosition(posPlayer);
}

// The wait stands at the top so that a pass with isShoot off still yields; without it the continue
// would spin forever. With the defaults of 0.25 s and the 0.04 s flash, volleys come about every
// 0.29 s.
engine::Routine PlayerMove::FireRoutine() {
    for (;;) {
        co_await engine::WaitForSeconds(bulletSpawnTime);
        if (!isShoot) continue;
        Fire();
        co_await engine::WaitForSeconds(kFlashTime);
        Show(flash, false);
    }
}

void PlayerMove::Fire() {
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return;
    for (const auto& point : SpawnPoints) TakeAt(pools->bulletPool, 0, PositionOf(point, *this));
    AudioManager::Sfx("Player");
    Show(flash, true);
}

// Two health points make one life, so the event and the flash come only when the remaining health
// is even. From 6, the first hit leaves 5 and raises nothing; the second leaves 4 and raises 2.
// Health must be a whole number, or the remainder never becomes 0.
void PlayerMove::TakeHit() {
    if (health > 0) health -= 1;
    if (std::fmod(health, 2.0f) == 0) {
        OnUpdateHealth.Raise(health * 0.5f);
        if (cGetDmg.IsRunning()) StopRoutine(cGetDmg);
        cGetDmg = StartRoutine(DamageFlash());
    }
}

// Fades the sprite out and in five times, red from the first fade-in on, and ends on white. Alpha
// moves by a fixed step per frame: a first frame of 0.02 s gives 0.1, about ten frames each way.
engine::Routine PlayerMove::DamageFlash() {
    // The step is taken from the frame the flash starts in; a flash begun in a frozen frame
    // takes the first frame that moves.
    float step = 5 * engine::Time::DeltaTime();
    auto next = [&]() -> float {
        if (step <= 0) step = 5 * engine::Time::DeltaTime();
        return step;
    };
    for (int i = 0; i < 5; ++i) {
        engine::SpriteRenderer* s = sprite.Get();
        if (!s) co_return;
        while (s->color.a > 0) {
            s->color.a = std::max(0.0f, s->color.a - next());
            co_await engine::WaitForFrame();
            // The sprite can be gone after any wait, so the pointer is fetched again before its
            // next use.
            if (!(s = sprite.Get())) co_return;
        }
        s->color = engine::Color(1, 0, 0, 0);
        while (s->color.a < 1) {
            s->color.a = std::min(1.0f, s->color.a + next());
            co_await engine::WaitForFrame();
            if (!(s = sprite.Get())) co_return;
        }
        s->color = engine::Color(1, 0, 0, 1);
    }
    if (engine::SpriteRenderer* s = sprite.Get()) s->color = engine::Color::White();
}

void PlayerMove::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& go = other.GetGameObject();
    if (!go.ActiveInHierarchy() || !GetGameObject().ActiveInHierarchy()) return;
    if (auto* shot = go.GetComponent<EnemyBullet>()) {
        AudioManager::Sfx("damage");
        TakeHit();
        shot->Kill();
        // The blast is a pooled object of its own, so it can play at the plane's last place while
        // the plane is off.
        if (health <= 0) {
            const glm::vec3 at = GetTransform().GetPosition();
            AudioManager::Sfx("Explode");
            GetGameObject().SetActive(false);
            if (gameController) gameController->Suspend();
            Blast(0, at);
            return;
        }
    }
    // Asks again whether the object is active, because the branch above may just have switched it
    // off.
    if (auto* coin = go.GetComponent<Coin>(); coin && go.ActiveInHierarchy()) {
        AudioManager::Sfx("Coin");
        coin->Kill();
        if (gameController) gameController->AddCoin(Coin::kValue);
    }
}

// --- enemies ---

void EnemyScripts::Init(engine::Transform* spawner, std::function<void(EnemyScripts*)> onDeath) {
    isShoot = false;
    StartRoutine(FireRoutine());
    health = maxHealth;
    root = spawner;
    OnDeath = std::move(onDeath);
    // The stop height is relative to the spawn, so the enemy must be placed before Init: from y 20
    // it stops at 5.
    currentRange = GetTransform().GetPosition().y - kTravel;
    StartRoutine(MoveRoutine());
}

// At the default speed of 6 the 15 units take 2.5 s. The last step is not cut to the line, so the
// enemy may rest up to one frame's travel below it.
engine::Routine EnemyScripts::MoveRoutine() {
    for (;;) {
        engine::Transform& t = GetTransform();
        glm::vec3 p = t.GetPosition();
        if (p.y <= currentRange) break;
        p.y -= speed * engine::Time::DeltaTime();
        t.SetPosition(p);
        co_await engine::WaitForFrame();
    }
    isShoot = true;
    if (OnEndMove) {
        // A copy: the handler clears the slot it is called from.
        std::function<void()> arrived = OnEndMove;
        arrived();
    }
}

// The wait is drawn anew on each pass, from 1.5 to 4.5 s by default, so enemies do not fire in
// step.
engine::Routine EnemyScripts::FireRoutine() {
    for (;;) {
        co_await engine::WaitForSeconds(engine::Random::Range(EnemyBulletTime, EnemyBulletTime + kExtraWait));
        if (!isShoot) continue;
        Fire();
        co_await engine::WaitForSeconds(PlayerMove::kFlashTime);
        Show(EnemyFlash, false);
    }
}

void EnemyScripts::Fire() {
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return;
    for (const auto& point : gunPoints) {
        engine::GameObject* go = TakeAt(pools->bulletPool, 1, PositionOf(point, *this));
        auto* shot = go ? go->GetComponent<EnemyBullet>() : nullptr;
        if (!shot) continue;
        // The handler holds a Ref, not a bare pointer, because a shot can outlive the enemy that
        // fired it.
        shot->OnDeath = [self = engine::Ref<EnemyScripts>(this)](engine::GameObject* b) {
            if (EnemyScripts* owner = self.Get()) owner->BulletDeathCallback(b);
        };
        // Enemies share this pool, and a reused shot would keep the speed of its last owner.
        shot->speed = speedBullet;
        bullets.emplace_back(go);
    }
    Show(EnemyFlash, true);
}

void EnemyScripts::BulletDeathCallback(engine::GameObject* bullet) {
    std::erase_if(bullets, [&](const engine::Ref<engine::GameObject>& b) { return b.Get() == bullet; });
}

void EnemyScripts::TakeDamage() {
    if (health > 0) health -= 1;
    if (health <= 0) Die();
}

// Emptying OnDeath before the call makes the death count once, even if the handler leads back
// here. OnEndMove is dropped too, so it cannot carry over to the copy's next flight.
void EnemyScripts::Die() {
    const glm::vec3 at = GetTransform().GetPosition();
    if (std::function<void(EnemyScripts*)> death = std::exchange(OnDeath, nullptr)) death(this);
    OnEndMove = nullptr;
    AudioManager::Sfx("ExplodeEnemy");
    GetGameObject().SetActive(false);
    Blast(1, at);
}

void EnemyScripts::Deactive() {
    OnDeath = nullptr;
    OnEndMove = nullptr;
    GetGameObject().SetActive(false);
}

void EnemyScripts::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& go = other.GetGameObject();
    auto* shot = go.GetComponent<Bullet>();
    // A shot already spent on a neighbour in this step hits nothing else.
    if (!shot || !go.ActiveInHierarchy() || !GetGameObject().ActiveInHierarchy()) return;
    AudioManager::Sfx("damageenemy");
    if (health > 0) health -= 1;
    shot->Kill();
    if (health <= 0) Die();
}

// --- shots, coins, blasts ---

void Bullet::Kill() {
    // The handler is moved out before the call, so a nested Kill cannot report the same shot
    // twice.
    if (std::function<void(engine::GameObject*)> death = std::exchange(OnDeath, nullptr)) death(&GetGameObject());
    GetGameObject().SetActive(false);
}

void Bullet::Update() {
    engine::Transform& t = GetTransform();
    glm::vec3 p = t.GetPosition();
    p.y += speed * engine::Time::DeltaTime();
    t.SetPosition(p);
    if (p.y > maxRange) Kill();
}

void EnemyBullet::Kill() {
    if (std::function<void(engine::GameObject*)> death = std::exchange(OnDeath, nullptr)) death(&GetGameObject());
    GetGameObject().SetActive(false);
}

void EnemyBullet::Update() {
    engine::Transform& t = GetTransform();
    glm::vec3 p = t.GetPosition();
    p.y -= speed * engine::Time::DeltaTime();
    t.SetPosition(p);
    if (p.y < maxRange) Kill();
}

// Runs for caught and lost coins alike; the value is added by the plane's trigger handler, not
// through OnDeath.
void Coin::Kill() {
    if (std::function<void(Coin*)> death = std::exchange(OnDeath, nullptr)) death(this);
    GetGameObject().SetActive(false);
}

void Coin::Update() {
    engine::Transform& t = GetTransform();
    glm::vec3 p = t.GetPosition();
    p.y -= speed * engine::Time::DeltaTime();
    t.SetPosition(p);
    if (p.y < maxRange) Kill();
}

void ParticleBlast::Play() {
    if (engine::ParticleSystem* p = par.Get()) p->Play();
}

// Switching off frees the blast for the pool. Without a particle system it goes off at its first
// Update instead of holding the copy.
void ParticleBlast::Update() {
    engine::ParticleSystem* p = par.Get();
    if (!p || !p->IsAlive()) GetGameObject().SetActive(false);
}

}  // namespace PlaneShooter
