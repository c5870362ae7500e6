/*
 * Runs the stage flow, screen, pools, sounds and scenery of the plane shooter. A stage goes from
 * StartStage, which clears the fighting flag and starts a delayed banner, to StageStarter, which
 * frees the plane's guns, and on to EndStage, which counts up and begins again. The flag settles
 * the race between the banner and a formation that arrives early. The pool and audio managers are
 * found through scene singletons, so actors need no references to them, and screen parts that are
 * unset are skipped.
 */
#include "game/minigames/plane_shooter/PlaneShooterGame.h"

#include <cmath>

#include "game/minigames/host/ArcadePool.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics2d/Collider2D.h"
#include "game/minigames/plane_shooter/PlaneActors.h"
#include "game/minigames/plane_shooter/Spawner.h"
#include "game/ui/ButtonSection.h"

GT_DEFINE_TYPE(PlaneShooter::CointCount, "PlaneShooter.CointCount") {}
GT_DEFINE_TYPE(PlaneShooter::PlayerSpawner, "PlaneShooter.PlayerSpawner") {
    t.Field("Player", &PlaneShooter::PlayerSpawner::Player);
    t.Field("pointSpawnn", &PlaneShooter::PlayerSpawner::pointSpawnn);
}
GT_DEFINE_TYPE(PlaneShooter::GameController, "PlaneShooter.GameController") {
    t.Field("PauseMenu", &PlaneShooter::GameController::PauseMenu);
    t.Field("PauseButton", &PlaneShooter::GameController::PauseButton);
    t.Field("Gameoverpanel", &PlaneShooter::GameController::Gameoverpanel);
    t.Field("CoinInGame", &PlaneShooter::GameController::CoinInGame);
    t.Field("textStage", &PlaneShooter::GameController::textStage);
    t.Field("playerSpawner", &PlaneShooter::GameController::playerSpawner);
    t.Field("enemySpawner", &PlaneShooter::GameController::enemySpawner);
    t.Field("textReward", &PlaneShooter::GameController::textReward);
    t.Field("textScore", &PlaneShooter::GameController::textScore);
    t.Field("playerHeals", &PlaneShooter::GameController::playerHeals);
}
GT_DEFINE_TYPE(PlaneShooter::objectPool, "PlaneShooter.objectPool") {
    t.Field("amountToPool", &PlaneShooter::objectPool::amountToPool);
    t.Field("objectToPool", &PlaneShooter::objectPool::objectToPool);
}
GT_DEFINE_TYPE(PlaneShooter::PoolManager, "PlaneShooter.PoolManager") {
    t.Field("bulletPool", &PlaneShooter::PoolManager::bulletPool);
    t.Field("enemyes", &PlaneShooter::PoolManager::enemyes);
    t.Field("coinPool", &PlaneShooter::PoolManager::coinPool);
    t.Field("ParticalBlastPool", &PlaneShooter::PoolManager::ParticalBlastPool);
}
GT_DEFINE_TYPE(PlaneShooter::AudioManager, "PlaneShooter.AudioManager") {
    t.Field("musicSound", &PlaneShooter::AudioManager::musicSound);
    t.Field("sfxSound", &PlaneShooter::AudioManager::sfxSound);
    t.Field("musicSource", &PlaneShooter::AudioManager::musicSource);
    t.Field("sfxSource", &PlaneShooter::AudioManager::sfxSource);
}
GT_DEFINE_TYPE(PlaneShooter::BackGround, "PlaneShooter.BackGround") {
    t.Field("background", &PlaneShooter::BackGround::background);
    t.Field("speed", &PlaneShooter::BackGround::speed);
    t.Field("tileHeight", &PlaneShooter::BackGround::tileHeight);
}
GT_DEFINE_TYPE(PlaneShooter::Shredder, "PlaneShooter.Shredder") {}
GT_DEFINE_TYPE(PlaneShooter::UIController, "PlaneShooter.UIController") {}

