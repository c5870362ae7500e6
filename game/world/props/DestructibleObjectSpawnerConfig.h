#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// Where every spawner prop stands, by profile.
class DestructibleObjectSpawnerConfig : public engine::Asset {
    GT_TYPE(DestructibleObjectSpawnerConfig, engine::Asset)
public:
    struct Profile {
        GT_RECORD(Profile)
    public:
        std::string name;
        int id = 0;
        // A prop object carrying an IDestructibleObject.
        engine::TemplateRef template_;
        // Offset of the culling sphere from the placed position, in world axes.
        glm::vec3 cullingLocalPosition{0};
        float cullingRadius = 1;
        float respawnTime = 0;
    };

    struct SceneProp {
        GT_RECORD(SceneProp)
    public:
        int id = 0;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
    };

    struct ScenePropByProfile {
        GT_RECORD(ScenePropByProfile)
    public:
        std::string comment;
        int profileId = 0;
        std::vector<SceneProp> sceneProps;
    };

    std::vector<Profile> profiles;
    // A flat list the spawner does not read.
    std::vector<SceneProp> sceneProps;
    std::vector<ScenePropByProfile> scenePropByProfiles;

    // Entries in all groups.
    size_t CountSceneProps() const;
    // Writes that count to the log.
    void TestCount() const;
};
