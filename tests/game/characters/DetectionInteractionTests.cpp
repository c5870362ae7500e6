#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/IWalkOverPickup.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Interactive.h"
#include "game/framework/PhoneEvent.h"

using namespace chars_test;

namespace {

// Lets components reach the running test's tape. It points into the fixture, so it is set in SetUp
// and must not outlive the fixture.
std::vector<std::string>* gTape = nullptr;

class TestInteractive : public Interactive {
public:
    bool interactable = true;
    float time = 0.5f;
    int interactions = 0;
    engine::Event<int> removal;
    engine::Event<int>& OnRemoveRequestEvt() override { return removal; }
    bool TransferID(Entity*) override { return false; }
    void OnSpawned(int) override {}
    bool IsInteractable() const override { return interactable; }
    float InteractTime() const override { return time; }
    void OnInteract(Interactor*) override {
        ++interactions;
        if (gTape) gTape->push_back("OnInteract " + GetGameObject().GetName());
    }
};

class TestPickup : public TestInteractive, public IWalkOverPickup {
public:
    Kind kind = Kind::ItemSpawn;
    Kind PickupKind() const override { return kind; }
    // Writes the kind in place of the object's name, because two pickups on the same object
    // couldn't be told apart by name.
    void OnInteract(Interactor*) override {
        ++interactions;
        if (gTape) gTape->push_back("pickup " + std::to_string(static_cast<int>(kind)));
    }
};

constexpr int kItemLayer = 8;
constexpr uint32_t kItemMask = 1u << kItemLayer;

class DetectionTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        gTape = &tape;
    }
    void TearDown() override {
        // Cleared before the world is torn down, so anything that runs during the teardown finds
        // no tape to write to.
        gTape = nullptr;
        CharacterWorld::TearDown();
    }
    template <class T = TestInteractive>
    T* Thing(const std::string& name, const glm::vec3& pos, DetectionType type) {
        engine::GameObject* go = CreateObject(name);
        go->SetLayer(kItemLayer);
        go->GetTransform().SetPosition(pos);
        // As a trigger it doesn't block the character, yet detection still finds it.
        go->AddComponent<engine::SphereCollider>()->SetTrigger(true);
        T* t = go->AddComponent<T>();
        t->detectionType = type;
        // Registration gives the entity the id that the interaction events carry, which the tests
        // compare with.
        registry->RequestID(go, t->id);
        return t;
    }
    // By default the request sees the item layer alone. Tests that look for people pass a mask of
    // all layers.
    CharacterDetection::DetectRequest Request(DetectionType type, float range, float angle,
                                              uint32_t mask = kItemMask) {
        CharacterDetection::DetectRequest r;
        r.Type = type;
        r.DetectionRange = range;
        r.ViewAngle = angle;
        r.LayerMask = mask;
        return r;
    }
    std::vector<std::string> tape;
};

TEST_F(DetectionTest, TheViewConeIsStrictAndTheNearestCandidateWins) {
    Person p = MakePerson({0, 0, 0});
    StepFrames(1);
    Thing("side", {3, 0, 0}, DetectionType::VEHICLE);  // exactly at 90 degrees
    engine::Transform* target = nullptr;
    // A view angle of 180 allows less than 90 degrees to either side, so a target at exactly 90 is
    // refused. With 181 the limit is 90.5 and it is found.
    EXPECT_FALSE(p.detection->RequestDetection(Request(DetectionType::VEHICLE, 5, 180), target));
    EXPECT_EQ(target, nullptr);
    EXPECT_TRUE(p.detection->RequestDetection(Request(DetectionType::VEHICLE, 5, 181), target));

    auto* far = Thing("far", {0, 0, 4}, DetectionType::WEAPON);
    auto* near = Thing("near", {0, 0, 2}, DetectionType::WEAPON);
    Thing("twin", {0, 0, -2}, DetectionType::WEAPON);  // behind the character
    StepFrames(1);
    // An angle of 90 allows 45 degrees to either side. The twin is as close as near but lies
    // behind, and far is 4 away against 2, so near wins.
    ASSERT_TRUE(p.detection->RequestDetection(Request(DetectionType::WEAPON, 5, 90), target));
    EXPECT_EQ(target, &near->GetTransform());
    EXPECT_FALSE(p.detection->RequestDetection(Request(DetectionType::CHARACTER, 5, 360), target))
        << "no entity of that type";
    (void)far;
}

