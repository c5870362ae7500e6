#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Skeleton.h"

using namespace engine;

namespace {

float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2 * std::acos(d));
}

// Looping clips that hold one pose (seated in a vehicle, the fist guard) carry on from the pose
// another clip ends or starts in. Across the whole loop the hips must stay at that pose's height
// and the legs keep their bend: a driver who rises mid-loop puts his head through the roof.
TEST(HeldPoseClips, LoopsKeepTheHeldHipsAndLegs) {
    struct Case {
        const char* loop;
        const char* from;  // the clip whose pose the loop holds
        bool fromEnd;      // that pose is the clip's last key (else its first)
        float legDegrees;  // how far the legs may sway from the held pose
    } cases[] = {
        {"anim/character/car_drive", "anim/character/car_enter", true, 1},
        {"anim/character/car_reverse", "anim/character/car_enter", true, 1},
        {"anim/character/bike_drive", "anim/character/bike_enter", true, 1},
        // The guard breathes: a tenth of the idle pose, knees included, but it never stands up.
        {"anim/hands/guard", "anim/hands/punch_left", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        auto loop = AnimationClip::Load(c.loop);
        auto from = AnimationClip::Load(c.from);
        ASSERT_TRUE(loop && from);
        EXPECT_TRUE(loop->loop);
        const float at = c.fromEnd ? from->Length() : 0.0f;
        const BoneCurve* fromHips = from->FindCurve(bones::Hips);
        const BoneCurve* hips = loop->FindCurve(bones::Hips);
        ASSERT_TRUE(fromHips && hips);
        glm::vec3 held;
        ASSERT_TRUE(from->SamplePosition(*fromHips, at, held));
        EXPECT_LT(held.y, 0.93f);  // below standing height

        for (int i = 0; i <= 40; ++i) {
            const float t = loop->Length() * static_cast<float>(i) / 40;
            glm::vec3 p;
            ASSERT_TRUE(loop->SamplePosition(*hips, t, p));
            EXPECT_NEAR(p.y, held.y, 1e-4f) << "t=" << t;
            for (const char* leg :
                 {bones::LeftUpperLeg, bones::RightUpperLeg, bones::LeftLowerLeg, bones::RightLowerLeg}) {
                const BoneCurve* a = loop->FindCurve(leg);
                const BoneCurve* b = from->FindCurve(leg);
                ASSERT_TRUE(a && b) << leg;
                EXPECT_LT(DegreesBetween(loop->SampleRotation(*a, t), from->SampleRotation(*b, at)),
                          c.legDegrees)
                    << leg << " t=" << t;
            }
        }
    }
}

}  // namespace
