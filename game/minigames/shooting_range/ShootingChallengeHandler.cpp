/*
 * Runs a shooting challenge as a small state machine driven by Update, a stage coroutine and
 * weapon hits. A lesson must be set with SetLessonData before InitGame, which resets the counters
 * and starts the first stage. The coroutine announces the stage, opens it for hits and places its
 * targets. A cleared stage or an expired timer leads to UpdateStage, which starts the next stage
 * or arms the end delay. After that delay ResultStep raises the reward, and CloseGame fades back
 * to the street. Progress reaches the screen through the notifications of
 * ShootingChallengeUIEvent.
 */
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"

#include <algorithm>

#include "engine/cinema/BlendDefinition.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "game/framework/CameraManager.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/audio/SoundManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/minigames/host/IMinigameManager.h"
#include "game/minigames/shooting_range/CharacterWeaponControl.h"
#include "game/minigames/shooting_range/HitDetector.h"
#include "game/minigames/shooting_range/ShootingCharacter.h"
#include "game/minigames/shooting_range/ShootingChallengeUIEvent.h"
#include "game/minigames/shooting_range/ShootingTarget.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/UIGamePlayManager.h"

GT_DEFINE_TYPE(ShootingChallengeHandler, "ShootingChallengeHandler") {
    t.Field("character", &ShootingChallengeHandler::character)
        .Field("aimPoint", &ShootingChallengeHandler::aimPoint)
        .Field("lessonLibrary", &ShootingChallengeHandler::lessonLibrary)
        .Field("cameraView", &ShootingChallengeHandler::cameraView)
        .Field("characterObj", &ShootingChallengeHandler::characterObj)
        .Field("resultGame", &ShootingChallengeHandler::resultGame)
        .Field("hitKey", &ShootingChallengeHandler::hitKey)
        .Field("headshotKey", &ShootingChallengeHandler::headshotKey)
        .Field("id", &ShootingChallengeHandler::id);
}

