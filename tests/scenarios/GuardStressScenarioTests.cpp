#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterController.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCAnimator.h"
#include "game/framework/CameraManager.h"
#include "game/framework/AnimationData.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/audio/SoundManager.h"
#include "game/npc/stress/CharacterReaction.h"
#include "game/npc/stress/NPCSoundController.h"
#include "game/player/FrameTrace.h"
#include "tests/support/BootToCity.h"

namespace {

constexpr int kReactionLayer = AnimationHelper::OTHER_LAYER;

// The two guards by the first start. The player stands south of them facing away and fires a
// short burst from 35, 15 and 5 m (content/input/ShootNearGuards.json); every frame the trace's
// "npcStress" must follow the guards' nerves: no stress from afar, a minor flinch, then a mild one,
// the reaction layer rising at most 2 per second while they react, and the level the stress says.
class GuardStress : public gridtown::testing::BootToCity {
protected:
    struct Guard {
        std::string name;
        int stress = 0;
        int level = -1;
        bool reacting = false;
        float layer = 0;
        bool talking = false;
    };
    static std::vector<Guard> ReadGuards(const engine::Value& trace) {
        std::vector<Guard> out;
        const engine::Value* list = trace.Find("npcStress");
        if (!list || !list->IsArray()) return out;
        for (size_t i = 0; i < list->Size(); ++i) {
            const engine::Value& g = list->At(i);
            Guard guard;
            guard.name = g.Find("name")->AsString();
            if (!IsGuard(guard.name)) continue;  // the crowd carries the same reaction model
            guard.stress = int(g.Find("stress")->AsDouble());
            if (const engine::Value* l = g.Find("level"); !l->IsNull()) guard.level = int(l->AsDouble());
            guard.reacting = g.Find("reacting")->AsBool();
            if (const engine::Value* w = g.Find("layer4"); !w->IsNull()) guard.layer = float(w->AsDouble());
            guard.talking = g.Find("talking")->AsBool();
            out.push_back(guard);
        }
        return out;
    }
    static bool IsGuard(const std::string& name) { return name.rfind("Guard_", 0) == 0; }
    // The two placed guards' reaction models, in creation order.
    std::vector<CharacterReaction*> GuardReactions() {
        std::vector<CharacterReaction*> out;
        for (CharacterReaction* r : World().FindObjectsOfType<CharacterReaction>())
            if (IsGuard(r->GetGameObject().GetName())) out.push_back(r);
        return out;
    }
    static int LevelOf(int stress) {
        const float ratio = float(stress) / 120.0f;
        return ratio <= 0 ? -1 : ratio < 0.3f ? 0 : ratio < 0.8f ? 1 : 2;
    }
    glm::vec3 GuardsAt() {
        return GuardReactions()[0]->GetTransform().GetPosition();
    }
    // South of the guards at that distance, facing south, away from them.
    void StandSouth(float distance) {
        const glm::vec3 at = GuardsAt();
        Local()->MoveController()->SetPositionAndRotation(
            {at.x, 0, at.z - distance}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        AimAway();
    }
    // The rifle fires where the camera looks, not where the body faces: the camera turns south
    // too, on its low rig, so every shot climbs into open sky and is heard as a miss.
    static void AimAway() {
        if (CameraManager* cameras = CameraManager::Instance()) cameras->CustomSetPosCamTPS(180, 0);
    }
};

TEST_F(GuardStress, GuardsFlinchByDistanceAndCalmDownFrameByFrame) {
    const std::vector<CharacterReaction*> reactions = GuardReactions();
    ASSERT_EQ(reactions.size(), 2u);
    auto* input = World().GetSystem<engine::InputSystem>();
    ASSERT_NE(input, nullptr);
    const std::string script =
        (engine::ContentDatabase::Get().Root() / "input/ShootNearGuards.json").string();
    ASSERT_TRUE(input->RunScriptFile(script)) << script;

    std::vector<Guard> last = ReadGuards(FrameTrace::Sample(World()));
    ASSERT_EQ(last.size(), 2u);
    int maxLevel[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    int reactedFrames[2] = {0, 0};  // within the current phase
    int fullAfterHalfASecond[2] = {0, 0};
    const float dt = engine::Time::FixedDeltaTime();  // the fixture steps frames of one physics step
    const int perSecond = int(std::lround(1 / dt));
    for (int frame = 0; frame < perSecond * 14; ++frame) {
        const float t = float(frame) / float(perSecond);
        if (frame == perSecond * 1 || frame == perSecond * 5 || frame == perSecond * 9) {
            StandSouth(frame == perSecond ? 35 : frame == perSecond * 5 ? 15 : 5);
            // Lowered, as a skin lowers it between reactions, so each rise shows.
            for (CharacterReaction* r : reactions)
                r->GetGameObject().GetComponentInChildren<NPCAnimator>()->Player()->SetLayerWeight(
                    kReactionLayer, 0);
            last = ReadGuards(FrameTrace::Sample(World()));
            reactedFrames[0] = reactedFrames[1] = 0;
        }
        const int phase = t < 5 ? 0 : t < 9 ? 1 : 2;
        if (frame >= perSecond) AimAway();
        StepFrames(1);
        const std::vector<Guard> guards = ReadGuards(FrameTrace::Sample(World()));
        ASSERT_EQ(guards.size(), 2u);
        for (size_t g = 0; g < 2; ++g) {
            const Guard& now = guards[g];
            const Guard& before = last[g];
            SCOPED_TRACE(now.name + " at frame " + std::to_string(frame));
            EXPECT_EQ(now.level, LevelOf(now.stress)) << "the level the stress says";
            if (phase == 0) EXPECT_EQ(now.stress, 0) << "gunfire 35 m away leaves them calm";
            // Stress only falls by the decay, one point per tick.
            EXPECT_GE(now.stress, before.stress - 1);
            if (now.reacting) {
                if (++reactedFrames[g] == 26) {
                    EXPECT_FLOAT_EQ(now.layer, 1) << "full half a second in";
                    ++fullAfterHalfASecond[g];
                }
                EXPECT_GE(now.layer, before.layer - 1e-5f);
                // The frame a reaction starts, its clip's 0.2 s cross-fade lifts the layer too.
                const float fade = before.reacting ? 0 : dt / 0.2f;
                EXPECT_LE(now.layer, before.layer + 2 * dt + fade + 1e-4f)
                    << "the reaction layer rises at 2 per second";
            } else {
                EXPECT_FLOAT_EQ(now.layer, before.layer)
                    << "nothing lowers the layer of a guard without a skin";
            }
            maxLevel[phase][g] = std::max(maxLevel[phase][g], now.level);
        }
        last = guards;
    }
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(maxLevel[0][g], -1);
        EXPECT_GE(maxLevel[1][g], 0) << "a reaction to the shots from 15 m";
        EXPECT_GE(maxLevel[2][g], 1) << "a stronger one from 5 m";
        EXPECT_GE(fullAfterHalfASecond[g], 1) << "the layer reached full half a second into a reaction";
    }
}

TEST_F(GuardStress, GuardsChatterOnlyNearTheCameraAndCryOutOnceWhenHit) {
    int enabled = 0;
    for (CharacterReaction* guard : GuardReactions())
        if (const NPCSoundController* v = guard->GetGameObject().GetComponentInChildren<NPCSoundController>())
            enabled += v->IsEnabled() ? 1 : 0;
    ASSERT_EQ(enabled, 2) << "the guards talk";
    auto count = [&](float seconds, bool expectNear) {
        std::vector<Guard> last = ReadGuards(FrameTrace::Sample(World()));
        int lines = 0;
        for (int frame = 0; frame < int(std::lround(seconds / engine::Time::FixedDeltaTime())); ++frame) {
            StepFrames(1);
            const std::vector<Guard> guards = ReadGuards(FrameTrace::Sample(World()));
            const glm::vec3 cam = engine::Camera::Main()->GetTransform().GetPosition();
            for (size_t g = 0; g < guards.size(); ++g) {
                if (!guards[g].talking || last[g].talking) continue;
                ++lines;
                const float d = glm::distance(
                    cam, GuardReactions()[g]->GetTransform().GetPosition());
                EXPECT_EQ(d <= 30, expectNear)
                    << guards[g].name << " began a line with the camera " << d << " m away";
            }
            last = guards;
        }
        return lines;
    };
    StandSouth(60);
    StepSeconds(1);
    EXPECT_EQ(count(10, false), 0) << "out of hearing";
    StandSouth(6);
    const int near = count(10, true);
    EXPECT_GE(near, 2) << "both guards say something within ten seconds";

    // A hit: the first cry of pain follows about half a second later, once.
    const SoundItem* cry1 = SoundManager::Instance()->FindSound("talk_pain_1");
    const SoundItem* cry2 = SoundManager::Instance()->FindSound("talk_pain_2");
    ASSERT_TRUE(cry1 && cry2);
    auto crying = [&] {
        int n = 0;
        for (AudioPoolObj* pooled : World().FindObjectsOfType<AudioPoolObj>())
            if (engine::AudioSource* s = pooled->AudioSource();
                s && s->IsPlaying() && (s->GetClip() == cry1->AudioClip || s->GetClip() == cry2->AudioClip))
                ++n;
        return n;
    };
    EntityHealth* guard = GuardReactions()[0]->GetComponent<EntityHealth>();
    ASSERT_NE(guard, nullptr);
    bool fatal = false;
    guard->TakeDamage(0, 5, guard->GetTransform().GetPosition() + glm::vec3(0, 1.2f, 0), Local()->id, fatal);
    ASSERT_FALSE(fatal);
    StepSeconds(0.35f);
    EXPECT_EQ(crying(), 0);
    int cries = 0;
    for (int frame = 0; frame < 300; ++frame) {
        const int before = crying();
        StepFrames(1);
        if (crying() > before) ++cries;
    }
    EXPECT_EQ(cries, 1);
}

}  // namespace
