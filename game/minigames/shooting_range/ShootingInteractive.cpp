/*
 * Opens the lesson screen when the local player walks into the range, provided that a lesson can
 * be played and no challenge is running. It then hides the city character, which the lesson
 * screen's Back shows again.
 */
#include "game/minigames/shooting_range/ShootingInteractive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/Interactor.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"
#include "game/minigames/shooting_range/ShootingChallengeUIEvent.h"

GT_DEFINE_TYPE(ShootingInteractive, "ShootingInteractive") {}

void ShootingInteractive::OnInteract(Interactor* interactor) {
    ::Character* who = interactor ? interactor->Entity() : nullptr;
    // Characters that are not local, and a null interactor, must not open a screen on this
    // machine.
    if (!who || !who->IsLocal) return;
    ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance();
    if (!handler || !handler->HasUsableLesson()) {
        GT_CLOG_WARNING("no usable lesson; the range stays closed");
        UIEvent::OnMessagePopup.Raise(kClosedMessage);
        return;
    }
    if (handler->IsInitialized) return;  // a challenge already runs
    ShootingChallengeUIEvent::ShowInputRig(true);
    ShootingChallengeUIEvent::ShowLesson(true);
    // Comes last, after every early return, so a refused visit leaves the player visible.
    who->GetGameObject().SetActive(false);
}
