#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/missions/story/Mission.h"
#include "game/missions/story/MissionSystem.h"

// The story missions' entry point (Instance); its missionSystem is the service.
class ActivitySystem : public engine::Component {
    GT_TYPE(ActivitySystem, engine::Component)
public:
    static ActivitySystem* Instance();

    engine::Ref<MissionSystem> missionSystem;

    void Initialize();
    void OnDestination(const std::string& taskId, const std::string& paramCheck);
    void LogActivity(const std::vector<ActivityLog>& logs);
    std::vector<std::string> GetListIdOfAllMissionCompleted();
    // Whether the gameplay tutorial has told the service it ended.
    bool IsTutorialDone() const;

protected:
    void Start() override;
};
