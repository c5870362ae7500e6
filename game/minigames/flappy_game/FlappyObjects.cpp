/*
 * Holds the moving parts of the flappy game: bird, columns, pool, spawner, sounds, scenery and
 * screen panels. ObjectManager's coroutine takes a column from PoolManager, places it and adds it
 * to the controller's objectMoves; the controller then moves it each fixed step until death()
 * switches it off and removes it from that list. The bird goes the other way, turning trigger
 * contacts into AddPoint or Suspend calls on its controller. GameController only switches panels
 * and fills texts when told to, so the round's state stays in MinigameController.
 */
#include "game/minigames/flappy_game/FlappyObjects.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "game/minigames/flappy_game/FlappyController.h"
#include "game/minigames/host/ArcadePool.h"
#include "game/minigames/host/IMinigameManager.h"
#include "game/ui/ButtonSection.h"

// The members dead and gameController are not registered here, because
// MinigameController::Initialize sets them at run time.
GT_DEFINE_TYPE(FlappyGame::PlayerScripts, "FlappyGame.PlayerScripts") {
    t.Field("force", &FlappyGame::PlayerScripts::force);
    t.Field("rb", &FlappyGame::PlayerScripts::rb);
}
GT_DEFINE_TYPE(FlappyGame::PlayerSpawn, "FlappyGame.PlayerSpawn") {
    t.Field("Player", &FlappyGame::PlayerSpawn::Player);
    t.Field("pointSpawn", &FlappyGame::PlayerSpawn::pointSpawn);
}
GT_DEFINE_TYPE(FlappyGame::ObjectMove, "FlappyGame.ObjectMove") {
    t.Field("speed", &FlappyGame::ObjectMove::speed);
}
GT_DEFINE_TYPE(FlappyGame::ObjectPool, "FlappyGame.ObjectPool") {
    t.Field("amountPool", &FlappyGame::ObjectPool::amountPool);
    t.Field("objectTemplate", &FlappyGame::ObjectPool::objectTemplate);
    t.Field("poolRoot", &FlappyGame::ObjectPool::poolRoot);
}
GT_DEFINE_TYPE(FlappyGame::PoolManager, "FlappyGame.PoolManager") {
    t.Field("columnobj", &FlappyGame::PoolManager::columnobj);
}
GT_DEFINE_TYPE(FlappyGame::ObjectManager, "FlappyGame.ObjectManager") {
    t.Field("ScoreText", &FlappyGame::ObjectManager::ScoreText);
    t.Field("minigameController", &FlappyGame::ObjectManager::minigameController);
}
GT_DEFINE_TYPE(FlappyGame::AudioManager, "FlappyGame.AudioManager") {
    t.Field("SfxSound", &FlappyGame::AudioManager::SfxSound);
    t.Field("musicSound", &FlappyGame::AudioManager::musicSound);
    t.Field("SfxSource", &FlappyGame::AudioManager::SfxSource);
    t.Field("musicSource", &FlappyGame::AudioManager::musicSource);
}
GT_DEFINE_TYPE(FlappyGame::BackGround, "FlappyGame.BackGround") {
    t.Field("background", &FlappyGame::BackGround::background);
    t.Field("speed", &FlappyGame::BackGround::speed);
    t.Field("tileWidth", &FlappyGame::BackGround::tileWidth);
}
GT_DEFINE_TYPE(FlappyGame::GameController, "FlappyGame.GameController") {
    t.Field("gameover", &FlappyGame::GameController::gameover);
    t.Field("startgame", &FlappyGame::GameController::startgame);
    t.Field("pauseButton", &FlappyGame::GameController::pauseButton);
    t.Field("PauseMenu", &FlappyGame::GameController::PauseMenu);
    t.Field("playerspawn", &FlappyGame::GameController::playerspawn);
    t.Field("Score", &FlappyGame::GameController::Score);
    t.Field("High_Score", &FlappyGame::GameController::High_Score);
    t.Field("Reward", &FlappyGame::GameController::Reward);
}

