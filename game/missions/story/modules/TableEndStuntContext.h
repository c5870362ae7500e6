#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class CaculatePointStun;
class MissionSystem;
class Setting;
class TableFailStunt;
class TableWinStunt;

// Owns the win and fail tables and turns their buttons into story mission registrations.
class TableEndStuntContext : public engine::Component {
    GT_TYPE(TableEndStuntContext, engine::Component)
public:
    engine::Ref<TableWinStunt> tableWin;
    engine::Ref<TableFailStunt> tableFail;
    engine::Ref<CaculatePointStun> caculatePoint;
    std::shared_ptr<Setting> setting;

    engine::Event<float> OnComplete;
    engine::Event<> OnFail;
    // Raised after a button has been answered, whatever it did; the opener closes the tables.
    engine::Event<> OnClosed;

    void SetTableWin(bool isQuest, float countStar, float coin, float datatime);
    void SetTableFail();
    // Registers the last mission again; false when it has no record any more.
    bool Restart();
    // Registers the mission after the last one among those of its type, wrapping to the first;
    // false when there is none to register.
    bool NextLevel();
    void Quit();
    void HideTables();
    bool IsShowing() const;

protected:
    void Start() override;

private:
    void Answered();
};
