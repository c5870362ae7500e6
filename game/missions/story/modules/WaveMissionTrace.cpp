// The wave defence's member of the frame trace, null while no wave controller is loaded:
//   "waveMission": {"wave" (waves started), "left", "total" (enemies of the current wave),
//                   "clock" (seconds), "notice" (the warning line), "table" ("win", "fail" or "")}
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/missions/story/modules/ActivitiesUIManager.h"
#include "game/missions/story/modules/BotsManager.h"
#include "game/missions/story/modules/EnemyWavesController.h"
#include "game/missions/story/modules/TableEndStuntContext.h"
#include "game/missions/story/modules/TableFailStunt.h"
#include "game/missions/story/modules/TableWinStunt.h"
#include "game/player/FrameTrace.h"

namespace {

engine::Value WaveMissionValue() {
    engine::World& world = engine::World::Get();
    const EnemyWavesController* waves = world.FindObjectOfType<EnemyWavesController>();
    if (!waves) return {};
    engine::Value v = engine::Value::MakeObject();
    const BotsManager* bots = waves->GetBotsManager();
    v.Set("wave", waves->index);
    v.Set("left", bots ? bots->numberOfCurrentBots : 0);
    v.Set("total", bots ? bots->maxNumberBot : 0);
    v.Set("clock", waves->timer);
    const ActivitiesUIManager* hud = world.FindObjectOfType<ActivitiesUIManager>();
    const engine::Text* notice = hud ? hud->noticeText.Get() : nullptr;
    v.Set("notice", notice ? notice->GetText() : std::string());
    std::string table;
    if (const auto* tables = world.FindObjectOfType<TableEndStuntContext>(true)) {
        const TableWinStunt* win = tables->tableWin.Get();
        const TableFailStunt* fail = tables->tableFail.Get();
        if (win && win->GetGameObject().ActiveInHierarchy()) table = "win";
        if (fail && fail->GetGameObject().ActiveInHierarchy()) table = "fail";
    }
    v.Set("table", table);
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("waveMission", WaveMissionValue), true);

}  // namespace