namespace PlaneShooter {
namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(on);
}

void Say(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

PlayerMove* Plane(const engine::Ref<PlayerSpawner>& spawner) {
    PlayerSpawner* s = spawner.Get();
    return s ? s->Player.Get() : nullptr;
}

}  // namespace

// The plane is placed first because its Init copies the position into posPlayer; placed
// afterwards, it would jump back at the next stick input. It is switched on before its Restart
// because its death switched it off and Restart starts the firing routine.
void PlayerSpawner::Restart() {
    PlayerMove* plane = Player.Get();
    if (!plane) return;
    plane->GetTransform().SetPosition(pointSpawnn);
    plane->GetGameObject().SetActive(true);
    plane->Restart();
}

// --- the screen ---

void GameController::Init() {
    StartStage();
    Show(PauseMenu, false);
    Show(Gameoverpanel, false);
    if (engine::Text* t = textStage.Get()) t->GetGameObject().SetActive(false);
    Show(PauseButton, true);
    Show(CoinInGame, true);
    if (PlayerMove* plane = Plane(playerSpawner)) plane->OnUpdateHealth.AddOnce(this, &GameController::UpdateHealth);
}

// Stops a banner still waiting, which could otherwise show the old stage's number and hold the
// plane's fire in the new stage.
void GameController::StartStage() {
    if (banner_.IsRunning()) StopRoutine(banner_);
    fighting_ = false;
    banner_ = StartRoutine(StageBanner(currentStage));
}

// A plane that was firing goes on through the half second before the banner; once the text is up,
// its guns are held until StageStarter.
engine::Routine GameController::StageBanner(int stage) {
    co_await engine::WaitForSeconds(kBannerWait);
    // A formation already in place fights at once.
    if (fighting_) co_return;
    Say(textStage, "STAGE " + std::to_string(stage));
    if (engine::Text* t = textStage.Get()) t->GetGameObject().SetActive(true);
    if (PlayerMove* plane = Plane(playerSpawner)) plane->isShoot = false;
}

// The flag is set as well as the text hidden, so that a banner still in its wait gives up instead
// of stopping the fire again.
void GameController::StageStarter() {
    fighting_ = true;
    if (engine::Text* t = textStage.Get()) t->GetGameObject().SetActive(false);
    if (PlayerMove* plane = Plane(playerSpawner)) plane->isShoot = true;
}

// Counts up before the banner starts, since the routine is handed the number: ending stage 1 shows
// STAGE 2.
void GameController::EndStage() {
    currentStage += 1;
    StartStage();
}

void GameController::UpdateHealth(float lives) {
    Say(playerHeals, "x" + GeneralNumberText(lives));
}

// The time scale belongs to the whole engine, not to this screen, so a pause lasts until ResumGame
// or QuitGame sets it back to 1.
void GameController::PauseGame() {
    AudioManager::Sfx("Button");
    Show(PauseMenu, true);
    Show(PauseButton, false);
    engine::Time::SetTimeScale(0);
}

void GameController::ResumGame() {
    AudioManager::Sfx("Button");
    Show(PauseMenu, false);
    Show(PauseButton, true);
    Show(CoinInGame, true);
    engine::Time::SetTimeScale(1);
}

void GameController::GameOver(float coin, float point) {
    Show(Gameoverpanel, true);
    Show(PauseButton, false);
    Show(CoinInGame, false);
    Say(textReward, GeneralNumberText(coin));
    Say(textScore, GeneralNumberText(point));
}

void GameController::QuitGame() {
    engine::Time::SetTimeScale(1);
    engine::World::Destroy(this);
}

void GameController::Restart() {
    if (PlayerSpawner* s = playerSpawner.Get()) s->Restart();
    // Set before Init, which hands the number to the new banner.
    currentStage = 1;
    Init();
    // After the stage is reset, so a formation that is in place at once starts it.
    if (Spawner* s = enemySpawner.Get()) s->Restart();
}

// --- pools ---