TEST_F(DetectionTest, OwnColliderIsNeverAResultAndTheBufferCapsTheCandidates) {
    Person p = MakePerson({0, 0, 0});
    Person other = MakePerson({0, 0, 3}, 4, "Other");
    StepFrames(1);
    engine::Transform* target = nullptr;
    // The mask takes in all layers, so the character's own collider is in reach too, at no
    // distance, and must be passed over.
    ASSERT_TRUE(p.detection->RequestDetection(Request(DetectionType::CHARACTER, 5, 360, ~0u), target));
    EXPECT_EQ(target, &other.go->GetTransform());
    World().Destroy(other.go);
    StepFrames(1);
    // With the other person gone, the character itself is the one match left, and the answer must
    // be no.
    EXPECT_FALSE(p.detection->RequestDetection(Request(DetectionType::CHARACTER, 5, 360, ~0u), target));

    // The three nearest fill the buffer; the two that qualify lie beyond it.
    p.detection->maximumDetect = 3;
    for (int i = 1; i <= 3; ++i) Thing("prop" + std::to_string(i), {0, 0, float(i)}, DetectionType::POINT);
    Thing("w1", {0, 0, 4}, DetectionType::WEAPON);
    Thing("w2", {0, 0, 4.5f}, DetectionType::WEAPON);
    StepFrames(1);
    EXPECT_FALSE(p.detection->RequestDetection(Request(DetectionType::WEAPON, 5, 360), target));
    // Five places hold the three props and both weapons. The cap therefore applies before the type
    // is checked, and a low maximumDetect in a crowded spot can hide a valid target.
    p.detection->maximumDetect = 5;
    EXPECT_TRUE(p.detection->RequestDetection(Request(DetectionType::WEAPON, 5, 360), target));
}

TEST_F(DetectionTest, DetectPlayerIsAPlainDistanceTest) {
    Person p = MakePerson({0, 0, 0});
    Person other = MakePerson({0, 0, 7}, 4, "Other");
    StepFrames(1);
    // The type doesn't match and the angle is 0, yet the answer is yes: distance alone counts. The
    // range is inclusive, as 7 reaches a person 7 away and 6.9 doesn't.
    EXPECT_TRUE(p.detection->DetectPlayer(Request(DetectionType::VEHICLE, 7, 0), other.character->id));
    EXPECT_FALSE(p.detection->DetectPlayer(Request(DetectionType::VEHICLE, 6.9f, 0), other.character->id));
    // The id belongs to neither person here, so even a range of 100 gives no.
    EXPECT_FALSE(p.detection->DetectPlayer(Request(DetectionType::CHARACTER, 100, 360), 123));
}

TEST_F(DetectionTest, TheButtonPicksTheNearestActionTargetAndTheHudSeesAnyTarget) {
    Person p = MakePerson({0, 0, 0});
    p.interactor->detectionItemRange = 6;
    p.interactor->viewAngle = 120;
    p.interactor->timeCheck = 0.1f;
    // The vehicle comes first in the list but is placed farther away than the door, so distance
    // and priority disagree about which to pick.
    p.interactor->priorities = {{kItemMask, DetectionType::VEHICLE},
                                {kItemMask, DetectionType::PROP_INTERACTIVE}};
    std::vector<std::string> hud;
    p.interactor->OnCanInteract.Add([&](bool can, DetectionType t) {
        hud.push_back(std::string(can ? "true " : "false ") + std::to_string(static_cast<int>(t)));
    });
    StepFrames(1);
    StepSeconds(0.1f);
    EXPECT_EQ(hud, std::vector<std::string>{"false 1"}) << "nothing around: once per timeCheck";

    auto* car = Thing("car", {0, 0, 4}, DetectionType::VEHICLE);
    auto* door = Thing("door", {0, 0, 2}, DetectionType::PROP_INTERACTIVE);
    StepFrames(1);
    p.interactor->RequestInteractiveViaPriority();
    EXPECT_EQ(door->interactions, 1) << "the nearer one, whatever the priority order";
    EXPECT_EQ(car->interactions, 0);

    door->SetRequireAction(false);
    car->SetRequireAction(false);
    p.interactor->RequestInteractiveViaPriority();
    // The sum is still the door's one earlier interaction, so the second request touched neither
    // object.
    EXPECT_EQ(door->interactions + car->interactions, 1) << "never chosen by the button";
    hud.clear();
    StepSeconds(0.1f);
    // The car is reported although the door is nearer: the indicator follows the priority list,
    // while the button goes by distance.
    EXPECT_EQ(hud.back(), "true 3") << "but still lights the indicator, first priority first";
}

