#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/FrameTrace.h"
#include "tests/support/WorldFixture.h"

namespace {

// One frame of the trace's helicopter member.
struct HeliFrame {
    double time = 0;
    float altitude = 0, lift = 0, weight = 0;
    glm::vec3 velocity{0};
    float Horizontal() const { return std::hypot(velocity.x, velocity.z); }
};

// The Heliport scene flown by content/input/HeliportFlight.json, read back through the frame trace.
class HeliportFlight : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        auto* input = World().AddSystem(std::make_unique<engine::InputSystem>());
        const std::string script =
            (engine::ContentDatabase::Get().Root() / "input/HeliportFlight.json").string();
        ASSERT_TRUE(input->RunScriptFile(script)) << script;
        ASSERT_NE(World().Scenes().LoadScene("Heliport"), nullptr);
    }
    // Steps to the given time, keeping each frame's sample.
    void RunTo(double seconds) {
        while (tape.empty() || tape.back().time < seconds) {
            StepFrames(1);
            const engine::Value v = FrameTrace::Sample(World());
            const engine::Value* h = v.Find("helicopter");
            ASSERT_TRUE(h && h->IsObject()) << "no helicopter in the trace";
            HeliFrame f;
            f.time = v.Find("time")->AsDouble();
            f.altitude = float(h->Find("altitude")->AsDouble());
            f.lift = float(h->Find("lift")->AsDouble());
            f.weight = float(h->Find("weight")->AsDouble());
            const engine::Value& vel = *h->Find("velocity");
            f.velocity = glm::vec3(vel.At(0).AsDouble(), vel.At(1).AsDouble(), vel.At(2).AsDouble());
            tape.push_back(f);
        }
    }
    const HeliFrame& At(double seconds) const {
        for (const HeliFrame& f : tape)
            if (f.time >= seconds) return f;
        return tape.back();
    }
    std::vector<HeliFrame> tape;
};

TEST_F(HeliportFlight, TakesOffHoversSinksFliesAheadAndBrakes) {
    RunTo(0.4);
    const float ground = tape.back().altitude;
    EXPECT_EQ(tape.back().lift, 0) << "the rotors run before any input";

    // Holding W spins up and lifts off inside 6 s, then climbs.
    RunTo(7.5);
    double liftOff = -1;
    for (const HeliFrame& f : tape)
        if (liftOff < 0 && f.altitude > ground + 0.5f) liftOff = f.time;
    ASSERT_GT(liftOff, 0) << "never left the pad";
    EXPECT_LT(liftOff - 0.5, 6.0);
    EXPECT_GT(At(7.5).altitude, ground + 5) << "no climb after lift-off";
    EXPECT_GT(At(7.5).velocity.y, 5.0f);

    // Released: the lift eases back to the weight and stays within 10 N of it.
    RunTo(12.0);
    for (const HeliFrame& f : tape) {
        if (f.time >= 10.5 && f.time < 12.0) ASSERT_NEAR(f.lift, f.weight, 10.0f) << "at " << f.time << " s";
    }

    // Holding S sinks.
    RunTo(13.5);
    EXPECT_LT(At(13.5).velocity.y, -1.0f);
    EXPECT_LT(At(13.5).lift, At(13.5).weight - 5000);

    // A nose-down pitch (with a touch of roll, so it levels itself after) drives it ahead.
    RunTo(18.5);
    float ahead = 0;
    for (const HeliFrame& f : tape) ahead = std::max(ahead, f.velocity.z);
    EXPECT_GT(ahead, 2.0f) << "pitching forward did not move it ahead";
    const float cruise = At(18.5).Horizontal();

    // H brakes the horizontal drift down to about 1 m/s.
    RunTo(26.0);
    EXPECT_LE(At(26.0).Horizontal(), 1.0f) << "from " << cruise << " m/s";
    EXPECT_GT(At(26.0).altitude, ground + 5) << "hit the ground";
}

}  // namespace