namespace {
void Show(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
void CameraCut(float seconds) {
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->SetBlendMode(engine::BlendDefinition(engine::BlendStyle::Cut, seconds));
}
}  // namespace

ShootingChallengeHandler* ShootingChallengeHandler::Instance() {
    return engine::SceneSingleton<ShootingChallengeHandler>::Instance();
}

// registered_ remembers that a host was found here; OnDestroy, HasHost and both ad paths depend on
// it. A missing or empty lesson library is only logged at this point.
void ShootingChallengeHandler::Awake() {
    if (IMinigameManager* host = IMinigameManager::Instance()) {
        host->CreateGameEvt(this);
        registered_ = true;
    } else {
        GT_CLOG_WARNING("no mini-game host; the range plays unregistered and offers no ad");
    }
    if (!HasUsableLesson())
        GT_CLOG_ERROR("no usable lesson in '" << (lessonLibrary ? lessonLibrary->Address() : std::string())
                                              << "'; the range stays closed");
}

void ShootingChallengeHandler::Start() {
    // The shooter may come after the handler in the scene: bound once both exist.
    if (CharacterWeaponControl* weapon = character ? character->WeaponControl() : nullptr) {
        weapon->OnHit.AddOnce(this, &ShootingChallengeHandler::WeaponControl_OnHit);
        subscribed_ = true;
    } else {
        GT_CLOG_ERROR("no shooter weapon; hits cannot count");
    }
}

// QuitGameCallback is sent only if Awake registered, and the host is looked up again because it
// may be gone by now.
void ShootingChallengeHandler::OnDestroy() {
    if (registered_)
        if (IMinigameManager* host = IMinigameManager::Instance()) host->QuitGameCallback();
    if (AudioPoolObj* a = audio_.Get()) a->Release();
    audio_ = nullptr;
}

AudioPoolObj* ShootingChallengeHandler::Audio() const {
    return audio_.Get();
}

bool ShootingChallengeHandler::HasUsableLesson() const {
    return lessonLibrary && !lessonLibrary->LessonLibrary.empty();
}

void ShootingChallengeHandler::SetLocalCharacterShown(bool shown) {
    EntityManager* entities = EntityManager::Instance();
    if (::Character* local = entities ? entities->LocalCharacter() : nullptr) local->GetGameObject().SetActive(shown);
}

void ShootingChallengeHandler::FadeThen(std::function<void()> step) {
    // The HUD's fade runs the step at once when it has no fade image; without a HUD, so do we.
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
        hud->Fade(std::move(step));
    else
        step();
}

void ShootingChallengeHandler::SetLessonData(std::shared_ptr<ShootingLessonData> lesson,
                                             std::shared_ptr<::WeaponWholeData> weapon) {
    currentLessonData = std::move(lesson);
    weaponWholeData = std::move(weapon);
}

// Returns null without a lesson or for an index outside its stages: with 3 stages, 0 to 2 are
// accepted. The lesson keeps ownership, so the pointer is good only while that lesson is alive.
const ShootingTargetData* ShootingChallengeHandler::Stage(int index) const {
    if (!currentLessonData || index < 0 || index >= static_cast<int>(currentLessonData->Targets.size()))
        return nullptr;
    return currentLessonData->Targets[static_cast<size_t>(index)].get();
}

int ShootingChallengeHandler::StageTargetCount() const {
    const ShootingTargetData* stage = Stage(currentStage);
    return stage ? stage->NumberOfTarget() : 0;
}

// Starting needs a lesson with at least one stage. InitStats comes before InitStage because the
// stage coroutine reads currentStage. Passing false only clears IsInitialized, which halts the
// stage timer in Update.
void ShootingChallengeHandler::InitGame(bool isEnabled) {
    if (!isEnabled) {
        IsInitialized = false;
        return;
    }
    GT_CFAIL_IF(!currentLessonData || currentLessonData->Targets.empty(), "no lesson chosen; the challenge does not start");
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->EnableGameplayUI(false);
    SetLocalCharacterShown(false);
    Show(characterObj.Get(), true);
    Show(cameraView.Get(), true);
    InitStats();
    InitStage();
    IsInitialized = true;
}

void ShootingChallengeHandler::InitStats() {
    headshotCount = currentStage = destroyedCount = hitCount = 0;
    gameTime = 0;
    if (CharacterWeaponControl* weapon = character ? character->WeaponControl() : nullptr) weapon->InitWeaponStat();
    ShootingChallengeUIEvent::NotifyTimesUpdate(0);
    ShootingChallengeUIEvent::NotifyHitUpdate(0, 0, StageTargetCount());
}

// Stopping the previous coroutine first keeps two stages from placing targets at the same time.
void ShootingChallengeHandler::InitStage() {
    StopRoutine(stageRoutine_);
    stageRoutine_ = StartRoutine(SpawnWithRandomIntervalIE());
}

engine::GameObject* ShootingChallengeHandler::SpawnTarget(const ShootingTargetData& stage, const glm::vec3& post) {
    engine::GameObject* target = engine::Instantiate(stage.TargetTemplate, &GetTransform());
    if (!target) {
        GT_CLOG_ERROR("target template '" << stage.TargetTemplate.address << "' did not load");
        return nullptr;
    }
    target->GetTransform().SetLocalPosition(post);
    currentTargets.emplace_back(target);
    return target;
}

// Runs one stage's opening and placement. With a RoundTransitionTime of 3, the first stage waits 3
// + 2 = 5 seconds before hits count; later stages first spend 2 more while the in-game display
// fades out.
engine::Routine ShootingChallengeHandler::SpawnWithRandomIntervalIE() {
    if (currentStage > 0) {
        ShootingChallengeUIEvent::ShowIngame(false);
        co_await engine::WaitForSeconds(2);
    }
    const ShootingTargetData* stage = Stage(currentStage);
    if (!stage) co_return;
    const float countdown = currentLessonData->RoundTransitionTime;
    ShootingChallengeUIEvent::ShowIngame(true);
    ShootingChallengeUIEvent::NotifyStageUpdate(currentStage + 1, StageInfoDuration, countdown, stage->Instruction);
    ShootingChallengeUIEvent::NotifyHitUpdate(headshotCount, destroyedCount, stage->NumberOfTarget());
    co_await engine::WaitForSeconds(countdown + StageInfoDuration);

    // From here hits score and Update counts gameTime down, so the pauses between targets below
    // use up stage time.
    gameIsStarting = true;
    gameTime = stage->MaxTime;
    currentTargets.clear();
    // The lesson may be replaced while this runs: the stage is held by its own handle.
    const std::shared_ptr<ShootingLessonData> lesson = currentLessonData;
    const std::shared_ptr<ShootingTargetData> held = lesson->Targets[static_cast<size_t>(currentStage)];
    bool first = true;
    for (const glm::vec3& post : held->normalPosts) {
        // A random pause separates the fixed targets, with none before the first: 4 posts give 3
        // pauses. Each moving target further down is preceded by one.
        if (!first) co_await engine::WaitForSeconds(engine::Random::Range(held->MinInterval, held->MaxInverval));
        first = false;
        if (engine::GameObject* obj = SpawnTarget(*held, post))
            if (auto* target = obj->GetComponent<ShootingTarget>()) target->PlayUpAnimation(nullptr);
    }
    for (const ShootingTargetData::MovingTarget& moving : held->movingPosts) {
        co_await engine::WaitForSeconds(engine::Random::Range(held->MinInterval, held->MaxInverval));
        engine::GameObject* obj = SpawnTarget(*held, moving.startPost);
        auto* target = obj ? obj->GetComponent<ShootingTarget>() : nullptr;
        if (!target) continue;
        engine::Ref<engine::GameObject> ref(obj);
        const float endX = moving.endPost.x, duration = moving.duration;
        // The sideways movement starts only after the target has risen, and the reference covers a
        // target destroyed meanwhile. SetTarget names the transform, which is how
        // DestroyAllTargets finds the endless back-and-forth tween to kill it.
        target->PlayUpAnimation([ref, endX, duration] {
            if (engine::GameObject* o = ref.Get())
                engine::LocalMoveX(o->GetTransform(), endX, duration)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetTarget(&o->GetTransform());
        });
    }
}

// Two phases share this method. While IsInitialized is set, it feeds the aim position to the
// shooter and runs the stage timer, ending the stage on the first frame that finds gameTime used
// up. Afterwards it counts down the delay that UpdateStage armed.
void ShootingChallengeHandler::Update() {
    if (IsInitialized) {
        if (ShootingChallenge::Character* shooter = character.Get())
            if (engine::Transform* aim = aimPoint.Get()) shooter->aimPost = aim->GetPosition();
        if (gameIsStarting) {
            if (gameTime > 0) {
                gameTime -= engine::Time::DeltaTime();
                ShootingChallengeUIEvent::NotifyTimesUpdate(gameTime);
            } else {
                UpdateStage();
            }
        }
        return;
    }
    if (currentEndGame > 0) currentEndGame -= engine::Time::DeltaTime();
    if (currentEndGame < 0) {
        // Reset before the fade so that later frames do not start it again.
        currentEndGame = 0;
        engine::Ref<ShootingChallengeHandler> self(this);
        FadeThen([self] {
            if (self) self->ResultStep();
        });
    }
}

// Finds the target behind a hit object through its HitDetector and scores it. Two counts advance
// together but mean different things: hitCount covers the whole challenge and feeds the reward,
// destroyedCount covers the stage and decides when it is cleared. After 3 hits in stage one and 1
// in stage two they are 4 and 1.
void ShootingChallengeHandler::WeaponControl_OnHit(engine::GameObject* hit) {
    if (!hit || !gameIsStarting) return;
    auto* zone = hit->GetComponent<HitDetector>();
    engine::GameObject* host = zone ? zone->HitHost() : nullptr;
    auto listed = std::find_if(currentTargets.begin(), currentTargets.end(),
                               [host](const engine::Ref<engine::GameObject>& t) { return host && t.Get() == host; });
    auto* target = host ? host->GetComponent<ShootingTarget>() : nullptr;
    // Only a standing target of this stage scores: scenery, a rising, falling or left-over
    // target counts nothing.
    if (listed == currentTargets.end() || !target || !target->IsHittable()) return;
    // Caps hits at the lesson's target total, so the reward is not figured on more hits than that.
    if (currentLessonData && hitCount >= currentLessonData->MaxTarget()) return;

    ++hitCount;
    if (zone->GetHitBonus() >= 2) {
        ++headshotCount;
        ShootingChallengeUIEvent::ShowHeadshotFX();
        PlayHitSound(headshotKey);
    } else {
        PlayHitSound(hitKey);
    }
    engine::Ref<ShootingChallengeHandler> self(this);
    engine::Ref<engine::GameObject> hostRef(host);
    // The target leaves the list and the world only when its fall has ended. Both references are
    // checked then, since the handler or the target may be gone.
    target->PlayDownAnimation([self, hostRef] {
        engine::GameObject* obj = hostRef.Get();
        if (!obj) return;
        if (ShootingChallengeHandler* handler = self.Get())
            std::erase_if(handler->currentTargets,
                          [obj](const engine::Ref<engine::GameObject>& t) { return t.Get() == obj; });
        engine::World::Destroy(obj);
    });
    ++destroyedCount;
    // Sent before UpdateStage, which zeroes destroyedCount, so the last hit of a three-target
    // stage still shows as 3/3.
    ShootingChallengeUIEvent::NotifyHitUpdate(headshotCount, destroyedCount, StageTargetCount());
    if (destroyedCount >= StageTargetCount()) UpdateStage();
}

void ShootingChallengeHandler::PlayHitSound(const std::string& key) {
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds || key.empty()) return;
    AudioPoolObj* a = audio_.Get();
    sounds->PlaySound(key, a, 1, 0, 20, &GetTransform(), 1);
    audio_ = a;
}