namespace FlappyGame {
namespace {

// An unset or vanished object is skipped, so a screen that lacks one of its panels still works.
// Say and Sfx below follow the same rule.
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(on);
}

void Say(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void Sfx(const char* name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySfx(name);
}

}  // namespace

// Called only while the game is not paused. The dead test matters after game over, when the
// controller's pause flag is still false and these calls go on.
void PlayerScripts::CustomUpdate(float) {
    if (dead || !gameController) return;
    IMinigameManager* host = IMinigameManager::Instance();
    if (host && host->GetButtonDown(MinigameButtons::BUTTON_A)) Flap();
}

void PlayerScripts::Flap() {
    Sfx("Jump");
    if (engine::Rigidbody2D* body = rb.Get()) {
        // Clearing the velocity first makes each flap rise equally, whether the bird was falling
        // fast or already climbing; otherwise the force would be spent on cancelling the fall.
        body->SetVelocity(glm::vec2(0));
        body->AddForce(glm::vec2(0, force));
    }
}

void PlayerScripts::Freeze(bool frozen) {
    if (engine::Rigidbody2D* body = rb.Get()) {
        // Rotation stays locked in both states, so the bird never tips over; only the vertical
        // lock comes and goes.
        body->constraints = frozen ? (engine::kFreeze2DPositionY | engine::kFreeze2DRotation) : engine::kFreeze2DRotation;
        // Drops the speed from before the pause, so the bird starts from rest when it is released.
        if (frozen) body->SetVelocity(glm::vec2(0));
    }
}

// Only the two tags below count, and a collider with another tag changes nothing. The dead test
// keeps a further contact after the crash from scoring or ending the run twice.
void PlayerScripts::OnTriggerEnter2D(engine::Collider2D& other) {
    if (dead) return;
    engine::GameObject& go = other.GetGameObject();
    if (go.CompareTag("Score")) {
        Sfx("Score");
        if (gameController) gameController->AddPoint(1);
    } else if (go.CompareTag("Finish")) {
        Sfx("GameOver");
        // Set before Suspend, so the bird already counts as dead while the controller closes the
        // round.
        dead = true;
        GetGameObject().SetActive(false);
        if (gameController) gameController->Suspend();
    }
}

void PlayerSpawn::ReStart() {
    PlayerScripts* bird = Player.Get();
    if (!bird) return;
    // Moved before it is switched on, so the bird does not become active at the place of the crash
    // and touch something there.
    bird->GetTransform().SetPosition(pointSpawn);
    bird->GetGameObject().SetActive(true);
    bird->dead = false;
}

// Moves in world space and tests the new x. At speed 5 and a step of 0.02 s a column shifts 0.1,
// so from x 0 it takes about 100 steps to reach -10. The z is forced to 0.
void ObjectMove::CustomFixedUpdate(float dt) {
    engine::Transform& t = GetTransform();
    const glm::vec3 p = t.GetPosition();
    t.SetPosition(glm::vec3(p.x - speed * dt, p.y, 0));
    if (p.x - speed * dt <= kLeaveX) death();
}

// The object is switched off, not destroyed, so the pool can hand it out again. The erase changes
// objectMoves, so code that calls this while walking the list must walk a copy.
void ObjectMove::death() {
    GetGameObject().SetActive(false);
    if (controller) std::erase(controller->objectMoves, this);
}

PoolManager* PoolManager::Instance() {
    return engine::SceneSingleton<PoolManager>::Instance();
}

engine::GameObject* PoolManager::MakeCopy(ObjectPool& pool) {
    // Without a poolRoot, the pool manager's own transform serves as the root.
    engine::Transform* root = pool.poolRoot ? &pool.poolRoot->GetTransform() : &GetTransform();
    return ArcadePool::MakeCopy(pool.listPool, pool.objectTemplate, root);
}

// Runs once, from Start or from the first Take, whichever comes first; the flag turns later calls
// into no-ops. An amountPool of 0 prepares no copies in advance.
void PoolManager::Fill() {
    if (filled_) return;
    filled_ = true;
    for (int i = 0; i < columnobj.amountPool; ++i) MakeCopy(columnobj);
}

engine::GameObject* PoolManager::Take(ObjectPool& pool) {
    Fill();
    engine::Transform* root = pool.poolRoot ? &pool.poolRoot->GetTransform() : &GetTransform();
    return ArcadePool::Take(pool.listPool, pool.objectTemplate, root);
}

void ObjectManager::SetScore(int value) {
    score = value;
    Say(ScoreText, std::to_string(score));
}

// For a new round, where the score goes back to 0. Continuing after a pause calls ReSpawnObj
// directly and so keeps it.
void ObjectManager::CustomStart() {
    SetScore(0);
    ReSpawnObj();
}

void ObjectManager::ReSpawnObj() {
    // Ends a routine that is still going, so two can never run together and double the columns.
    StopSpawn();
    spawning_ = StartRoutine(SpawnRoutine());
}

void ObjectManager::StopSpawn() {
    if (spawning_.IsRunning()) StopRoutine(spawning_);
    spawning_ = {};
}

// Columns come at 1 s, 2.1 s, 3.2 s and so on after the start. The loop has no exit of its own, so
// StopSpawn is what ends it on a pause or at game over.
engine::Routine ObjectManager::SpawnRoutine() {
    co_await engine::WaitForSeconds(kFirstWait);
    for (;;) {
        CreateObj();
        co_await engine::WaitForSeconds(kInterval);
    }
}

void ObjectManager::CreateObj() {
    PoolManager* pools = PoolManager::Instance();
    MinigameController* owner = minigameController.Get();
    if (!pools) return;
    engine::GameObject* go = pools->Take(pools->columnobj);
    ObjectMove* column = go ? go->GetComponent<ObjectMove>() : nullptr;
    if (!column) return;
    // A reused column still stands where it left the field, so position and rotation are set
    // afresh. The x of 0 is relative to the parent, whose place therefore decides where columns
    // enter; the height varies from -3 to 3.
    go->GetTransform().SetLocalPosition(glm::vec3(0, engine::Random::Range(-kMaxHeight, kMaxHeight), 0));
    go->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Init keeps the first controller a column was given, so for a reused copy this call changes
    // nothing.
    column->Init(owner);
    // This entry is what makes the column move, as the controller steps only those in its list.
    // The column leaves the list in death(), when it is also switched off.
    if (owner) owner->objectMoves.push_back(column);
}

AudioManager* AudioManager::Instance() {
    return engine::SceneSingleton<AudioManager>::Instance();
}

void AudioManager::Start() {
    // A second manager removes its whole object and returns before the music starts, so two tracks
    // do not play over each other.
    if (Instance() != this) {
        engine::World::Destroy(&GetGameObject());
        return;
    }
    PlayMusic("Music");
}

void AudioManager::PlaySfx(const std::string& name) {
    ArcadeSounds::PlayOneShot(SfxSound, SfxSource.Get(), name);
}

void AudioManager::PlayMusic(const std::string& name) {
    ArcadeSounds::PlayMusic(musicSound, musicSource.Get(), name);
}

void BackGround::Update() {
    engine::GameObject* go = background.Get();
    // A width of 0 or less is refused because fmod by 0 gives NaN, which would end up in the
    // position.
    if (!go || tileWidth <= 0) return;
    // The remainder keeps the overshoot, so the wrap does not jump: with a width of 20, an offset
    // of 19.95 plus 0.1 becomes 0.05. This looks seamless only if the scenery repeats every
    // tileWidth.
    offset_ = std::fmod(offset_ + speed * engine::Time::DeltaTime(), tileWidth);
    glm::vec3 p = go->GetTransform().GetLocalPosition();
    p.x = -offset_;
    go->GetTransform().SetLocalPosition(p);
}

void GameController::Init() {
    Show(startgame, true);
    Show(pauseButton, true);
    Show(gameover, false);
    Show(PauseMenu, false);
}

void GameController::StartGame() {
    Show(startgame, false);
}

void GameController::PauseGame() {
    Show(PauseMenu, true);
    Show(pauseButton, false);
}

void GameController::Resume() {
    Show(PauseMenu, false);
    Show(pauseButton, true);
}

// Hides the pause button for as long as the board is up; ReStart brings it back.
void GameController::GameOver(float point, float highScore, float coin) {
    Show(gameover, true);
    Show(pauseButton, false);
    Say(Score, GeneralNumberText(point));
    Say(High_Score, GeneralNumberText(highScore));
    Say(Reward, GeneralNumberText(coin));
}

void GameController::ShowCoinReward(float coin) {
    Say(Reward, GeneralNumberText(coin));
}

void GameController::ReStart() {
    if (PlayerSpawn* spawn = playerspawn.Get()) spawn->ReStart();
    Show(gameover, false);
    Show(pauseButton, true);
}

void GameController::QuitGame() {
    // The time scale is global and outlives this component, so it is put back to 1 before the
    // component goes.
    engine::Time::SetTimeScale(1);
    engine::World::Destroy(this);
}

}  // namespace FlappyGame
