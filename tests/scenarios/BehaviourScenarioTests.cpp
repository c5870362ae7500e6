/*
 * Checks how the city's walkers react to danger by reading the state number of their brains after
 * each simulated frame. One test runs a scripted burst near a crowd, keeps a record of what each
 * nearby walker was seen doing and judges the records once the loop is over; the other hurts one
 * armed walker and waits for the player to lose health. Both pick walkers by state and distance,
 * then place the player relative to the one they found, since the positions come from the running
 * city.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterController.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/AIBaseState.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/stress/CharacterReaction.h"
#include "tests/support/BootToCity.h"

namespace {

// Brain state numbers of the pedestrian graph.
constexpr int kPatrol = 13, kStop = 14, kFlee = 12, kArmedPatrol = 23, kFight = 3;

// A brain with no current state gives -1, which matches none of the numbers above, so Walkers
// leaves it out.
int StateOf(const NPCBrainStateMachine& brain) {
    return brain.CurrentState() ? brain.CurrentState()->runtimeID : -1;
}

class BehavioursInTheCity : public gridtown::testing::BootToCity {
protected:
    // Live walkers in one of the states, nearest first.
    std::vector<NPCBrainStateMachine*> Walkers(std::initializer_list<int> states, const glm::vec3& around) {
        // Agents without a brain are skipped, and the list is empty when nothing matches, so
        // callers check its size before indexing.
        std::vector<NPCBrainStateMachine*> out;
        for (PedestrianAgent* agent : World().FindObjectsOfType<PedestrianAgent>())
            if (auto* brain = agent->GetComponent<NPCBrainStateMachine>())
                if (std::find(states.begin(), states.end(), StateOf(*brain)) != states.end()) out.push_back(brain);
        std::sort(out.begin(), out.end(), [&](auto* a, auto* b) {
            return glm::distance(a->GetTransform().GetPosition(), around) <
                   glm::distance(b->GetTransform().GetPosition(), around);
        });
        return out;
    }
    void PlacePlayer(const glm::vec3& at, float yawDegrees) {
        // Yaw turns about the vertical axis; 0 is the unrotated pose, looking along +z.
        Local()->MoveController()->SetPositionAndRotation(
            at, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    }
};

// A rifle burst into the pavement beside walkers: the near ones stop and face the noise or
// flinch and then sprint at 4 along their path; all of them come back to their walk calm.
TEST_F(BehavioursInTheCity, GunfireStopsAndTurnsTheWalkersAndTheyComeBackCalm) {
    const std::vector<NPCBrainStateMachine*> walkers = Walkers({kPatrol}, Local()->GetTransform().GetPosition());
    ASSERT_GE(walkers.size(), 10u);
    const glm::vec3 centre = walkers[0]->GetTransform().GetPosition();
    // South of the nearest walker, facing it, the camera on its high rig: the burst strikes the
    // pavement between them.
    const glm::vec3 shooter = centre + glm::vec3(0, 0, -6);
    PlacePlayer(shooter, 0);
    auto* input = World().GetSystem<engine::InputSystem>();
    const std::string script = (engine::ContentDatabase::Get().Root() / "input/ShootNearCrowd.json").string();
    ASSERT_TRUE(input->RunScriptFile(script)) << script;

    struct Seen {
        // Flags only go from false to true and the times stay at -1 until first set, so a
        // behaviour seen for a single frame still counts at the end.
        bool stopped = false, faced = false, fled = false, sprinted = false, calm = false;
        float fleeStart = -1, sprintStart = -1;
    };
    std::map<NPCBrainStateMachine*, Seen> seen;
    std::vector<NPCBrainStateMachine*> near;
    // Queried again around the shooter, because the first list was ordered by distance from where
    // the player stood before. Only walkers within 20 are followed.
    for (NPCBrainStateMachine* w : Walkers({kPatrol}, shooter))
        if (glm::distance(w->GetTransform().GetPosition(), shooter) < 20) near.push_back(w);
    ASSERT_GE(near.size(), 3u);
    // With a fixed step of 0.02 s this is 50. Rounding matters because the float quotient can fall
    // just short of the whole number, which a plain cast would cut to 49.
    const int perSecond = int(std::lround(1 / engine::Time::FixedDeltaTime()));
    for (int frame = 0; frame < perSecond * 90; ++frame) {
        if (CameraManager* cameras = CameraManager::Instance()) cameras->CustomSetPosCamTPS(0, 1);
        StepFrames(1);
        const float t = float(frame + 1) / float(perSecond);
        // The first three seconds never count as calm, since walkers that have not reacted yet
        // would otherwise pass.
        bool allCalm = t > 3;
        for (NPCBrainStateMachine* w : near) {
            Seen& s = seen[w];
            const int state = StateOf(*w);
            const glm::vec3 toNoise = w->ReactionSystem()->LastReactionPos() - w->GetTransform().GetPosition();
            if (state == kStop) {
                s.stopped = true;
                // Height is dropped so only the heading counts, and the 0.5 limit avoids
                // normalising a near-zero vector. A dot product above 0.9 means facing within
                // about 26 degrees of the noise.
                glm::vec3 flat(toNoise.x, 0, toNoise.z);
                if (glm::length(flat) > 0.5f && glm::dot(glm::normalize(flat), w->GetTransform().Forward()) > 0.9f)
                    s.faced = true;
            }
            if (state == kFlee) {
                if (!s.fled) s.fleeStart = t;
                s.fled = true;
                if (w->MoveSystem()->_speed == 4 && w->MoveSystem()->IsSprint() && s.sprintStart < 0) {
                    s.sprintStart = t;
                    s.sprinted = true;
                }
            }
            // Calm needs an earlier stop or flight: a walker still on its first patrol has not
            // come back from anything.
            if ((s.stopped || s.fled) && state == kPatrol && !w->ReactionSystem()->OnHighStress()) s.calm = true;
            // A walker that never reacted does not hold up the loop; one that did must be calm
            // first.
            allCalm &= !(s.stopped || s.fled) || s.calm;
        }
        // Even with all calm, the loop runs past ten seconds so that late reactions are seen.
        if (allCalm && frame > perSecond * 10) break;
    }
    int stopped = 0, faced = 0, fled = 0;
    for (NPCBrainStateMachine* w : near) {
        const Seen& s = seen[w];
        SCOPED_TRACE(w->GetGameObject().GetName());
        stopped += s.stopped;
        faced += s.faced;
        fled += s.fled;
        if (s.fled) {
            EXPECT_TRUE(s.sprinted) << "ran at 4 with sprint";
            // A walker that fled without sprinting keeps sprintStart at -1, so the difference is
            // negative and this fails as well.
            EXPECT_GE(s.sprintStart - s.fleeStart, 0.4f) << "after the flinch";
        }
        if (s.stopped || s.fled) {
            EXPECT_TRUE(s.calm) << "came back to its walk calm";
        }
    }
    EXPECT_GE(stopped, 1);
    EXPECT_GE(faced, 1) << "stood facing the shots";
    EXPECT_GE(fled, 1) << "someone near the shots ran";
}

// Hurt by the player, an armed walker faces the player, takes its weapon and fights: the
// player loses health.
TEST_F(BehavioursInTheCity, AnArmedWalkerFightsBackWhenThePlayerHurtsIt) {
    std::vector<NPCBrainStateMachine*> armed = Walkers({kArmedPatrol}, Local()->GetTransform().GetPosition());
    ASSERT_FALSE(armed.empty()) << "every third path's walkers are armed";
    NPCBrainStateMachine* npc = armed[0];
    EntityHealth* mine = Local()->CharacterHealth<EntityHealth>();
    const float before = mine->currentHP();
    const glm::vec3 at = npc->GetTransform().GetPosition();
    // The player stands 1.2 in front of the walker, so it can be hit without a long chase.
    PlacePlayer(at + npc->GetTransform().Forward() * 1.2f, 0);
    bool fatal = false;
    // The damage goes straight to the walker's health under the player's id, so the cause of the
    // fight does not depend on the player landing a blow.
    npc->HealthSystem()->TakeDamage(0, 5, at, Local()->id, fatal);
    int fightFrames = 0;
    bool armedUp = false;
    // Stops at the first loss of health, or after 400 frames, which is 8 s at 50 steps a second.
    for (int frame = 0; frame < 50 * 8 && mine->currentHP() >= before; ++frame) {
        StepFrames(1);
        fightFrames += StateOf(*npc) == kFight;
        armedUp |= npc->CombatSystem()->IsCombative;
    }
    EXPECT_GT(fightFrames, 0);
    EXPECT_TRUE(armedUp);
    EXPECT_LT(mine->currentHP(), before) << "it struck or shot the player";
}

}  // namespace