TEST_F(DetectionTest, InteractRaisesItsEventsInOrderAndTheTimerEndsBelowZero) {
    Person p = MakePerson({0, 0, 0});
    StepFrames(1);
    auto* seat = Thing("seat", {0, 0, 2}, DetectionType::VEHICLE);
    seat->time = 0.51f;
    // The listeners write to the same tape as OnInteract, so the order expected below covers both
    // the events and the object's own call.
    p.interactor->OnInteractWithInteractive.Add(
        [&](int id) { tape.push_back(id == seat->id ? "OnInteractWithInteractive seat" : "?"); });
    GameWorldEvent::OnInteractWithItemEvent.Add(p.go, [&](int item, int who) {
        tape.push_back(item == seat->id && who == p.character->id ? "OnInteractWithItemEvent" : "?");
    });
    PhoneEvent::OnPhoneClose.Add(p.go, [&] { tape.push_back("OnPhoneClose"); });
    int ends = 0;
    p.interactor->OnEndInteractionEvt.Add([&] { ++ends; });

    p.interactor->Interact(seat);
    EXPECT_EQ(tape, (std::vector<std::string>{"OnInteractWithInteractive seat", "OnInteract seat",
                                              "OnInteractWithItemEvent", "OnPhoneClose"}));
    EXPECT_TRUE(p.interactor->IsInteracting());
    // A frame takes 0.02 s, so 25 frames use 0.50 of the 0.51 s. The 26th takes the timer to about
    // -0.01 and ends the interaction. With a time of exactly 0.5 the result would hang on
    // rounding.
    StepFrames(25);  // 0.01 s left
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(p.interactor->CurrentInteractTime(), 0.01f, 1e-4f);
    StepFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p.interactor->IsInteracting());

    // An object that reports itself as not interactable is refused before OnInteract, so the count
    // stays at 1.
    seat->interactable = false;
    p.interactor->Interact(seat);
    EXPECT_EQ(seat->interactions, 1);
}

TEST_F(DetectionTest, WalkOverPickupsAreTriggeredInTheNextPhysicsStep) {
    Person p = MakePerson({0, 0, 0});
    // Pickups are found through this mask, so it must include the layer that Thing puts its
    // objects on.
    p.interactor->targetLayerMask = kItemMask;
    StepFrames(1);
    auto* drop = Thing<TestPickup>("crate", {0, 0, 1.2f}, DetectionType::PROP_INTERACTIVE);
    drop->kind = IWalkOverPickup::Kind::ChestInteractiveSpawn;
    // A second pickup on the same object, added after the crate's but expected first on the tape.
    // The order therefore follows the kind and not the order in which the components were added.
    auto* item = drop->GetGameObject().AddComponent<TestPickup>();
    item->kind = IWalkOverPickup::Kind::ItemSpawn;
    auto* plain = Thing("sign", {0, 0, 5}, DetectionType::PROP_INTERACTIVE);  // out of reach, no pickup
    StepFrames(1);
    EXPECT_EQ(tape, (std::vector<std::string>{"pickup 0", "pickup 2"})) << "item pickup, then weapon crate";
    EXPECT_EQ(plain->interactions, 0);
}

}  // namespace
