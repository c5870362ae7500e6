/*
 * Registers the placement asset and its nested records as named fields, and counts the placements.
 * The spawner reads profiles and scenePropByProfiles, matching each group to a profile by id.
 */
#include "game/world/props/DestructibleObjectSpawnerConfig.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(DestructibleObjectSpawnerConfig::Profile, "DestructibleObjectSpawnerConfig.Profile") {
    using P = DestructibleObjectSpawnerConfig::Profile;
    // The field is called "template", but the member needs the trailing underscore because
    // template is a C++ keyword.
    t.Field("name", &P::name)
        .Field("id", &P::id)
        .Field("template", &P::template_)
        .Field("cullingLocalPosition", &P::cullingLocalPosition)
        .Field("cullingRadius", &P::cullingRadius)
        .Field("respawnTime", &P::respawnTime);
}

GT_DEFINE_TYPE(DestructibleObjectSpawnerConfig::SceneProp, "DestructibleObjectSpawnerConfig.SceneProp") {
    using S = DestructibleObjectSpawnerConfig::SceneProp;
    t.Field("id", &S::id).Field("position", &S::position).Field("rotation", &S::rotation);
}

GT_DEFINE_TYPE(DestructibleObjectSpawnerConfig::ScenePropByProfile, "DestructibleObjectSpawnerConfig.ScenePropByProfile") {
    using G = DestructibleObjectSpawnerConfig::ScenePropByProfile;
    t.Field("comment", &G::comment).Field("profileId", &G::profileId).Field("sceneProps", &G::sceneProps);
}

GT_DEFINE_TYPE(DestructibleObjectSpawnerConfig, "DestructibleObjectSpawnerConfig") {
    using C = DestructibleObjectSpawnerConfig;
    t.Field("profiles", &C::profiles)
        .Field("sceneProps", &C::sceneProps)
        .Field("scenePropByProfiles", &C::scenePropByProfiles);
}

// Adds up the groups only: groups of 3 and 5 entries give 8, whatever the flat sceneProps list
// holds. No groups give 0. The spawner may place fewer, as it skips unknown profiles and stops at
// its limit.
size_t DestructibleObjectSpawnerConfig::CountSceneProps() const {
    size_t total = 0;
    for (const ScenePropByProfile& g : scenePropByProfiles) total += g.sceneProps.size();
    return total;
}

void DestructibleObjectSpawnerConfig::TestCount() const {
    GT_LOG_INFO("DestructibleObjectSpawnerConfig: " << CountSceneProps() << " scene props");
}
