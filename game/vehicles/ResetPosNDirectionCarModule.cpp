/*
 * Offers a button that moves the local player's vehicle onto the nearest point of a route, then
 * locks the button for a cool-down. A press, by touch or through the key, reaches OnClickReset,
 * which fills currentTime and starts ResetRoutine to do the move. Step runs on each physics step:
 * it refreshes the visibility until the tutorial is finished, counts currentTime down and unlocks
 * the button at zero. Both the move and the countdown need CurrentCar to return a transform.
 */
#include "game/vehicles/ResetPosNDirectionCarModule.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/vehicles/ListPointForAntiStuckManager.h"

GT_DEFINE_TYPE(ResetPosNDirectionCarModule, "ResetPosNDirectionCarModule") {
    t.Field("uiForThisModule", &ResetPosNDirectionCarModule::uiForThisModule)
        .Field("resetBtn", &ResetPosNDirectionCarModule::resetBtn)
        .Field("coolDown", &ResetPosNDirectionCarModule::coolDown)
        .Field("holyRing", &ResetPosNDirectionCarModule::holyRing)
        .Field("timeToCountDown", &ResetPosNDirectionCarModule::timeToCountDown);
}

namespace {
void SetActiveIfDifferent(engine::GameObject* obj, bool active) {
    if (obj && obj->ActiveSelf() != active) obj->SetActive(active);
}

// No progress record counts as not finished, so the button can still appear for such a player.
bool TutorialFinished(AchievementRewardManager& store) {
    const MissionTutorialProgress* progress = store.SubMissionTutorialProgress();
    return progress && progress->FinishGameplayTutorial;
}
}  // namespace

void ResetPosNDirectionCarModule::Start() {
    StartRoutine(StartModule());
}

engine::Routine ResetPosNDirectionCarModule::StartModule() {
    SetActiveIfDifferent(coolDown ? &coolDown->GetGameObject() : nullptr, false);
    currentTime = 0;
    isReseting = false;
    if (engine::Button* button = resetBtn.Get())
        button->onClick.AddListener(this, [this] { OnClickReset(); });
    // The player is looked up only after the waits below, so ShowCondition normally gives false
    // here and the module starts hidden.
    SetVisible(ShowCondition());
    co_await engine::WaitUntil([] { return EntityManager::Instance() != nullptr; });
    // The manager can exist before the local character does, and it is tested again because this
    // condition runs on later frames, when it might be gone.
    co_await engine::WaitUntil(
        [] { return EntityManager::Instance() && EntityManager::Instance()->LocalCharacter(); });
    if (Character* local = EntityManager::Instance()->LocalCharacter())
        player = local->GetComponent<CharacterControlEntity>();
}

engine::Transform* ResetPosNDirectionCarModule::CurrentCar() const {
    const CharacterControlEntity* control = player.Get();
    if (!control || !control->IsControlEntity()) return nullptr;
    IControlSeat* seat = control->currentCar();
    Entity* entity = seat ? seat->SeatEntity() : nullptr;
    return entity ? &entity->GetTransform() : nullptr;
}

bool ResetPosNDirectionCarModule::ShowCondition() const {
    if (!player || !player->IsControlEntity()) return false;
    // An empty std::function throws when called, so it is tested first; with none installed no
    // cutscene is assumed.
    if (IsCutscenePlaying && IsCutscenePlaying()) return false;
    return CurrentCar() != nullptr;
}

void ResetPosNDirectionCarModule::SetVisible(bool visible) {
    SetActiveIfDifferent(uiForThisModule.Get(), visible);
}

void ResetPosNDirectionCarModule::OnClickReset() {
    if (CurrentCar()) {
        currentTime = timeToCountDown;
        // One routine at a time: a press during a pending reset refills the cool-down without
        // starting a second move.
        if (!isReseting) StartRoutine(ResetRoutine());
    }
    SetActiveIfDifferent(coolDown ? &coolDown->GetGameObject() : nullptr, true);
    if (engine::Button* button = resetBtn.Get()) button->SetInteractable(false);
}

engine::Routine ResetPosNDirectionCarModule::ResetRoutine() {
    isReseting = true;
    if (!pointsManager && !searchedRoute_) {
        searchedRoute_ = true;
        pointsManager = ListPointForAntiStuckManager::Instance();
    }
    // Without a route the reset waits; later clicks only restart the cool-down.
    co_await engine::WaitUntil([this] { return pointsManager.Get() != nullptr; });
    // Looked up after the wait, not before, because the player may have left or changed vehicles
    // meanwhile; with no vehicle nothing is moved.
    engine::Transform* car = CurrentCar();
    if (car && !PlaceOnRoute(*car, *pointsManager) && !warnedRoute_) {
        warnedRoute_ = true;
        GT_CLOG_WARNING("the anti-stuck route has no segment (fewer than two distinct points): the car stays");
    }
    isReseting = false;
}

bool ResetPosNDirectionCarModule::PlaceOnRoute(engine::Transform& car, const ListPointForAntiStuckManager& route) {
    const auto hit = ListPointForAntiStuckManager::Nearest(route.Points(), car.GetPosition());
    if (!hit) return false;
    car.SetPosition(hit->position);
    // A zero direction keeps the car's heading rather than writing a NaN rotation.
    if (glm::length(hit->direction) > 0) car.SetRotation(engine::math::LookRotation(hit->direction));
    return true;
}

void ResetPosNDirectionCarModule::Update() {
    if (!engine::TouchControls::GetKeyDown(kResetKey)) return;
    // The key is the button: only while it is shown and usable.
    if (engine::Button* button = resetBtn.Get()) button->Press();
}

void ResetPosNDirectionCarModule::FixedUpdate() {
    Step(engine::Time::DeltaTime());
}

void ResetPosNDirectionCarModule::Step(float dt) {
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    // Once the tutorial is finished the module leaves its visibility alone (hidden since start).
    if (store && !TutorialFinished(*store)) SetVisible(ShowCondition());
    // The countdown pauses while the player is out of a vehicle, and the button keeps its state
    // until the player sits in one again.
    if (!store || !CurrentCar()) return;
    if (currentTime > 0) currentTime -= dt;
    // The second test also protects the division below. With timeToCountDown 5 and currentTime 2
    // the image is filled to 1 - 2/5 = 0.6.
    if (currentTime > 0 && timeToCountDown > 0) {
        SetActiveIfDifferent(holyRing.Get(), false);
        if (engine::Image* image = coolDown.Get())
            image->fillAmount = std::clamp(1 - currentTime / timeToCountDown, 0.0f, 1.0f);
        return;
    }
    // The last step usually overshoots, for example 0.01 - 0.02 = -0.01, so the remainder is cut
    // to 0.
    currentTime = std::min(currentTime, 0.0f);
    SetActiveIfDifferent(coolDown ? &coolDown->GetGameObject() : nullptr, false);
    SetActiveIfDifferent(holyRing.Get(), true);
    if (engine::Button* button = resetBtn.Get()) button->SetInteractable(true);
}
