/*
 * Holds a row of zones that starts over whenever its object is enabled and steps forward when a
 * zone reports done. idForTask and valueForTask keep the latest report, and isDone turns true once
 * no further zone follows. Outside code reads this progress through the getters.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CheckInsideZoneController;

// One mission's chain of task zones: only the current zone is shown; a done zone shows the next.
class MissionActiveCotroller : public engine::Component {
    GT_TYPE(MissionActiveCotroller, engine::Component)
public:
    std::string idMission;
    // The order is the play order: entry 0 is shown first, and each finished zone leads to the
    // next index.
    std::vector<engine::Ref<CheckInsideZoneController>> tasks;
    engine::Ref<CheckInsideZoneController> currentTask;
    std::string idForTask;
    std::string valueForTask;
    bool isDone = false;

    CheckInsideZoneController* GetCurrentTaskOnMap() const { return currentTask.Get(); }
    const std::string& GetId() const { return idMission; }
    bool GetStatusMission() const { return isDone; }
    const std::string& GetValueForTask() const { return valueForTask; }
    const std::string& GetIdForTask() const { return idForTask; }

protected:
    void OnEnable() override;

private:
    void OnZoneDone(const std::string& id, const std::string& value);
};
