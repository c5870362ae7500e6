/*
 * Checks the 2D physics that belongs to a scene: which pairs of colliders report contact, how
 * bodies move, and what happens to scenes without a 2D world. Field2D makes a scene with its own
 * 2D world and fills it with tagged bodies, and Steps advances that world by hand through
 * Physics2D::Simulate. Recorder components on the bodies log the tag of whatever they meet, so a
 * test can compare whole logs and catch missing as well as repeated enters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Records the enters it is told, as "tag" (collision) or "trigger:tag".
class Recorder : public Component, public ICollisionListener2D {
public:
    std::vector<std::string> log;
    // Holds collisions only, so once triggers are logged too, its indices no longer match those of
    // log.
    std::vector<Collision2D> hits;
    void OnCollisionEnter2D(const Collision2D& c) override {
        log.push_back(c.gameObject->GetTag());
        hits.push_back(c);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        log.push_back("trigger:" + other.GetGameObject().GetTag());
    }
};

// Static stands for a collider with no Rigidbody2D at all, as Body adds one only for the other two
// kinds.
enum class Kind { Dynamic, Kinematic, Static };

struct Field2D {
    World world;
    Scene* scene = nullptr;
    Field2D() {
        scene = world.Scenes().CreateScene("minigame_scene");
        // Has to come before any body is added, because colliders created in a scene without a 2D
        // world stay inert.
        Physics2D::CreateWorld(*scene);
    }
    GameObject* Body(const char* tag, glm::vec2 pos, Kind kind, bool trigger = false, bool circle = false) {
        GameObject* go = scene->CreateObject(tag);
        go->SetTag(tag);
        go->GetTransform().SetPosition(glm::vec3(pos, 0));
        if (kind != Kind::Static) {
            // The body type is set before the collider is added and before the first step, so the
            // object never simulates as the wrong kind.
            auto* rb = go->AddComponent<Rigidbody2D>();
            rb->bodyType = kind == Kind::Dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic;
        }
        Collider2D* c = nullptr;
        if (circle) {
            c = go->AddComponent<CircleCollider2D>();
        } else {
            c = go->AddComponent<BoxCollider2D>();
        }
        c->isTrigger = trigger;
        return go;
    }
    void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Physics2D::Simulate(scene, dt);
    }
};

// One row of the contact table. The trigger flag applies to the target only and the circle flag to
// the mover only; the target is a box in every row.
struct ContactCase {
    const char* name;
    Kind mover;
    Kind target;
    bool trigger;
    bool circle;
    std::vector<std::string> moverSees;  // what the moving side's recorder logs
};

// The mover starts 2 m to the left of the target and is carried across it: by gravity-free
// velocity when dynamic, by writing its transform when kinematic.
TEST(Physics2DTest, ContactTable) {
    const std::vector<ContactCase> cases = {
        {"dynamic hits static", Kind::Dynamic, Kind::Static, false, false, {"Target"}},
        {"dynamic circle hits static", Kind::Dynamic, Kind::Static, false, true, {"Target"}},
        {"kinematic by transform hits static", Kind::Kinematic, Kind::Static, false, false, {"Target"}},
        {"kinematic circle by transform hits static", Kind::Kinematic, Kind::Static, false, true, {"Target"}},
        {"kinematic enters static trigger", Kind::Kinematic, Kind::Static, true, false, {"trigger:Target"}},
        {"kinematic hits kinematic", Kind::Kinematic, Kind::Kinematic, false, false, {"Target"}},
        {"dynamic enters static trigger", Kind::Dynamic, Kind::Static, true, false, {"trigger:Target"}},
        {"dynamic hits kinematic", Kind::Dynamic, Kind::Kinematic, false, false, {"Target"}},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps bodies and logs of earlier rows out of this one.
        Field2D f;
        GameObject* target = f.Body("Target", {0, 0}, c.target, c.trigger);
        GameObject* mover = f.Body("Mover", {-2, 0}, c.mover, false, c.circle);
        auto* seen = mover->AddComponent<Recorder>();
        auto* targetSeen = target->AddComponent<Recorder>();
        if (c.mover == Kind::Dynamic) {
            mover->GetComponent<Rigidbody2D>()->gravityScale = 0;
            mover->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
        }
        // Both ways of moving cover 0.1 m per step, 5 m/s * 0.02 s or a direct write. Over 30
        // steps that is 3 m, from x = -2 to x = 1 if nothing stops the mover, so it passes the
        // target's centre at 0.
        for (int i = 0; i < 30; ++i) {
            if (c.mover == Kind::Kinematic) {
                glm::vec3 p = mover->GetTransform().GetPosition();
                mover->GetTransform().SetPosition(p + glm::vec3(0.1f, 0, 0));
            }
            f.Steps(1);
        }
        // Comparing the whole log also fails on a second enter while the two stay in contact.
        EXPECT_EQ(seen->log, c.moverSees);
        ASSERT_EQ(targetSeen->log.size(), 1u);  // the other side hears it once too
        EXPECT_EQ(targetSeen->log[0], c.trigger ? "trigger:Mover" : "Mover");
        if (!c.trigger) {
            ASSERT_FALSE(seen->hits[0].contacts.empty());
            // The normal points from the target toward the mover (it came from the left).
            EXPECT_LT(seen->hits[0].contacts[0].normal.x, -0.9f);
            EXPECT_GT(targetSeen->hits[0].contacts[0].normal.x, 0.9f);
        }
    }
}

TEST(Physics2DTest, StaticCollidersNeverMeet) {
    Field2D f;
    GameObject* a = f.Body("A", {0, 0}, Kind::Static);
    // The centres are just 0.5 m apart, and neither object has a Rigidbody2D.
    f.Body("B", {0.5f, 0}, Kind::Static);
    auto* seen = a->AddComponent<Recorder>();
    f.Steps(5);
    EXPECT_TRUE(seen->log.empty());
}

TEST(Physics2DTest, DynamicBodyFallsAndWritesItsTransformBack) {
    Field2D f;
    GameObject* ball = f.Body("Ball", {0, 5}, Kind::Dynamic, false, true);
    f.Steps(10);
    EXPECT_LT(ball->GetTransform().GetPosition().y, 5.0f);
    Physics2D::SetGravity(f.scene, {0, 0});
    // Turning gravity off does not remove the speed gained in the fall, so the velocity is cleared
    // too. After that the height must not change at all.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    const float y = ball->GetTransform().GetPosition().y;
    f.Steps(10);
    EXPECT_FLOAT_EQ(ball->GetTransform().GetPosition().y, y);
}

TEST(Physics2DTest, ForceActsDuringTheNextStepOnly) {
    Field2D f;
    Physics2D::SetGravity(f.scene, {0, 0});
    GameObject* go = f.Body("Puck", {0, 0}, Kind::Dynamic, false, true);
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->mass = 2;
    f.Steps(1);  // the body exists
    rb->AddForce({10, 0});
    EXPECT_FLOAT_EQ(rb->GetVelocity().x, 0);  // nothing before the step
    f.Steps(1, 0.1f);
    EXPECT_NEAR(rb->GetVelocity().x, 0.5f, 1e-4f);  // a = F/m = 5 for 0.1 s
    // If the force stayed on, three more steps would add 0.5 each and end at 2.0.
    f.Steps(3, 0.1f);
    EXPECT_NEAR(rb->GetVelocity().x, 0.5f, 1e-4f);  // then it coasts
}

TEST(Physics2DTest, FrozenAxisStaysPut) {
    Field2D f;
    GameObject* go = f.Body("Bead", {1, 3}, Kind::Dynamic, false, true);
    // Gravity is left on, so only the constraint holds y at 3. The free axis still moves: 2 m/s
    // over 10 steps of 0.02 s is 0.4 m, from x = 1 to about 1.4.
    go->GetComponent<Rigidbody2D>()->constraints = kFreeze2DPositionY;
    go->GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
    f.Steps(10);
    EXPECT_FLOAT_EQ(go->GetTransform().GetPosition().y, 3);
    EXPECT_GT(go->GetTransform().GetPosition().x, 1.2f);
}

TEST(Physics2DTest, EachSceneHasItsOwnWorldAndLosesItWithTheScene) {
    Field2D f;
    Scene* other = f.world.Scenes().CreateScene("other");
    Physics2D::CreateWorld(*other);
    GameObject* here = f.Body("Here", {0, 5}, Kind::Dynamic, false, true);
    GameObject* there = other->CreateObject("There");
    there->GetTransform().SetPosition(glm::vec3(0, 5, 0));
    there->AddComponent<Rigidbody2D>();
    there->AddComponent<CircleCollider2D>();

    f.Steps(5);  // only the first scene's world
    EXPECT_LT(here->GetTransform().GetPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(there->GetTransform().GetPosition().y, 5.0f);
    EXPECT_EQ(Physics2D::StepCount(other), 0);

    // The unload is asynchronous, so frames are stepped before the check. Simulate then returns
    // false for the unloaded scene, while the first scene's world still steps.
    f.world.Scenes().UnloadSceneAsync(other);
    f.world.StepFrames(2);
    EXPECT_FALSE(Physics2D::Simulate(other, 0.02f));
    EXPECT_TRUE(Physics2D::Simulate(f.scene, 0.02f));
}

TEST(Physics2DTest, ColliderOutsideAnyWorldStaysInertWithOneWarning) {
    World world;
    Scene* plain = world.Scenes().CreateScene("plain");
    // Capturing starts before the objects are made, because the warning comes while components are
    // added. Three objects with two components each must still give a single line.
    gridtown::testing::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = plain->CreateObject("loose");
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<BoxCollider2D>();
    }
    int warnings = 0;
    for (const auto& l : log.lines)
        if (l.find("2D world") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(Physics2D::Simulate(plain, 0.02f));
}

}  // namespace
