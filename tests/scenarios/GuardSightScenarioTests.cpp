#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "engine/core/Layers.h"
#include "game/characters/CharacterController.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCDetectTargetController.h"
#include "game/player/FrameTrace.h"
#include "tests/support/BootToCity.h"

namespace {

// The two guards at the shop front west of the first start. The player is put in the street in
// front of them and walks north past them and back (content/input/WalkRoundGuards.json); every
// frame the trace's "npcSight" must say what the guards' sight cones and sensor rate allow.
class GuardSight : public gridtown::testing::BootToCity {
protected:
    struct Guard {
        std::string name;
        int state = -1;
        bool seesPlayer = false;
        glm::vec3 position{0};
    };
    struct Sight {
        bool seen = false;
        bool plain = false;  // clear of the cone's edge, the range's edge and the player's own limbs
        float angle = 0;
        std::string meets;
    };
    // What the guard's sensor should answer with the player standing there: in the cone, in
    // range and not behind anything (a sign post on the kerb hides him for a moment).
    Sight Expect(NPCDetectTargetController& sensor, const glm::vec3& guard, const glm::vec3& player) {
        Sight s;
        const glm::vec3 to = player - guard;
        s.angle = glm::degrees(std::acos(glm::dot(glm::normalize(to), sensor.GetTransform().Forward())));
        engine::RaycastHit hit;
        const bool hits = engine::Physics::Linecast(sensor.theEyesOfBot->GetPosition(), player + sensor.deviationOfPoint,
                                                    hit, engine::LayerMask::Everything()) &&
                          hit.collider;
        s.meets = hits ? hit.collider->GetGameObject().GetName() : "nothing";
        const bool clear = hits && hit.collider->GetGameObject().CompareTag("Player");
        // The player's ragdoll bodies follow his animation, after the sensor ran.
        const bool ownBody = hits && hit.collider->GetTransform().Root()->GetGameObject().GetName() ==
                                         Local()->GetGameObject().GetName() + " Ragdoll";
        s.plain = !ownBody && std::abs(s.angle - 45) > 2 && std::abs(glm::length(to) - 15) > 1;
        s.seen = s.angle < 45 && glm::length(to) < 15 && clear;
        return s;
    }
    static std::vector<Guard> ReadGuards(const engine::Value& trace) {
        std::vector<Guard> out;
        const engine::Value* list = trace.Find("npcSight");
        if (!list || !list->IsArray()) return out;
        for (size_t i = 0; i < list->Size(); ++i) {
            const engine::Value& g = list->At(i);
            Guard guard;
            guard.name = g.Find("name")->AsString();
            if (const engine::Value* s = g.Find("state"); s && !s->IsNull()) guard.state = int(s->AsDouble());
            guard.seesPlayer = g.Find("seesPlayer")->AsBool();
            const engine::Value* p = g.Find("position");
            guard.position = {p->At(0).AsDouble(), p->At(1).AsDouble(), p->At(2).AsDouble()};
            out.push_back(guard);
        }
        return out;
    }
};

TEST_F(GuardSight, GuardsPickThePlayerUpAndLoseHimFrameByFrame) {
    const std::vector<NPCDetectTargetController*> sensors = World().FindObjectsOfType<NPCDetectTargetController>();
    ASSERT_EQ(sensors.size(), 2u);
    for (NPCDetectTargetController* sensor : sensors) {
        const NPCBrainStateMachine* brain = sensor->GetComponent<NPCBrainStateMachine>();
        ASSERT_NE(brain, nullptr);
        EXPECT_TRUE(brain->IsInitialized()) << "hand-placed brains start themselves";
    }
    // In the street beside the kerb in front of the guards, south of them, facing north.
    const glm::vec3 guardsAt = sensors[0]->GetTransform().GetPosition();
    Local()->MoveController()->SetPositionAndRotation({guardsAt.x + 4, 0, guardsAt.z - 16}, glm::quat(1, 0, 0, 0));
    StepSeconds(0.5f);
    auto* input = World().GetSystem<engine::InputSystem>();
    ASSERT_NE(input, nullptr);
    const std::string script = (engine::ContentDatabase::Get().Root() / "input/WalkRoundGuards.json").string();
    ASSERT_TRUE(input->RunScriptFile(script)) << script;

    std::vector<bool> previous(2, false);
    glm::vec3 lastPlayer(0);
    int pickedUp[2] = {0, 0}, lost[2] = {0, 0}, checked = 0;
    for (int frame = 0; frame < 60 * 19; ++frame) {
        StepFrames(1);
        const engine::Value trace = FrameTrace::Sample(World());
        const std::vector<Guard> guards = ReadGuards(trace);
        ASSERT_EQ(guards.size(), 2u);
        const glm::vec3 player = Local()->GetTransform().GetPosition();
        if (frame == 0) lastPlayer = player;
        for (size_t g = 0; g < 2; ++g) {
            const Guard& guard = guards[g];
            EXPECT_EQ(guard.state, 13) << guard.name << " runs its patrol state, frame " << frame;
            NPCDetectTargetController* sensor = sensors[g];
            const bool searched = sensor->currentUpdateRate == sensor->botDetectUpdateRate;
            if (!searched) {
                EXPECT_EQ(guard.seesPlayer, previous[g]) << guard.name << " keeps its list between searches, frame " << frame;
            } else {
                // The player moves in the frame update, before or after the sensor, so a plain
                // answer is one that holds at the last frame's position and at this one.
                const Sight now = Expect(*sensor, guard.position, player), before = Expect(*sensor, guard.position, lastPlayer);
                if (now.plain && before.plain && now.seen == before.seen) {
                    EXPECT_EQ(guard.seesPlayer, now.seen) << guard.name << " at frame " << frame << ", angle " << now.angle
                                                          << ", sight line meets " << now.meets;
                    ++checked;
                }
            }
            if (guard.seesPlayer && !previous[g]) ++pickedUp[g];
            if (!guard.seesPlayer && previous[g]) ++lost[g];
            previous[g] = guard.seesPlayer;
        }
        lastPlayer = player;
    }
    for (int g = 0; g < 2; ++g) {
        // North past them and back south: picked up and lost at least once each way.
        EXPECT_GE(pickedUp[g], 2) << "guard " << g;
        EXPECT_GE(lost[g], 2) << "guard " << g;
        EXPECT_FALSE(previous[g]) << "guard " << g << " has lost him at the end";
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