// Ends the current stage, whether cleared by hits or out of time. With 3 stages, currentStage
// moves 0, 1, 2; at 2 the test 2 < 2 fails and the challenge ends. Clearing IsInitialized moves
// Update to its second phase, where kEndDelay runs down before the result.
void ShootingChallengeHandler::UpdateStage() {
    // The ended stage places nothing more.
    StopRoutine(stageRoutine_);
    DestroyAllTargets();
    gameIsStarting = false;
    destroyedCount = 0;
    const int stages = currentLessonData ? static_cast<int>(currentLessonData->Targets.size()) : 0;
    if (currentStage < stages - 1) {
        ++currentStage;
        InitStage();
        return;
    }
    IsInitialized = false;
    ShootingChallengeUIEvent::ShowCotrol(false);
    currentEndGame = kEndDelay;
}

void ShootingChallengeHandler::DestroyAllTargets() {
    for (const auto& ref : currentTargets) {
        engine::GameObject* obj = ref.Get();
        if (!obj) continue;
        // Stops the sideways tween so the target does not slide while it falls.
        engine::Tweens::Kill(&obj->GetTransform());
        auto* target = obj->GetComponent<ShootingTarget>();
        if (!target) {
            engine::World::Destroy(obj);
            continue;
        }
        engine::Ref<engine::GameObject> hostRef(obj);
        // This callback leaves currentTargets alone, so the loop stays valid even if it runs at
        // once.
        target->PlayDownAnimation([hostRef] {
            if (engine::GameObject* o = hostRef.Get()) engine::World::Destroy(o);
        });
    }
    // Nothing of the ended stage can score again.
    currentTargets.clear();
}

