// The shooting range's member of the frame trace:
//   "shootingRange": {"stage", "hits", "headshots", "live", "lesson", "result"}: the running stage
//   (1-based, 0 while no challenge runs), the challenge's hits and head hits, whether a stage's
//   timer runs, and whether the lesson or result screen shows; null without a range.
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"
#include "game/minigames/shooting_range/ShootingChallengeUI.h"
#include "game/player/FrameTrace.h"

namespace {

bool Shown(const engine::Ref<engine::GameObject>& obj) {
    return obj && obj->ActiveInHierarchy();
}

engine::Value RangeValue() {
    const ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance();
    if (!handler) return {};
    const ShootingChallengeUI* ui = engine::SceneSingleton<ShootingChallengeUI>::Instance();
    engine::Value v = engine::Value::MakeObject();
    v.Set("stage", handler->IsInitialized ? handler->currentStage + 1 : 0);
    v.Set("hits", handler->hitCount);
    v.Set("headshots", handler->headshotCount);
    v.Set("live", handler->gameIsStarting);
    v.Set("lesson", ui && Shown(ui->lessonScreen));
    v.Set("result", ui && Shown(ui->resultScreen));
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("shootingRange", RangeValue), true);

}  // namespace
