/*
 * Keeps the range's shooter marked as not ready until the challenge handler reports that it is
 * initialized. Start launches a routine that waits for this and then sets the shooter's own flag;
 * nothing here clears it again.
 */
#include "game/minigames/shooting_range/ShootingCharacter.h"

#include "game/minigames/shooting_range/CharacterRigController.h"
#include "game/minigames/shooting_range/CharacterWeaponControl.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"

GT_DEFINE_TYPE(ShootingChallenge::Character, "ShootingChallenge.Character") {
    t.Field("characterRigControll", &ShootingChallenge::Character::characterRigControll)
        .Field("weaponControl", &ShootingChallenge::Character::weaponControl)
        .Field("shootingHandler", &ShootingChallenge::Character::shootingHandler);
}

namespace ShootingChallenge {

void Character::Start() {
    StartRoutine(WaitForChallenge());
}

engine::Routine Character::WaitForChallenge() {
    // The wired handler wins and the global instance is the fallback. Both are looked up inside
    // the condition, so a handler that appears after Start is still found.
    auto running = [this] {
        ShootingChallengeHandler* handler = shootingHandler.Get();
        if (!handler) handler = ShootingChallengeHandler::Instance();
        return handler && handler->IsInitialized;
    };
    co_await engine::WaitUntil(running);
    IsInitialized = true;
}

}  // namespace ShootingChallenge