// Computed anew from the running counts, so it can be asked during play or after the end. Under
// RewardBase's rule with both points at 1, 10 targets, 6 hits of which 4 in the head, and 100
// gold: 10 of 20 points give 45, plus the fixed 10, so 55.
int ShootingChallengeHandler::CurrentReward() const {
    if (!currentLessonData || !currentLessonData->Reward) return 0;
    return currentLessonData->Reward->GetReward(headshotCount, hitCount, currentLessonData->MaxTarget(),
                                                currentLessonData->MaxGoldReward);
}

// The result event does more than show a screen: ShootingChallengeUI pays the reward when it
// arrives, so raising it twice would pay twice. An ad is offered only with a registered host,
// since CloseGameWithAds needs one.
void ShootingChallengeHandler::ResultStep() {
    Show(characterObj.Get(), false);
    Show(resultGame.Get(), true);
    CameraCut(0);
    const int reward = CurrentReward();
    IAds* ads = registered_ ? ThirdPartyPlugin::Ads() : nullptr;
    const bool adReady = ads && ads->IsRewardedAdReady();
    const int maxTarget = currentLessonData ? currentLessonData->MaxTarget() : 0;
    ShootingChallengeUIEvent::ShowResultScreen(true, reward, hitCount, headshotCount, maxTarget, adReady);
    onGameResult_.Raise(MinigameResult{true, reward, 0});
}

