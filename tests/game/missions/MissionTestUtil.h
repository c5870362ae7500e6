#pragma once
// Small missions built in code, a service in a bare world, and a short summary of the stored
// registry ("A:2/21/0": id, mission status, each task's status, current task index).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/missions/side/KillTargetTask.h"
#include "game/missions/side/MissionBuilder.h"
#include "game/missions/side/MissionManager.h"
#include "game/missions/side/MissionRegistryJson.h"
#include "game/missions/side/MoveToTargetTask.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {

// A kill mission of `tasks` targets, fresh from the builder.
inline MissionCore::MissionPtr KillMission(const std::string& id, int tasks = 2) {
    MissionCore::MissionBuilder builder;
    builder.CreateMissionInformation("Title " + id, "Text " + id);
    for (int i = 0; i < tasks; ++i) {
        auto t = std::make_shared<MissionCore::KillTargetTask>();
        t->spawnPosition = glm::vec3(static_cast<float>(i), 0, 1);
        builder.AddTask("task" + std::to_string(i), t);
    }
    return builder.Build(id);
}

inline std::string Summary(const MissionCore::MissionRegistry& registry) {
    std::string out;
    registry.ForEach([&](const MissionCore::MissionPtr& m) {
        if (!out.empty()) out += ' ';
        out += m->Id + ":" + std::to_string(static_cast<int>(m->statusMission)) + "/";
        for (const auto& t : m->tasks) out += std::to_string(static_cast<int>(t->StatusTask));
        out += "/" + std::to_string(m->currentIndexTask);
    });
    return out;
}

// The summary of what the store holds under "missions"; "<unreadable>" when it does not read.
inline std::string StoredSummary() {
    MissionCore::MissionRegistry read;
    MissionCore::RegistryJson::ReadReport report;
    std::string error;
    if (!MissionCore::RegistryJson::Read(engine::Prefs::GetString(MissionManager::key, "null"), read, report, error))
        return "<unreadable>";
    return Summary(read);
}

class MissionWorld : public WorldFixture {
protected:
    // A service on its own object, started (it loads what the store holds).
    MissionManager* StartService() {
        engine::GameObject* go = CreateObject("SideMissions");
        auto* service = go->AddComponent<MissionManager>();
        StepFrames(1);
        return service;
    }
};

}  // namespace gridtown::testing
