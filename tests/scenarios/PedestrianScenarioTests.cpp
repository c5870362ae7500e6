/*
 * Checks that the crowd keeps its size and stays within its radius as the player stands, runs and
 * respawns elsewhere. Each check takes a fresh census, which joins the counts in the frame trace
 * with the positions in the pedestrian system's own records. The limits come from the system's
 * closeDistance, read once at the start.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/input/TouchControls.h"
#include "game/characters/NPCGraphicData.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "game/player/FrameTrace.h"
#include "game/player/PlayerSpawner.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

class PedestriansInTheCity : public gridtown::testing::BootToCity {
protected:
    struct Census {
        int live = 0;
        int pool = 0;
        float farthest = 0;  // of a live record from the player
    };
    // The counts stay 0 when the trace has no value for them, so a missing entry fails the lower
    // limits instead of passing unseen. The distance is taken from the active records only, as an
    // idle record's last position says nothing about the crowd.
    Census Count() {
        const engine::Value v = FrameTrace::Sample(World());
        Census c;
        if (const engine::Value* n = v.Find("pedestrians"); n && !n->IsNull()) c.live = int(n->AsDouble());
        if (const engine::Value* n = v.Find("pedestrianPool"); n && !n->IsNull()) c.pool = int(n->AsDouble());
        const glm::vec3 me = Local()->GetTransform().GetPosition();
        for (const auto& r : PedestrianSystem::Instance()->agentData)
            if (r.Active) c.farthest = std::max(c.farthest, glm::distance(r.AgentLastPos, me));
        return c;
    }
};

TEST_F(PedestriansInTheCity, AtLeastAHundredAndFiftyStandRoundThePlayerWhereverHeWalksOrRespawns) {
    PedestrianSystem* system = PedestrianSystem::Instance();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->IsInitialized());
    // No live pedestrian may be farther from the player than this distance.
    const float release = system->closeDistance;

    Census c = Count();
    EXPECT_GE(c.live, 150);
    EXPECT_GE(c.pool, c.live);
    EXPECT_LT(c.farthest, release);

    // People of both sexes and several outfits stand near the start.
    std::set<int> skins;
    for (const auto& r : system->agentData)
        if (r.Active) skins.insert(r.AgentTypeID);
    EXPECT_GE(skins.size(), 6u);

    // Up the street and back at a run: the population follows, never past the release radius.
    TouchControls::SetAxis("Vertical", 1);
    for (int frame = 0; frame < 600; ++frame) {
        StepFrames(1);
        // Takes the census on frames 59, 119 and so on up to 599, ten times in all.
        if (frame % 60 != 59) continue;
        c = Count();
        EXPECT_GE(c.live, 150) << "frame " << frame;
        // One unit of slack allows for the player moving on between updates of the crowd.
        EXPECT_LT(c.farthest, release + 1) << "frame " << frame;
    }
    TouchControls::SetAxis("Vertical", 0);

    // A respawn across town resets the population round the new place.
    PlayerSpawner* spawner = PlayerSpawner::Instance();
    ASSERT_NE(spawner, nullptr);
    // The new place is 222 units along negative z from wherever the run ended, at the same height.
    const glm::vec3 away = Local()->GetTransform().GetPosition() + glm::vec3(0, 0, -222);
    spawner->SpawnCharacterPlayer(away);
    StepSeconds(0.1f);
    c = Count();
    EXPECT_GE(c.live, 150);
    EXPECT_LT(c.farthest, release);
    // Local() is asked again after the spawn, so this measures the player who is now in control.
    EXPECT_LT(glm::distance(Local()->GetTransform().GetPosition(), away), 2.0f);
}

}  // namespace
