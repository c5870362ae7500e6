/*
 * Holds the mission list, the chosen id and the events for a mission screen; Initialize just loads
 * the list.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

// Forward declarations are enough because the members hold these types through Ref and shared_ptr.
class MissionSystem;
class MissionData;
struct MissionTask;

// Feeds the mission list screen: the scene's missions, the chosen id, the start of it.
class DataMissionUIController : public engine::Component {
    GT_TYPE(DataMissionUIController, engine::Component)
public:
    std::string idChoose;
    engine::Ref<MissionSystem> system;
    std::vector<std::shared_ptr<MissionData>> AvaliableMissions;

    engine::Event<> OnLoadDataMission;
    engine::Event<> OnSetUpDataMission;
    engine::Event<const std::string&> OnSetIdChoose;
    engine::Event<> OnActiveMission;

    void Initialize() { LoadDataMission(); }
    void LoadDataMission();
    void ActiveMission();
    // Hands out the live list, not a copy, so the reference must not outlive this object.
    const std::vector<std::shared_ptr<MissionData>>& GetListAvaliableMissions() const {
        return AvaliableMissions;
    }
    // Stores the id as given, without looking it up in AvaliableMissions.
    void SetIdChoose(const std::string& id) { idChoose = id; }
    void CleanEvent();

protected:
    void Awake() override;
};
