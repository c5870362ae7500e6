/*
 * Drives the time between a player's death and the next life. Initialize subscribes RevivePlayer
 * to the health of the registry's local character. The death event then moves the camera anchor,
 * takes the currency penalty and starts the DeathSequence coroutine, which hands the respawn to
 * PlayerSpawner and polls isRespawnDone. Once that wait ends, the coroutine looks up the new local
 * character and subscribes again, so the next death runs the same path.
 */
#include "game/player/RevivePlayerController.h"

#include <algorithm>
#include <sstream>

#include "engine/cinema/DollyCart.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/GameConfig.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/UIEvent.h"
#include "game/player/PlayerSpawner.h"

GT_DEFINE_TYPE(RevivePlayerController, "RevivePlayerController") {
    t.Field("_playerSpawner", &RevivePlayerController::_playerSpawner)
        .Field("CamDeath", &RevivePlayerController::CamDeath)
        .Field("ObjCam", &RevivePlayerController::ObjCam);
}

namespace {

// Null when there is no registry, no local character or no health on it, so callers test the
// result before subscribing.
EntityHealth* LocalHealth() {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    return local ? local->CharacterHealth() : nullptr;
}

}  // namespace

void RevivePlayerController::Initialize() {
    currentPlayer = LocalHealth();
    if (EntityHealth* health = currentPlayer.Get()) {
        // Removing first keeps a repeated call on the same health from leaving two handlers.
        health->OnDeathEvt().Remove(this, &RevivePlayerController::RevivePlayer);
        health->OnDeathEvt().Add(this, &RevivePlayerController::RevivePlayer);
    }
    currentTickDelayRespawn = [this](float tick) { TestTicking(tick); };
}

void RevivePlayerController::TestTicking(float tick) {
    GT_LOG_INFO("Respawn after (" << tick << ") sec");
}

void RevivePlayerController::SetDeathCamera(bool on) {
    if (engine::DollyCart* cart = CamDeath.Get()) cart->GetGameObject().SetActive(on);
}

void RevivePlayerController::RevivePlayer() {
    EntityHealth* dead = currentPlayer.Get();
    if (!dead) return;
    // Unsubscribed at once, so another death event from the same body cannot start a second
    // sequence or take a second penalty. DeathSequence subscribes to the next character.
    dead->OnDeathEvt().Remove(this, &RevivePlayerController::RevivePlayer);
    if (engine::GameObject* anchor = ObjCam.Get())
        anchor->GetTransform().SetPosition(dead->GetTransform().GetPosition());
    SetDeathCamera(true);
    penalty_ = TakePenalty();
    StartRoutine(DeathSequence(engine::Ref<EntityHealth>(dead)));
}

// Takes no more than the profile holds: with a penalty of 100 and a balance of 30, min gives 30
// and UpdateCurrency receives -30. Without the config, the progress manager or the currency entry
// it returns 0 and leaves penaltyTaken_ false, which also suppresses the notice after the respawn.
float RevivePlayerController::TakePenalty() {
    penaltyTaken_ = false;
    GameConfig* config = GameConfig::Instance();
    ProgressManager* progress = ProgressManager::Instance();
    if (!config || !progress) return 0;
    const CurrencyReduce& reduce = config->ReduceMoney.CurrencyReduce;
    PlayerCurrency* balance = progress->CurrentProfile().GetCurrency(reduce.idCurrency);
    if (!balance) {
        GT_LOG_WARNING("RevivePlayerController: the penalty currency '"
                       << reduce.idCurrency << "' is not in the profile; no penalty");
        return 0;
    }
    const float amount = std::min(reduce.value, balance->Ammount);
    progress->UpdateCurrency(reduce.idCurrency, -amount);
    // Set even when the balance was 0, so the notice then still appears and reads "0".
    penaltyTaken_ = true;
    return amount;
}

engine::Routine RevivePlayerController::DeathSequence(engine::Ref<EntityHealth> dead) {
    co_await engine::WaitForSeconds(2);
    // The old player object, ragdoll and all, goes when the spawner replaces it.
    if (EntityHealth* health = dead.Get()) engine::World::Destroy(health);
    PlayerSpawner* spawner = _playerSpawner.Get();
    if (!spawner) spawner = GetComponent<PlayerSpawner>();
    if (!spawner) {
        GT_LOG_ERROR("RevivePlayerController: no player spawner to respawn the player");
        co_return;
    }
    _playerSpawner = spawner;
    spawner->RespawnAfterDie(currentTickDelayRespawn);
    // Also ends when the spawner reference empties, so losing the spawner does not leave the
    // coroutine waiting forever.
    co_await engine::WaitUntil([this] { return !_playerSpawner || _playerSpawner->isRespawnDone(); });
    // The earlier reference pointed at the health destroyed above, so the new character's health
    // is looked up here.
    currentPlayer = LocalHealth();
    if (EntityHealth* health = currentPlayer.Get())
        health->OnDeathEvt().Add(this, &RevivePlayerController::RevivePlayer);
    SetDeathCamera(false);
    if (engine::DollyCart* cart = CamDeath.Get()) {
        cart->position = 0;
        cart->SetCartPosition(0);
    }
    if (penaltyTaken_) {
        std::ostringstream text;
        text << -penalty_ + 0.0f;  // + 0 so that no penalty reads "0", not "-0"
        UIEvent::OnDropableNotif.Raise(text.str());
    }
    if (engine::GameObject* anchor = ObjCam.Get())
        if (EntityHealth* health = currentPlayer.Get())
            anchor->GetTransform().SetPosition(health->GetTransform().GetPosition());
    GT_LOG_ERROR("Your duty is not OVERRR !!!");
}