PoolManager* PoolManager::Instance() {
    return engine::SceneSingleton<PoolManager>::Instance();
}

engine::GameObject* PoolManager::MakeCopy(objectPool& pool) {
    return ArcadePool::MakeCopy(pool.listPool, pool.objectToPool, &GetTransform());
}

// Both Start and Take call this, so a pool used before Start is still filled, and the flag keeps
// the copies from being made twice. With amountToPool 0 a pool starts empty and grows through
// Take.
void PoolManager::Fill() {
    if (filled_) return;
    filled_ = true;
    auto fill = [&](objectPool& pool) {
        for (int i = 0; i < pool.amountToPool; ++i) MakeCopy(pool);
    };
    for (objectPool& p : bulletPool) fill(p);
    for (objectPool& p : enemyes) fill(p);
    fill(coinPool);
    for (objectPool& p : ParticalBlastPool) fill(p);
}

engine::GameObject* PoolManager::Take(objectPool& pool) {
    Fill();
    return ArcadePool::Take(pool.listPool, pool.objectToPool, &GetTransform());
}

// Lengths are checked first, because the plane uses entry 0 and the enemies entry 1 of the shot
// and blast pools. A short list is reported by its bare name, a missing template with its index,
// such as bulletPool[1].
std::string PoolManager::MissingTemplate() const {
    auto named = [](const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; };
    if (bulletPool.size() < 2) return "bulletPool";
    if (ParticalBlastPool.size() < 2) return "ParticalBlastPool";
    if (enemyes.empty()) return "enemyes";
    for (size_t i = 0; i < bulletPool.size(); ++i)
        if (bulletPool[i].objectToPool.Empty()) return named("bulletPool", i);
    for (size_t i = 0; i < enemyes.size(); ++i)
        if (enemyes[i].objectToPool.Empty()) return named("enemyes", i);
    if (coinPool.objectToPool.Empty()) return "coinPool";
    for (size_t i = 0; i < ParticalBlastPool.size(); ++i)
        if (ParticalBlastPool[i].objectToPool.Empty()) return named("ParticalBlastPool", i);
    return {};
}

// --- audio ---

AudioManager* AudioManager::Instance() {
    return engine::SceneSingleton<AudioManager>::Instance();
}

void AudioManager::Sfx(const char* name) {
    if (AudioManager* audio = Instance()) audio->PlaySfx(name);
}

void AudioManager::Start() {
    // A manager that is not the scene's instance removes its whole object and returns, so the
    // music is not started twice.
    if (Instance() != this) {
        engine::World::Destroy(&GetGameObject());
        return;
    }
    PlayMusic("Music");
}

void AudioManager::PlaySfx(const std::string& name) {
    if (!ArcadeSounds::PlayOneShot(sfxSound, sfxSource.Get(), name)) GT_CLOG_DEBUG("sound not found: " << name);
}

void AudioManager::PlayMusic(const std::string& name) {
    if (!ArcadeSounds::PlayMusic(musicSound, musicSource.Get(), name)) GT_CLOG_DEBUG("sound not found: " << name);
}

// --- scenery ---

void BackGround::Update() {
    engine::GameObject* go = background.Get();
    // A height of 0 would make fmod return NaN and spoil the scenery's position.
    if (!go || tileHeight <= 0) return;
    // The remainder is kept, so no distance is lost at the wrap: with height 24, 23.9 plus 0.2
    // becomes 0.1. The jump is unseen only if the tiles repeat every tileHeight.
    offset_ = std::fmod(offset_ + speed * engine::Time::DeltaTime(), tileHeight);
    glm::vec3 p = go->GetTransform().GetLocalPosition();
    p.y = -offset_;
    go->GetTransform().SetLocalPosition(p);
}

// Goes round Die and Deactive, so no sound, blast or OnDeath call follows.
void Shredder::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& go = other.GetGameObject();
    if (go.CompareTag("Enemy")) go.SetActive(false);
}

}  // namespace PlaneShooter
