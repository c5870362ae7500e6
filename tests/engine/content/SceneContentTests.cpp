/*
 * Tests how scenes and templates become live objects and how live objects are cloned. Most tests
 * create a World, call InstallContent on it and then load a scene or call Instantiate, which finds
 * the world without being given it. The checks follow one order: objects are built, fields and
 * overrides are set, references are resolved, and then Awake runs. Failed loads must return null,
 * log where the problem is and leave no component alive. Expected values come from the fixture
 * files, so changing those files means changing the numbers here.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "ContentTestTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentScenes.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using namespace contenttest;
using engine::GameObject;
using engine::Transform;

namespace {

// Rotations go through float sines and cosines, so a turned axis gives tiny values where exact
// maths gives 0; exact comparison would fail.
constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

// Returns null when there is no such child, so tests can assert on a missing object.
GameObject* Child(GameObject& go, const std::string& name) {
    Transform* t = go.GetTransform().Find(name);
    return t ? &t->GetGameObject() : nullptr;
}

class SceneContent : public ContentFixture {};

// Walks through one scene from object values to component fields. The roots are expected in the
// order checked here, since later lines refer to them by position.
TEST_F(SceneContent, LoadsObjectsComponentsAndReferences) {
    engine::World world;
    ASSERT_TRUE(engine::InstallContent(world));
    LogCapture log(engine::LogLevel::Error);
    engine::Scene* scene = world.Scenes().LoadScene("ContentTestCity");
    // The log text is streamed into the failure message, so a failed load shows its reason.
    ASSERT_NE(scene, nullptr) << log.Text();
    EXPECT_EQ(log.Text(), "");

    const auto roots = scene->RootObjects();
    ASSERT_EQ(roots.size(), 3u);
    GameObject& chaser = *roots[0];
    GameObject& police = *roots[1];
    GameObject& goal = *roots[2];
    EXPECT_EQ(chaser.GetName(), "Chaser");
    EXPECT_EQ(police.GetName(), "PoliceCar");
    EXPECT_EQ(goal.GetName(), "Goal");

    // Object values.
    EXPECT_EQ(chaser.GetLayer(), 9);
    EXPECT_EQ(chaser.GetTag(), "Hunter");
    ExpectNear(chaser.GetTransform().GetLocalPosition(), {1, 2, 3});
    // Turning the forward axis tests the rotation by its effect, which avoids comparing
    // quaternions, where q and -q mean the same turn.
    ExpectNear(chaser.GetTransform().GetLocalRotation() * glm::vec3(0, 0, 1),
               {1, 0, 0});  // 90 degrees about y
    EXPECT_FALSE(goal.ActiveSelf());
    ExpectNear(goal.GetTransform().GetLocalRotation() * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(goal.GetTransform().GetLocalScale(), {2, 2, 2});
    GameObject* flag = Child(goal, "Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetLayer(), engine::Layers::NameToLayer("Water"));
    // Flag is inactive in the hierarchy because its parent Goal is inactive.
    EXPECT_FALSE(flag->ActiveInHierarchy());

    // Fields, with references that point further down the file, read before Awake.
    auto* mover = chaser.GetComponent<TestMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->lane, 3);
    EXPECT_EQ(mover->target.Get(), &goal);
    EXPECT_EQ(mover->buddy.Get(), police.GetComponent<TestMover>());  // an object id: its first TestMover
    EXPECT_EQ(mover->anchor.Get(), &goal.GetTransform());
    // Comparing shared pointers checks identity: the scene's field and a separate LoadAsset call
    // must give the same object, not two equal copies.
    EXPECT_EQ(mover->arsenal, engine::LoadAsset<TestArsenal>("data/TestArsenal.json"));
    EXPECT_EQ(mover->spawn.address, "templates/TestCar.json");
    // Asserted, not just expected, because the next lines index both entries.
    ASSERT_EQ(mover->orders.size(), 2u);
    EXPECT_EQ(mover->orders[0]->Describe(), "goto");
    // The cast is unchecked, so it relies on the entry being a TestGoTo, which the Describe check
    // above reports on.
    EXPECT_EQ(static_cast<TestGoTo&>(*mover->orders[0]).to, glm::vec3(0, 0, 10));
    EXPECT_EQ(static_cast<TestHonk&>(*mover->orders[1]).times, 2);
    EXPECT_EQ(mover->orders[1]->delay, 0.5f);
    EXPECT_TRUE(mover->awoke);
    // 2.5 is neither the default speed of 1 nor the initial -1, so it can only have come from the
    // file before Awake ran.
    EXPECT_EQ(mover->speedAtAwake, 2.5f);
    EXPECT_TRUE(mover->hadTargetAtAwake);

    auto* goalMover = goal.GetComponent<TestMover>();
    ASSERT_NE(goalMover, nullptr);
    EXPECT_FALSE(goalMover->IsEnabled());
    EXPECT_FALSE(goalMover->awoke);                                       // its object is inactive
    EXPECT_EQ(goalMover->buddy.Get(), police.GetComponent<TestMover>());  // "patrol/drive"
    EXPECT_EQ(goalMover->anchor.Get(), &goal.GetTransform());             // a Transform entry's id
}

// Checks values from three layers, where the outer layer wins and whatever no layer overrides
// comes through from the template below.
TEST_F(SceneContent, TemplateInstancesTakeTheirOverrides) {
    engine::World world;
    engine::InstallContent(world);
    engine::Scene* scene = world.Scenes().LoadScene("ContentTestCity");
    ASSERT_NE(scene, nullptr);
    GameObject& chaser = *scene->RootObjects()[0];
    GameObject& police = *scene->RootObjects()[1];

    // TestCar <- TestPoliceCar (a variant) <- the scene's instance.
    EXPECT_EQ(police.GetTag(), "Police");
    EXPECT_EQ(police.GetLayer(), engine::Layers::NameToLayer("Vehicle"));
    ExpectNear(police.GetTransform().GetLocalPosition(), {10, 0, 0});
    // A plain TestCar has three children, as the clone test shows; Siren makes four here.
    // Inherited children keep their places at the front.
    ASSERT_EQ(police.GetTransform().ChildCount(), 4u);
    EXPECT_EQ(police.GetTransform().GetChild(0)->GetGameObject().GetName(), "WheelFL");
    EXPECT_EQ(police.GetTransform().GetChild(2)->GetGameObject().GetName(), "DriverSeat");
    GameObject* siren = Child(police, "Siren");
    ASSERT_NE(siren, nullptr);
    EXPECT_TRUE(siren->ActiveSelf());

    auto* mover = police.GetComponent<TestMover>();
    ASSERT_NE(mover, nullptr);
    // A plain TestCar has speed 5, so 8 shows that an override took effect; the check of
    // speedAtAwake below shows that it did so before Awake.
    EXPECT_EQ(mover->speed, 8);
    EXPECT_EQ(mover->label, "police");
    EXPECT_EQ(mover->target.Get(), &chaser);  // an override's reference resolves in the scene
    // In a plain TestCar the anchor is the child named Seat; in this instance it is DriverSeat.
    EXPECT_EQ(mover->anchor.Get(), &Child(police, "DriverSeat")->GetTransform());
    ASSERT_EQ(mover->orders.size(), 1u);  // untouched template field
    EXPECT_EQ(static_cast<TestHonk&>(*mover->orders[0]).times, 3);
    EXPECT_EQ(mover->speedAtAwake, 8);

    auto* front = Child(police, "WheelFL")->GetComponent<TestWheel>();
    auto* rear = Child(police, "WheelFR")->GetComponent<TestWheel>();
    // The two wheels differ, so an override aimed at one wheel must not spill over to its sibling.
    EXPECT_EQ(front->radius, 0.4f);
    EXPECT_EQ(rear->radius, 0.3f);
    // The wheels' references must lead to the mover of this instance, with its overridden values,
    // and not to some separate copy.
    EXPECT_EQ(front->car.Get(), mover);
    EXPECT_EQ(rear->car.Get(), mover);
}

// Runs one faulty object per case through a full scene load. Three things are checked each time:
// the load returns null, the log holds the expected text, and the valid object built earlier is
// gone without having woken.
TEST_F(SceneContent, ErrorsNameTheFileAndPathAndLeaveNothingBehind) {
    // The expected text may be any part of the log. Cases that start with a file name check the
    // file as well as the path inside it; the others check the path and the message. The files
    // member holds extra templates a case needs.
    struct Case {
        const char* object;  // objects[1]; objects[0] is a valid object built before it
        const char* expected;
        std::vector<std::pair<std::string, std::string>> files;
    };
    // Paths count from zero and go down through children, components and fields. For an error
    // inside a template the path restarts at that template's root, as in the BadT case, so the
    // message names the file that has to be edited. Unknown keys are errors too, which is how
    // misspellings such as "positon" are caught.
    const Case cases[] = {
        {R"({"components":[{"type":"TestMover"},{"type":"TestMoverr"}]})",
         "scenes/Bad.json: objects[1].components[1].type: unknown component type 'TestMoverr'"},
        {R"({"components":[{"type":"TestMover","fields":{"sped":3}}]})",
         "scenes/Bad.json: objects[1].components[0].fields.sped: unknown field 'sped' for TestMover"},
        {R"({"components":[{"type":"TestMover","fields":{"label":7}}]})",
         "scenes/Bad.json: objects[1].components[0].fields.label: expected string, got number"},
        {R"({"components":[{"type":"TestMover","fields":{"lane":2.5}}]})",
         "scenes/Bad.json: objects[1].components[0].fields.lane: expected integer, got 2.5"},
        {R"({"components":[{"type":"TestMover","fields":{"target":{"ref":"nobody"}}}]})",
         "scenes/Bad.json: objects[1].components[0].fields.target: dangling reference: no object or "
         "component with "
         "id 'nobody'"},
        {R"({"components":[{"type":"TestWheel","id":"w"},{"type":"TestMover","fields":{"buddy":{"ref":"w"}}}]})",
         "objects[1].components[1].fields.buddy: reference \"w\" is a TestWheel, not a "
         "contenttest::TestMover"},
        {R"({"id":"plain","name":"Plain","components":[{"type":"TestWheel","fields":{"car":{"ref":"plain"}}}]})",
         "objects[1].components[0].fields.car: reference \"plain\": object 'Plain' has no "
         "contenttest::TestMover"},
        {R"({"components":[{"type":"TestPart"}]})",
         "scenes/Bad.json: objects[1].components[0].type: component type 'TestPart' is abstract"},
        {R"({"components":[{"type":"TestWeapon"}]})",
         "objects[1].components[0].type: unknown component type"},
        {R"({"components":[{"type":"Component"}]})",
         "objects[1].components[0].type: component type 'Component' is abstract"},
        {R"({"positon":[0,0,0]})", "scenes/Bad.json: objects[1].positon: unknown key 'positon'"},
        {R"({"layer":"Lava"})", "scenes/Bad.json: objects[1].layer: unknown layer 'Lava'"},
        {R"({"layer":32})", "scenes/Bad.json: objects[1].layer: integer 32 out of range [0, 31]"},
        {R"({"rotation":[0,0]})", "objects[1].rotation: expected [x, y, z] Euler degrees"},
        {R"({"rotation":{"x":0,"y":0,"z":0}})", "objects[1].rotation: a rotation object needs x, y, z and w"},
        {R"({"id":"victim"})", "scenes/Bad.json: objects[1].id: duplicate id 'victim'"},
        {R"({"children":[{"components":[{"type":"TestMover","fields":{"speed":"fast"}}]}]})",
         "scenes/Bad.json: objects[1].children[0].components[0].fields.speed: expected number, got string"},
        {R"({"components":[{"type":"TestMover","fields":{"arsenal":"data/Missing.json"}}]})",
         "objects[1].components[0].fields.arsenal: data/Missing.json: no such content file"},
        {R"({"components":[{"type":"TestMover","fields":{"spawn":"templates/Nope.json"}}]})",
         "objects[1].components[0].fields.spawn: no template file 'templates/Nope.json'"},
        {R"({"template":"templates/Nope.json"})",
         "scenes/Bad.json: objects[1].template: templates/Nope.json: no such content file"},
        {R"({"overrides":[]})", "objects[1].overrides: \"overrides\" belong to a template instance"},
        {R"({"template":"templates/TestCar.json","overrides":[{"target":"trunk","name":"x"}]})",
         "scenes/Bad.json: objects[1].overrides[0].target: no object or component with id 'trunk' in "
         "templates/TestCar.json"},
        {R"({"template":"templates/TestCar.json","overrides":[{"target":"seat","fields":{"speed":1}}]})",
         "objects[1].overrides[0].fields: \"fields\" needs a component target"},
        {R"({"template":"templates/TestCar.json","overrides":[{"component":"TestMover","fields":{"speeed":1}}]})",
         "scenes/Bad.json: objects[1].overrides[0].fields.speeed: unknown field 'speeed' for TestMover"},
        {R"({"template":"templates/BadT.json"})",
         "templates/BadT.json: root.children[0].components[0].fields.radius: expected number, got bool",
         {{"templates/BadT.json",
           R"({"root":{"children":[{"components":[{"type":"TestWheel","fields":{"radius":true}}]}]}})"}}},
        {R"({"template":"templates/LoopA.json"})",
         "templates include each other in a cycle: templates/LoopA.json -> templates/LoopB.json -> "
         "templates/LoopA.json",
         {{"templates/LoopA.json", R"({"root":{"template":"templates/LoopB.json"}})"},
          {"templates/LoopB.json", R"({"root":{"template":"templates/LoopA.json"}})"}}},
    };
    for (const Case& c : cases) {
        for (const auto& [address, text] : c.files) Write(address, text);
        // Wraps the case's object into a whole scene. With {"layer":32} the file holds the victim
        // at objects[0] and {"layer":32} at objects[1], hence the path objects[1].layer. The
        // victim's id also serves the duplicate id case, and its TestMover is what the live count
        // would reveal.
        Write("scenes/Bad.json",
              std::string(
                  R"({"objects":[{"id":"victim","name":"Victim","components":[{"type":"TestMover"}]},)") +
                  c.object + "]}");
        // Each case rewrites scenes/Bad.json under the same address, so parsed files held from the
        // case before are dropped.
        engine::ContentDatabase::Get().ClearCaches();
        TestMover::awakeCount = 0;
        {
            // The world lives inside this block, so every case starts with an empty one.
            engine::World world;
            engine::InstallContent(world);
            LogCapture log(engine::LogLevel::Error);
            EXPECT_EQ(world.Scenes().LoadScene("Bad"), nullptr) << c.object;
            EXPECT_NE(log.Text().find(c.expected), std::string::npos) << c.object << "\n" << log.Text();
            // Stepping a frame gives any delayed Awake the chance to run before the counters are
            // read.
            world.StepFrames(1);
            // Zero although objects[0] is valid: nothing may wake until the whole scene has proved
            // good.
            EXPECT_EQ(TestMover::awakeCount, 0) << c.object;
            EXPECT_EQ(TestMover::live, 0) << c.object;  // gone before the world is
        }
    }
}

// Covers faults in the file as a whole: bad syntax, a wrong top-level type, a wrong type or
// unknown key beside the objects, and an entry that is not an object.
TEST_F(SceneContent, BrokenSceneFilesAreRefused) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // In the first case the second line is two spaces and {"name": "A",}. The comma is column 15
    // and the brace after it is column 16, which is where the parser gives up; lines and columns
    // count from 1.
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "scenes/Bad.json: parse error at line 2, column 16"},
        {R"([{"name":"A"}])", "scenes/Bad.json: expected object {\"objects\": [...]}, got array"},
        {R"({"objects":{"name":"A"}})", "scenes/Bad.json: objects: expected array, got object"},
        {R"({"objects":[],"lights":[]})", "scenes/Bad.json: lights: unknown key 'lights'"},
        {R"({"objects":[5]})", "scenes/Bad.json: objects[0]: expected object, got number"},
    };
    for (const Case& c : cases) {
        Write("scenes/Bad.json", c.text);
        engine::World world;
        engine::InstallContent(world);
        LogCapture log(engine::LogLevel::Error);
        EXPECT_EQ(world.Scenes().LoadScene("Bad"), nullptr) << c.text;
        EXPECT_NE(log.Text().find(c.expected), std::string::npos) << c.text << "\n" << log.Text();
    }
    engine::World world;
    engine::InstallContent(world);
    // Written after InstallContent and still found, so scene files need not exist when content is
    // installed. An object without "objects" is a valid, empty scene.
    Write("scenes/Empty.json", "{}");
    EXPECT_NE(world.Scenes().LoadScene("Empty"), nullptr);
    EXPECT_FALSE(world.Scenes().HasScene("NoSuchScene"));
    // The path would lead back to the Empty scene written above, so false here means the name
    // itself is refused, not that the file is absent.
    EXPECT_FALSE(world.Scenes().HasScene("../scenes/Empty"));
}

class Templates : public ContentFixture {};

// The pose passed with a template is in world space even when a parent is given; the local
// position is worked out from it.
TEST_F(Templates, InstantiateAtAWorldPoseUnderAParent) {
    engine::World world;
    engine::InstallContent(world);
    GameObject* holder = world.CreateObject("Holder");
    holder->GetTransform().SetPosition({100, 0, 0});
    const glm::quat turn = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));

    GameObject* car = engine::Instantiate(engine::TemplateRef{"templates/TestCar.json"}, {5, 0, 5}, turn,
                                          &holder->GetTransform());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetName(), "TestCar");  // the file's name when the root has none
    EXPECT_EQ(car->GetTransform().GetParent(), &holder->GetTransform());
    ExpectNear(car->GetTransform().GetPosition(), {5, 0, 5});
    // The holder stands at x = 100, so world x = 5 becomes local 5 - 100 = -95.
    ExpectNear(car->GetTransform().GetLocalPosition(), {-95, 0, 5});
    // WheelFL sits at (-1, 0, 1.5) in the car. Half a turn about y makes that (1, 0, -1.5), and
    // adding (5, 0, 5) gives (6, 0, 3.5).
    ExpectNear(Child(*car, "WheelFL")->GetTransform().GetPosition(), {6, 0, 3.5f});
    auto* mover = car->GetComponent<TestMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->awoke);
    // 5 is the template's speed, set before Awake; the class default is 1.
    EXPECT_EQ(mover->speedAtAwake, 5);
    EXPECT_EQ(mover->anchor.Get(), &Child(*car, "Seat")->GetTransform());
    EXPECT_EQ(Child(*car, "WheelFL")->GetComponent<TestWheel>()->car.Get(), mover);

    // Without a pose or parent the instance becomes a root. The last check makes sure its wheel
    // refers to its own mover and not to the first car's.
    GameObject* second = engine::Instantiate(engine::TemplateRef{"templates/TestCar.json"});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, car);
    EXPECT_EQ(second->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(Child(*second, "WheelFL")->GetComponent<TestWheel>()->car.Get(),
              second->GetComponent<TestMover>());
}

// A variant is a template whose root names another template. Ids from the base stay usable in it,
// both as override targets ("wheelFR") and in references from added children ("drive").
TEST_F(Templates, VariantsAreNamedAfterTheirFileAndShareTheBaseIds) {
    Write("templates/TestVan.json", R"({"root":{"template":"templates/TestCar.json",
        "overrides":[{"target":"wheelFR","position":[2,0,1.5]}],
        "children":[{"name":"Ladder","components":[{"type":"TestWheel","fields":{"car":{"ref":"drive"}}}]}]}})");
    engine::World world;
    engine::InstallContent(world);
    GameObject* van = engine::Instantiate(engine::TemplateRef{"templates/TestVan.json"});
    ASSERT_NE(van, nullptr);
    // Neither root has a name of its own, so the file that was asked for gives the name, not the
    // base it builds on.
    EXPECT_EQ(van->GetName(), "TestVan");
    ExpectNear(Child(*van, "WheelFR")->GetTransform().GetLocalPosition(), {2, 0, 1.5f});
    EXPECT_EQ(Child(*van, "Ladder")->GetComponent<TestWheel>()->car.Get(), van->GetComponent<TestMover>());
}

TEST_F(Templates, InactiveInstancesWakeAtFirstActivation) {
    engine::World world;
    engine::InstallContent(world);
    // The last argument creates the car inactive, so it can be set up further before Awake runs.
    GameObject* car = engine::Instantiate(engine::TemplateRef{"templates/TestCar.json"}, {0, 0, 0},
                                          glm::quat(1, 0, 0, 0), nullptr, false);
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->ActiveSelf());
    auto* mover = car->GetComponent<TestMover>();
    EXPECT_FALSE(mover->awoke);
    // A frame passing must not wake it; activation does.
    world.StepFrames(1);
    EXPECT_FALSE(mover->awoke);
    car->SetActive(true);
    // Checked with no frame in between, so SetActive has to run Awake before it returns.
    EXPECT_TRUE(mover->awoke);
    EXPECT_EQ(mover->speedAtAwake, 5);
}

TEST_F(Templates, TheParsedFileIsCached) {
    engine::World world;
    engine::InstallContent(world);
    // The first use parses the file and fills the cache that the following loads are checked
    // against.
    ASSERT_NE(engine::Instantiate(engine::TemplateRef{"templates/TestCar.json"}), nullptr);
    std::string error;
    auto first = engine::ContentDatabase::Get().LoadJson("templates/TestCar.json", error);
    EXPECT_EQ(engine::ContentDatabase::Get().LoadJson("templates/TestCar.json", error), first);

    // A later change on disk is not seen until the cache is cleared.
    Write("templates/TestCar.json", R"({"root":{"name":"Changed"}})");
    // The file on disk now says "Changed". Getting TestCar shows that the earlier parse is still
    // in use, where the root has no name and the file name stands in.
    EXPECT_EQ(engine::Instantiate(engine::TemplateRef{"templates/TestCar.json"})->GetName(), "TestCar");
    engine::ContentDatabase::Get().ClearCaches();
    // After clearing, the same address is read from disk again and the new root name appears.
    EXPECT_EQ(engine::Instantiate(engine::TemplateRef{"templates/TestCar.json"})->GetName(), "Changed");
}

TEST_F(Templates, FailuresReturnNullAndLog) {
    // The root and its mover are valid and the fault sits in a child, so the failure comes with
    // part of the tree already described. None of it may survive.
    Write("templates/Broken.json",
          R"({"root":{"components":[{"type":"TestMover"}],"children":[{"components":[{"type":"Nope"}]}]}})");
    {
        // This block ends the world's life before the last check, which needs there to be none.
        engine::World world;
        engine::InstallContent(world);
        LogCapture log(engine::LogLevel::Error);
        EXPECT_EQ(engine::Instantiate(engine::TemplateRef{"templates/Missing.json"}), nullptr);
        EXPECT_EQ(engine::Instantiate(engine::TemplateRef{"templates/Broken.json"}), nullptr);
        EXPECT_EQ(engine::Instantiate(engine::TemplateRef{""}), nullptr);
        EXPECT_EQ(engine::Instantiate(engine::TemplateRef{"../outside.json"}), nullptr);
        // Four calls failed, so at least four lines are due; one failure may log more than one.
        ASSERT_GE(log.lines.size(), 4u);
        EXPECT_NE(log.Text().find("templates/Missing.json: no such content file"), std::string::npos)
            << log.Text();
        EXPECT_NE(log.Text().find(
                      "templates/Broken.json: root.children[0].components[0].type: unknown component type "
                      "'Nope'"),
                  std::string::npos)
            << log.Text();
        EXPECT_NE(log.Text().find("leaves the content folder"), std::string::npos) << log.Text();
        world.StepFrames(1);
        EXPECT_EQ(TestMover::awakeCount, 0);
        // Read while the world still exists, so the failed call has to clean up after itself and
        // cannot leave that to the world's destructor.
        EXPECT_EQ(TestMover::live, 0);
    }
    // A new capture, so the count below covers this one call.
    LogCapture log(engine::LogLevel::Error);
    EXPECT_EQ(engine::Instantiate(engine::TemplateRef{"templates/TestCar.json"}), nullptr);  // no world
    EXPECT_EQ(log.lines.size(), 1u);
}

class Clones : public ContentFixture {};

// Sets up each kind of reference a clone must handle. Those to objects inside the copied subtree
// move to the matching copy, those to objects outside stay, assets are shared, and owned records
// are duplicated. State changed at run time is copied as well.
TEST_F(Clones, CopyTheSubtreeAndRemapReferencesInsideIt) {
    engine::World world;
    engine::InstallContent(world);
    GameObject* outside = world.CreateObject("Outside");
    GameObject* car =
        engine::Instantiate(engine::TemplateRef{"templates/TestCar.json"}, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(car, nullptr);
    auto* mover = car->GetComponent<TestMover>();
    // Outside is not part of the car, so the copy has to keep pointing at this very object.
    mover->target = engine::Ref<GameObject>(outside);
    // A reference to itself: the copy's buddy must become the copy, not the original.
    mover->buddy = engine::Ref<TestMover>(mover);
    mover->arsenal = std::make_shared<TestArsenal>();  // made in code: no address to go by
    mover->speed = 7;                                  // a run-time value, not the template's
    GameObject* rear = Child(*car, "WheelFR");
    // WheelFR is switched off and moved to another layer, and WheelFL's component is disabled
    // below, so object state and component state are tested apart.
    rear->SetActive(false);
    rear->SetLayer(3);
    Child(*car, "WheelFL")->GetComponent<TestWheel>()->SetEnabled(false);

    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    GameObject* copy = engine::Instantiate(*car, {0, 0, 20}, turn);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, car);
    EXPECT_EQ(copy->GetName(), car->GetName());
    EXPECT_EQ(copy->GetLayer(), car->GetLayer());
    EXPECT_EQ(copy->GetTag(), "Car");
    ExpectNear(copy->GetTransform().GetPosition(), {0, 0, 20});
    // The pose given applies to the root alone. The wheel keeps its local offset although the root
    // is turned by 90 degrees.
    ExpectNear(Child(*copy, "WheelFL")->GetTransform().GetLocalPosition(), {-1, 0, 1.5f});
    ASSERT_EQ(copy->GetTransform().ChildCount(), 3u);

    auto* copyMover = copy->GetComponent<TestMover>();
    ASSERT_NE(copyMover, nullptr);
    ASSERT_NE(copyMover, mover);
    EXPECT_EQ(copyMover->speed, 7);
    EXPECT_EQ(copyMover->speedAtAwake, 7);        // fields copied before Awake
    EXPECT_EQ(copyMover->target.Get(), outside);  // outside the subtree: kept
    EXPECT_EQ(copyMover->buddy.Get(), copyMover);
    EXPECT_EQ(copyMover->anchor.Get(), &Child(*copy, "Seat")->GetTransform());
    ASSERT_NE(copyMover->arsenal, nullptr);
    EXPECT_EQ(copyMover->arsenal, mover->arsenal);
    ASSERT_EQ(copyMover->orders.size(), 1u);
    // Owned through unique_ptr, so the copy needs an order object of its own with the same values.
    EXPECT_NE(copyMover->orders[0].get(), mover->orders[0].get());
    EXPECT_EQ(static_cast<TestHonk&>(*copyMover->orders[0]).times, 3);

    GameObject* copyRear = Child(*copy, "WheelFR");
    EXPECT_FALSE(copyRear->ActiveSelf());
    EXPECT_EQ(copyRear->GetLayer(), 3);
    // The reference is remapped even though this wheel's object is inactive.
    EXPECT_EQ(copyRear->GetComponent<TestWheel>()->car.Get(), copyMover);
    auto* copyFront = Child(*copy, "WheelFL")->GetComponent<TestWheel>();
    EXPECT_FALSE(copyFront->IsEnabled());
    EXPECT_EQ(copyFront->car.Get(), copyMover);
    // The original is untouched.
    EXPECT_EQ(Child(*car, "WheelFL")->GetComponent<TestWheel>()->car.Get(), mover);
    EXPECT_EQ(mover->buddy.Get(), mover);
}

// A clone made without a pose keeps the original's local pose. As a root that equals the world
// pose; under a parent it is applied relative to that parent. No InstallContent is needed here, as
// cloning works from the live object.
TEST_F(Clones, PoseFollowsTheParentRule) {
    engine::World world;
    GameObject* original = world.CreateObject("Crate");
    original->GetTransform().SetPosition({3, 4, 5});
    original->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* shelf = world.CreateObject("Shelf");
    shelf->GetTransform().SetPosition({0, 10, 0});

    GameObject* loose = engine::Instantiate(*original);
    ASSERT_NE(loose, nullptr);
    ExpectNear(loose->GetTransform().GetPosition(), {3, 4, 5});
    ExpectNear(loose->GetTransform().GetLocalScale(), {2, 2, 2});

    GameObject* shelved = engine::Instantiate(*original, &shelf->GetTransform());
    ASSERT_NE(shelved, nullptr);
    ExpectNear(shelved->GetTransform().GetLocalPosition(), {3, 4, 5});
    // The shelf is at (0, 10, 0) and the kept local position is (3, 4, 5), which gives (3, 14, 5).
    ExpectNear(shelved->GetTransform().GetPosition(), {3, 14, 5});

    LogCapture log(engine::LogLevel::Error);
    // The clone shelved is now a child of shelf, so the parent lies within the tree being copied.
    // The call refuses with null and one error line.
    EXPECT_EQ(engine::Instantiate(*shelf, &shelved->GetTransform()), nullptr);  // into its own subtree
    EXPECT_EQ(log.lines.size(), 1u);
}

// UntypedPart lacks GT_TYPE, so the clone goes on without it: a missing type costs one component
// and a warning, not the whole copy.
TEST_F(Clones, ComponentsWithoutTheirOwnTypeAreLeftOutWithAWarning) {
    engine::World world;
    GameObject* original = world.CreateObject("Thing");
    original->AddComponent<UntypedPart>();
    // A radius of 2 differs from the default 0.3, so the check below proves the value was copied
    // and not just the component created.
    original->AddComponent<TestWheel>()->radius = 2;
    LogCapture log(engine::LogLevel::Warning);
    GameObject* copy = engine::Instantiate(*original);
    // Taken right after the clone, so the count covers that call and nothing the checks might log.
    const std::vector<std::string> warnings = log.LinesAt(engine::LogLevel::Warning);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<UntypedPart>(), nullptr);
    ASSERT_NE(copy->GetComponent<TestWheel>(), nullptr);
    EXPECT_EQ(copy->GetComponent<TestWheel>()->radius, 2);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning has to name the object, so that the component left out can be traced.
    EXPECT_NE(warnings[0].find("Thing"), std::string::npos);
}

}  // namespace
