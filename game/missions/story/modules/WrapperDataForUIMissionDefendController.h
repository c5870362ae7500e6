#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/missions/story/StoryMissionTypes.h"

class EnemyWavesController;
class MissionSystem;
class TableEndStuntContext;
namespace engine {
class Canvas;
}

// Opens the win or fail table when its scene's mission ends, with the wave clock as the time,
// and keeps the mission scene open until the table is answered.
class WrapperDataForUIMissionDefendController : public engine::Component {
    GT_TYPE(WrapperDataForUIMissionDefendController, engine::Component)
public:
    static constexpr float kStars = 3;
    static constexpr float kCoins = 1200;
    static constexpr int kSortOrderShown = 101;

    engine::Ref<TableEndStuntContext> _tableEndStuntContext;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<MissionSystem> _missionSystem;
    // Where the time on the win table comes from; without it timeCompletedMission stays as set.
    engine::Ref<EnemyWavesController> _enemyWavesController;
    float timeCompletedMission = 0;

    void ActiveUIWhenMissionDone(MissionEndType missionEndType, int sumTaskDone);
    bool HoldsSceneClose() const { return holding_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnMissionEnd(bool status, int count, MissionEndType type);
    void OnTableClosed();
    void Release();

    std::string missionId_;
    bool holding_ = false;
};
