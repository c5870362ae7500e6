// The shooting range's intro: the range hands the feeder its chosen weapon and the lesson screen
// plays the feeder's timeline; the link is made when this library loads.
#include "engine/core/GameObject.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/framework/items/WeaponData.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"
#include "game/minigames/shooting_range/ShootingLessonUI.h"
#include "game/tutorials/cutscenes/ShootingRangeDirectorDataFeeder.h"
#include "game/tutorials/cutscenes/TutorialHooks.h"

namespace {
[[maybe_unused]] const bool kLinked = [] {
    TutorialHooks::shootingRangeWeaponId = [] {
        ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance();
        const WeaponWholeData* weapon = handler ? handler->WeaponWholeData() : nullptr;
        const WeaponData* data = weapon ? weapon->GetWeaponData() : nullptr;
        return data ? data->Id : std::string();
    };
    ShootingLessonUI::playIntro = [](engine::GameObject* intro, std::function<void()> onEnd) {
        auto* feeder = intro ? intro->GetComponent<ShootingRangeDirectorDataFeeder>() : nullptr;
        if (!feeder) return false;
        intro->SetActive(true);
        feeder->SetUp();
        feeder->OnEndEvent.Add(std::move(onEnd));
        if (engine::TimelinePlayer* player = feeder->introController.Get()) player->Play();
        return true;
    };
    return true;
}();
}  // namespace
