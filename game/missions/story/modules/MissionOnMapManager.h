#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/missions/story/StoryMissionTypes.h"

class MissionOnMapData;
class MissionSystem;
struct Mission;
namespace engine {
class NavMeshSurface;
}

// Loads a listed mission's scene together with its navigation mesh, and unloads it again. Bound
// to the story service: a registered mission with an entry loads, a closed mission scene unloads.
class MissionOnMapManager : public engine::Component {
    GT_TYPE(MissionOnMapManager, engine::Component)
public:
    static MissionOnMapManager* Instance();

    std::vector<std::shared_ptr<MissionOnMapData>> listMissionsOnMap;
    std::shared_ptr<MissionOnMapData> currentMissionOnMapData;
    // The mesh the entries replace; unset: the first one in the world.
    engine::Ref<engine::NavMeshSurface> navMeshSurface;

    engine::Event<const std::string&>& OnActiveMission() { return onActiveMission_; }
    engine::Event<>& OnEndMission() { return onEndMission_; }

    void Initialize();
    void ClearAllEvent();
    void ActiveMissionOnMapByID(const std::string& id);
    void EndMissionOnMap();
    bool IsBound() const { return bound_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnRegistered(Mission* mission);
    void OnSceneClosed(MissionEndType type);
    engine::NavMeshSurface* Surface();

    engine::Event<const std::string&> onActiveMission_;
    engine::Event<> onEndMission_;
    engine::Ref<MissionSystem> service_;
    bool bound_ = false;
};
