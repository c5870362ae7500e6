/*
 * Links the scene's chains to the mission service, which Update looks for until it is found.
 * Registration activates the chain whose idMission equals the mission's Id, and the mission's
 * completion or failure deactivates it and empties missionCurentOnMap.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class MissionActiveCotroller;
class MissionSystem;
struct Mission;

// The scene's map chains; a registered mission's chain is shown and its completion hides it.
class MissionActiveOnMapController : public engine::Component {
    GT_TYPE(MissionActiveOnMapController, engine::Component)
public:
    static MissionActiveOnMapController* Instance();

    std::vector<engine::Ref<MissionActiveCotroller>> listMissionOnMap;
    engine::Ref<MissionActiveCotroller> missionCurentOnMap;

    engine::Event<> OnDoMission;
    engine::Event<const std::string&> OnCompletedMission;

    void FindMissionToActive(Mission* mission);
    void TurnOffAllMissionOnMap();
    MissionActiveCotroller* GetCurrentMissionOnMap() const { return missionCurentOnMap.Get(); }
    // Also removes the Completed handler that Start added, so after this call raising
    // OnCompletedMission no longer hides a chain.
    void CleanEvent() {
        OnDoMission.Clear();
        OnCompletedMission.Clear();
    }

protected:
    void Start() override;
    void Update() override;

private:
    void Completed(const std::string& id);
    engine::Ref<MissionSystem> service_;
};