void ShootingChallengeHandler::CloseGame(float duration) {
    StartRoutine(CloseGameIE(duration));
}

engine::Routine ShootingChallengeHandler::CloseGameIE(float duration) {
    // Even a zero duration waits one frame, so the fade does not begin inside the caller, such as
    // a button event.
    if (duration > 0)
        co_await engine::WaitForSeconds(duration);
    else
        co_await engine::WaitForFrame();
    engine::Ref<ShootingChallengeHandler> self(this);
    FadeThen([self] {
        if (self) self->ClosingStep();
    });
}

// Undoes what InitGame and ResultStep set up. The result event carries reward 0 here, which hides
// the screen without paying again.
void ShootingChallengeHandler::ClosingStep() {
    Show(resultGame.Get(), false);
    Show(cameraView.Get(), false);
    CameraCut(0.8f);
    ShootingChallengeUIEvent::ShowInputRig(false);
    ShootingChallengeUIEvent::ShowResultScreen(false, 0, 0, 0, 0, false);
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->EnableGameplayUI(true);
    SetLocalCharacterShown(true);
    Show(characterObj.Get(), false);
}

// The result screen has already paid the reward once; a granted ad adds twice as much. A reward of
// 40 becomes 40 + 80 = 120, the tripled figure given to the result board. The counts last until
// the next InitStats, so CurrentReward still yields the same 40.
void ShootingChallengeHandler::CloseGameWithAds(std::function<void()> onGranted) {
    IMinigameManager* host = registered_ ? IMinigameManager::Instance() : nullptr;
    GT_CFAIL_IF(!host, "no mini-game host; no rewarded ad");
    engine::Ref<ShootingChallengeHandler> self(this);
    host->OnShowAdsRewarded([self, onGranted = std::move(onGranted)] {
        ShootingChallengeHandler* handler = self.Get();
        if (!handler) return;
        if (ProgressManager* progress = ProgressManager::Instance())
            progress->UpdateCurrency("COIN_TYPE", 2.0f * static_cast<float>(handler->CurrentReward()));
        if (onGranted) onGranted();
        handler->CloseGame(0);
    });
}

void ShootingChallengeHandler::QuitGame() {
    CameraCut(0.8f);
    if (IMinigameManager* host = IMinigameManager::Instance()) host->QuitMiniGame();
}
