// The rewards' member of the frame trace:
//   "rewards": {"screen": "daily_reward" | "lucky_wheel" | "weapon_crate" | null, "timeScale", "wheelCountdown",
//               "dailyUnlocked", "drops"}
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "game/player/FrameTrace.h"
#include "game/ui/rewards/DailyRewardContext.h"
#include "game/ui/WeaponCrateUI.h"
#include "game/ui/rewards/DailyRewardUIManager.h"
#include "game/world/rewards/DropableInteractiveSpawn.h"
#include "game/world/rewards/DroppableManager.h"
#include "game/world/rewards/LuckySpinManager.h"
#include "game/world/rewards/WheelOfFortuneMechanicsVerAutoSlide.h"

namespace {

// Built afresh on each call from whichever singletons exist. Each lookup is tested for null, so a
// scene without these screens still gives a complete member.
engine::Value RewardsValue() {
    engine::Value v = engine::Value::MakeObject();
    engine::Value screen;
    const auto* board = engine::SceneSingleton<DailyRewardUIManager>::Instance();
    const auto* wheel = engine::SceneSingleton<WheelOfFortuneMechanicsVerAutoSlide>::Instance();
    // Later tests overwrite earlier ones: with several screens up, the daily board wins over the
    // crate and the crate over the wheel. With none up, the value stays empty.
    if (wheel && wheel->IsOpen()) screen = engine::Value("lucky_wheel");
    const auto* crate = engine::SceneSingleton<WeaponCrateUI>::Instance();
    if (crate && crate->GetGameObject().ActiveInHierarchy()) screen = engine::Value("weapon_crate");
    if (board && board->IsOpen()) screen = engine::Value("daily_reward");
    v.Set("screen", std::move(screen));
    v.Set("timeScale", engine::Time::TimeScale());
    const auto* spin = engine::SceneSingleton<LuckySpinManager>::Instance();
    v.Set("wheelCountdown", spin ? engine::Value(spin->currentTimeToCountdown) : engine::Value());
    const DailyRewardContext* daily = DailyRewardContext::Instance();
    // The counter is tested as well as the context, so an empty value means there is nothing to
    // read, which differs from an unlocked day of 0.
    v.Set("dailyUnlocked", daily && daily->Counter() ? engine::Value(daily->Counter()->data.unlockedDay) : engine::Value());
    // Empty entries and objects switched off in the hierarchy may sit in the spawn list; they are
    // not counted.
    int drops = 0;
    if (const DroppableManager* m = DroppableManager::Instance())
        for (const auto& s : m->SpawnList())
            if (s && s->GetGameObject().ActiveInHierarchy()) ++drops;
    v.Set("drops", drops);
    return v;
}

// Registers during static initialization through the comma expression, which calls AddValue and
// then yields true. AddValue therefore has to work before main begins.
[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("rewards", RewardsValue), true);

}  // namespace
