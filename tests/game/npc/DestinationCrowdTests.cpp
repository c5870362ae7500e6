/*
 * Tests the pedestrian crowds placed from authored slots, the display people of a shop window and
 * the clips that crowd agents play. Crowds builds the shared world: SetUp loads the assets and
 * registers a local player, BuildSystem adds the pool and the pedestrian system, and Destination
 * adds a crowd of its own. Data flows from the slots that Area makes into records, and from a
 * record's AgentID through the registry to the live agent. Tests move the player along x and step
 * frames to make people appear or go. Log captures count the lines that bad data should produce.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/anim/AnimationPlayer.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCAnimator.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/DestinationController.h"
#include "game/npc/pedestrians/ExhibitionController.h"
#include "game/npc/pedestrians/ExhibitionData.h"
#include "game/npc/pedestrians/NPCActivityAnimationLibrary.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianAgentGraphic.h"
#include "game/npc/pedestrians/PedestrianCrowdAreaSetting.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "game/npc/police/IPoliceObjectHandler.h"
#include "game/npc/police/PoliceManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

// Names one skin as the police's; nothing else.
class CrowdPoliceSkin : public engine::Component, public IPoliceObjectHandler {
    GT_TYPE(CrowdPoliceSkin, engine::Component)
public:
    // One empty vector backs both list getters. They return references, so the vector has to live
    // as long as the component.
    std::vector<engine::Ref<engine::GameObject>> none;
    int skin = 0;
    std::vector<engine::Ref<engine::GameObject>>& ActivePoliceList() override { return none; }
    std::vector<engine::Ref<engine::GameObject>>& ActivePolicePedList() override { return none; }
    int ActivePoliceCount() const override { return 0; }
    void SetActivePoliceCount(int) override {}
    void AddPolice(engine::GameObject&) override {}
    void RemoveVehicle(int) override {}
    void ResetActiveList() override {}
    bool IsPoliceAround(engine::GameObject&) override { return false; }
    void SetTarget(Character*) override {}
    int PoliceSkinRuntimeID() const override { return skin; }
    const NPCConfig* PolicePedBehavior() const override { return nullptr; }
    std::vector<engine::GameObject*> GetNearestCars(const glm::vec3&, float) override { return {}; }
};

GT_DEFINE_TYPE(CrowdPoliceSkin, "CrowdPoliceSkin") {}

namespace {

using Record = PedestrianSystem::AgentData;
// The id under which slots refer to the state loaded in SetUp. The pool holds only that state, so
// any other id, such as 999, cannot be resolved.
constexpr int kCrowdState = 101;
// Skin ids from the graphic library. The exhibition test relies on the first being male and the
// second female.
constexpr int kManRed = 4, kWomanYellow = 7;

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// Counts lines, not occurrences: a line that contains the text twice still adds one.
size_t Count(const gridtown::testing::LogCapture& log, const std::string& part) {
    return static_cast<size_t>(std::count_if(log.lines.begin(), log.lines.end(),
                                             [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// The city's pedestrian system with wide radii (as the City has them) and the real agent
// template, plus a local player: the crowds' own 30/50 m radii must show against them.
class Crowds : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        crowdState = engine::LoadAsset<Core::AI::AIState>("data/npc/brain/Pedestrian.json#Crowd");
        library = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
        // A fatal failure in SetUp keeps the test body from running, so tests need not check these
        // assets again.
        ASSERT_TRUE(crowdState && library);
        engine::GameObject* p = CreateObject("Player");
        player = p->AddComponent<Character>();
        player->Initialize();
        // Distances to the crowds are measured from the local player, so PlayerAt has an effect
        // only once this character is registered.
        registry->SetLocalCharacter(player);
    }

    // Left without an argument, the city has no slots of its own, so the people in a test come
    // from its destinations alone.
    void BuildSystem(std::shared_ptr<PedestrianCrowdAreaSetting> citySlots = nullptr) {
        engine::GameObject* host = CreateObject("Pedestrians");
        {
            // The inner braces end the batch once the fields of both components are set. The frame
            // stepped after them is the one in which the system initialises.
            engine::CreationBatch batch(World());
            pool = host->AddComponent<PedestrianPoolingManager>();
            pool->pedestrianDataPool = library;
            pool->states = {crowdState};
            pool->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
            pool->initSize = 2;
            pool->agentSizePerGroup = 0;
            system = host->AddComponent<PedestrianSystem>();
            for (const auto& s : library->Data()) system->pedestrianDataPool.push_back(s);
            system->crowdSetting = std::move(citySlots);
            // Chosen to differ from the crowds' 30 and 50. At 55 a crowd using these values would
            // keep its people, as 55 is below 80, and at 40 it would spawn them, as 40 is below
            // 60.
            system->activeDistance = 60;
            system->closeDistance = 80;
        }
        StepFrames(1);
        // A fatal assertion in a helper returns from the helper only, and the calling test carries
        // on after it.
        ASSERT_TRUE(system->IsInitialized());
    }

    // Eight slots round the origin: skins, states and crowd types as given.
    static std::shared_ptr<PedestrianCrowdAreaSetting> Area(int slots, int skin = kManRed, int state = kCrowdState) {
        auto area = std::make_shared<PedestrianCrowdAreaSetting>();
        area->Crowds.emplace_back();
        for (int i = 0; i < slots; ++i) {
            PedestrianInfoData slot;
            // Only even slots take the skin argument, and odd ones wear kWomanYellow. With four
            // slots, 0 and 2 get the given skin.
            slot.GraphicIndex = i % 2 ? kWomanYellow : skin;
            slot.InitStateIndex = state;
            // 0.785 is about a quarter of pi, so eight slots lie 45 degrees apart on a circle of
            // radius 2. Slot 0 is at x = 2 and slot 2 at about x = 0, z = 2.
            slot.Position = {std::cos(i * 0.785f) * 2, 0.15f, std::sin(i * 0.785f) * 2};
            slot.Rotation = Yaw(45.0f * i);
            // The crowd types repeat every three slots: 0, 3 and 6 share the first one.
            slot.CrowdType = static_cast<CrowdType>(i % 3);
            area->Crowds[0].PedestrianData.push_back(slot);
        }
        return area;
    }

    // The area may be null, which is how a destination without a crowd asset is tested. Asset and
    // id are set before the batch closes, so the component has both when it starts.
    DestinationController* Destination(std::shared_ptr<PedestrianCrowdAreaSetting> area, const std::string& id = "TRAVEL_GYM") {
        engine::GameObject* go = CreateObject("Destination");
        DestinationController* d = nullptr;
        {
            engine::CreationBatch batch(World());
            d = go->AddComponent<DestinationController>();
            d->areaSetting = std::move(area);
            d->boundingDestinationID = id;
        }
        return d;
    }

    // Gives null both when the registry has no entity under the id and when that entity has no
    // PedestrianAgent, so callers check it before use.
    PedestrianAgent* AgentOf(const Record& r) {
        Entity* e = nullptr;
        return registry->TryGetEntity(r.AgentID, e) && e ? e->GetComponent<PedestrianAgent>() : nullptr;
    }

    // Slots lie up to 2 from the origin, so a player at 25 is between 23 and 27 from each slot.
    // The distances used by the tests keep that margin away from the radii.
    void PlayerAt(float distance) { player->GetTransform().SetPosition({distance, 0.15f, 0}); }

    EntityManager* registry = nullptr;
    Character* player = nullptr;
    std::shared_ptr<Core::AI::AIState> crowdState;
    std::shared_ptr<NPCGraphicDataLibrary> library;
    PedestrianPoolingManager* pool = nullptr;
    PedestrianSystem* system = nullptr;
};

TEST_F(Crowds, SlotsSpawnAtTheirPoseAndTypeWithinTheCrowdsOwnRadii) {
    PlayerAt(25);
    BuildSystem();
    DestinationController* gym = Destination(Area(8));
    // The first frame builds the records, and the two frames after the size check let the agents
    // spawn.
    StepFrames(1);
    ASSERT_TRUE(gym->IsInitialized());
    ASSERT_EQ(gym->Data().size(), 8u);
    StepFrames(2);
    // A second asset made with the same arguments serves as the expected values, independent of
    // the one the controller holds.
    const auto slots = Area(8)->Crowds[0].PedestrianData;
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const Record& r = gym->Data()[i];
        ASSERT_TRUE(r.Active);
        PedestrianAgent* agent = AgentOf(r);
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->CrowdActivity(), static_cast<int>(slots[i].CrowdType));
        EXPECT_EQ(r.AgentTypeID, slots[i].GraphicIndex);
        EXPECT_EQ(r.PatrolPathID, 0);
        const glm::vec3 at = agent->GetTransform().GetPosition();
        EXPECT_NEAR(at.x, slots[i].Position.x, 0.05f);
        EXPECT_NEAR(at.z, slots[i].Position.z, 0.05f);
        // A quaternion and its negative are the same rotation, hence the absolute value. A dot
        // product above 0.999 allows about 5 degrees of difference.
        EXPECT_GT(std::abs(glm::dot(agent->GetTransform().GetRotation(), slots[i].Rotation)), 0.999f);
    }
    EXPECT_EQ(gym->Data()[0].AgentID != gym->Data()[1].AgentID, true);

    // A teleport to its own destination leaves records and agents as they are.
    const std::vector<Record> before = gym->Data();
    GameWorldEvent::OnTeleportEvent.Raise("TRAVEL_GYM");
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(gym->Data()[i].AgentID, before[i].AgentID);
        EXPECT_TRUE(gym->Data()[i].Active);
    }

    // While an intro streams the crowd, its own step leaves it alone.
    gym->SetOnUpdate(true);
    PlayerAt(55);
    // 55 is past the release radius of 50, so these two frames would clear the crowd if its own
    // step were running.
    StepFrames(2);
    EXPECT_TRUE(gym->Data()[0].Active);
    // Its own step again: 55 m is past the crowd's release radius, though inside the city's.
    gym->SetOnUpdate(false);
    StepFrames(2);
    for (const Record& r : gym->Data()) EXPECT_FALSE(r.Active);
    // 40 m is inside the city's spawn radius but outside the crowd's.
    PlayerAt(40);
    StepFrames(2);
    for (const Record& r : gym->Data()) EXPECT_FALSE(r.Active);
}

TEST_F(Crowds, UnservableSlotsAreSkippedWithALineEachAndNoAssetStaysIdle) {
    PlayerAt(5);
    BuildSystem();
    auto area = Area(4);
    area->Crowds[0].PedestrianData[0].GraphicIndex = -1;
    area->Crowds[0].PedestrianData[2].GraphicIndex = 555;  // no such skin in the pool
    area->Crowds.emplace_back();
    // Slot numbers in the log run on across crowds: after the four slots of the first crowd, this
    // one is slot 4.
    area->Crowds[1].PedestrianData.push_back(Area(1)->Crowds[0].PedestrianData[0]);
    area->Crowds[1].PedestrianData[0].InitStateIndex = 999;  // no such state
    // Opened before the destinations are made, so that lines logged while they start are caught
    // too.
    gridtown::testing::LogCapture errors(engine::LogLevel::Error);
    DestinationController* d = Destination(area);
    DestinationController* empty = Destination(nullptr, "TRAVEL_ARCADE");
    // More frames than the start needs, so that a line repeated in each step would push the counts
    // below too high.
    StepFrames(4);
    EXPECT_TRUE(errors.Contains("slot 0 has an unresolved skin"));
    EXPECT_TRUE(errors.Contains("slot 2 names a skin the pool lacks"));
    EXPECT_TRUE(errors.Contains("slot 4 names a state the pool lacks"));
    EXPECT_EQ(Count(errors, "TRAVEL_GYM"), 3u) << "one line per slot, none per step";
    // Of the five slots, 0, 2 and 4 are refused, which leaves records for 1 and 3.
    ASSERT_EQ(d->Data().size(), 2u);
    for (const Record& r : d->Data()) EXPECT_TRUE(r.Active);
    EXPECT_EQ(Count(errors, "'TRAVEL_ARCADE' has no crowd asset"), 1u);
    EXPECT_FALSE(empty->IsInitialized());
    EXPECT_TRUE(empty->Data().empty());
}

TEST_F(Crowds, AuthoringChecksLogOncePerMatchingSlot) {
    // No pedestrian system is built: both checks work on the asset alone.
    auto area = Area(5);
    // The broken ids go on odd slots, so that the even ones keep kManRed and the two counts, 2 and
    // 3, cannot be confused.
    area->Crowds[0].PedestrianData[1].GraphicIndex = -1;
    area->Crowds[0].PedestrianData[3].GraphicIndex = -1;
    area->checkRuntime = kManRed;  // slots 0, 2 and 4
    gridtown::testing::LogCapture errors(engine::LogLevel::Error);
    area->ValidateFile();
    EXPECT_EQ(Count(errors, "there was an issue on converting the map "), 2u);
    area->HasThisID();
    EXPECT_EQ(Count(errors, "have this data"), 3u);
}

TEST_F(Crowds, TheCitysOwnSlotsJoinItsRecordsAndAPoliceSlotWearsAnotherSkin) {
    // The police exist before BuildSystem, so their skin is known when the city's records are
    // made.
    engine::GameObject* police = CreateObject("Police");
    police->AddComponent<CrowdPoliceSkin>()->skin = kManRed;
    police->AddComponent<PoliceManager>();
    auto area = Area(4);  // slots 0 and 2 wear the police skin
    gridtown::testing::LogCapture log(engine::LogLevel::Info);
    // Far beyond the active distance of 60, so nobody spawns and the records can be compared as
    // they were first written.
    PlayerAt(500);
    BuildSystem(area);
    EXPECT_EQ(Count(log, "initialize crowd"), 1u);
    ASSERT_EQ(system->agentData.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const Record& r = system->agentData[i];
        const PedestrianInfoData& slot = area->Crowds[0].PedestrianData[i];
        // The replacement skin is not fixed by the test, which asks only that it is not the
        // police's.
        if (slot.GraphicIndex == kManRed)
            EXPECT_NE(r.AgentTypeID, kManRed);
        else
            EXPECT_EQ(r.AgentTypeID, slot.GraphicIndex);
        EXPECT_EQ(r.CrowdIndex, static_cast<int>(slot.CrowdType));
        EXPECT_EQ(r.InitStateID, kCrowdState);
        EXPECT_EQ(r.LastMoveState, 0);
        // Exact equality holds because the rotation is stored as authored, without any
        // calculation.
        EXPECT_EQ(r.AgentLastRot, slot.Rotation);
    }
}

// The shop window's display people.
class Exhibition : public Crowds {
protected:
    // The controller may be made before or after BuildSystem, and the tests do both. Data and pose
    // stay in the fixture so that checks can compare against them.
    ExhibitionController* Make(int people, int skin = kManRed) {
        data = std::make_shared<ExhibitionData>();
        pose = engine::LoadAsset<engine::AnimatorController>("data/npc/posing/PoseStand.json");
        // Person i stands at x = i, so a position alone tells which entry it came from. The first
        // wears the given skin, the rest kWomanYellow.
        for (int i = 0; i < people; ++i)
            data->People.push_back({i == 0 ? skin : kWomanYellow, {float(i), 0.15f, 3}, Yaw(90), pose});
        engine::GameObject* go = CreateObject("Window");
        ExhibitionController* e = nullptr;
        {
            engine::CreationBatch batch(World());
            e = go->AddComponent<ExhibitionController>();
            e->exhibitionTemplate = engine::TemplateRef{"templates/npc/DisplayPerson.json"};
            e->data = data;
        }
        return e;
    }
    std::shared_ptr<ExhibitionData> data;
    std::shared_ptr<engine::AnimatorController> pose;
};

TEST_F(Exhibition, SevenPeopleGrowThePoolOfFiveAndHideAndShowWithTheController) {
    ExhibitionController* e = Make(7);
    StepFrames(1);
    EXPECT_FALSE(e->IsInitialized()) << "waits for the pedestrian pool";
    BuildSystem();
    StepFrames(1);
    ASSERT_TRUE(e->IsInitialized());
    ASSERT_EQ(e->ExhibitionPool().size(), 7u);
    ASSERT_EQ(e->LoadedList().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        engine::GameObject* person = e->LoadedList()[i].Get();
        ASSERT_NE(person, nullptr);
        EXPECT_TRUE(person->ActiveInHierarchy());
        // People hang under the holder and not directly under the controller's own object.
        EXPECT_EQ(&person->GetTransform().GetParent()->GetGameObject(), &e->Holder()->GetGameObject());
        EXPECT_NEAR(person->GetTransform().GetPosition().x, data->People[i].Position.x, 1e-4f);
        // Compares pointers: the animator has to use the very controller asset named in the data,
        // not an equal one.
        EXPECT_EQ(person->GetComponentInChildren<engine::Animator>(true)->controller, pose);
        NPCGraphicLoader* loader = person->GetComponentInChildren<NPCGraphicLoader>(true);
        EXPECT_EQ(loader->IsFemale(), i != 0);
        // Each person carries a rig for both sexes, and the one that matches the skin must be
        // shown.
        EXPECT_TRUE((i == 0 ? loader->MaleSkin : loader->FemaleSkin).Host()->ActiveInHierarchy());
    }
    e->SetEnabled(false);
    for (const auto& p : e->ExhibitionPool()) EXPECT_FALSE(p.Get()->ActiveInHierarchy());
    // Moved while hidden, so that showing it again has to restore the authored position: person 3
    // must be back at x = 3. Without this the check would pass even if nothing were placed anew.
    e->LoadedList()[3].Get()->GetTransform().SetPosition({99, 0, 99});
    e->SetEnabled(true);
    for (size_t i = 0; i < 7; ++i) {
        engine::GameObject* person = e->LoadedList()[i].Get();
        EXPECT_TRUE(person->ActiveInHierarchy());
        EXPECT_NEAR(person->GetTransform().GetPosition().x, data->People[i].Position.x, 1e-4f);
        // Skin and pose survive the hiding.
        NPCGraphicLoader* loader = person->GetComponentInChildren<NPCGraphicLoader>(true);
        EXPECT_TRUE((i == 0 ? loader->MaleSkin : loader->FemaleSkin).Host()->ActiveInHierarchy());
    }
}

TEST_F(Exhibition, AnUnknownSkinShowsNoRig) {
    BuildSystem();
    gridtown::testing::LogCapture errors(engine::LogLevel::Error);
    // The pool is already up, so a single frame is enough here, unlike in the test above. A person
    // with an unknown skin still takes its place in the loaded list.
    ExhibitionController* e = Make(1, 4242);
    StepFrames(1);
    ASSERT_EQ(e->LoadedList().size(), 1u);
    EXPECT_EQ(Count(errors, "data is null"), 1u);
    NPCGraphicLoader* loader = e->LoadedList()[0].Get()->GetComponentInChildren<NPCGraphicLoader>(true);
    // Both rigs are checked, since falling back to either one would show a person the data did not
    // ask for.
    EXPECT_FALSE(loader->MaleSkin.Host()->ActiveInHierarchy());
    EXPECT_FALSE(loader->FemaleSkin.Host()->ActiveInHierarchy());
}

// The agent's own crowd and activity clips.
class AgentClips : public Crowds {};

TEST_F(AgentClips, ACrowdClipIsRedrawnOnlyWithinItsLastFifthOfASecond) {
    PlayerAt(0);
    BuildSystem();
    DestinationController* d = Destination(Area(1));
    // One frame for the record and further ones for the agent to spawn and its crowd state to
    // start the clip.
    StepFrames(3);
    ASSERT_FALSE(d->Data().empty());
    PedestrianAgent* agent = AgentOf(d->Data()[0]);
    ASSERT_NE(agent, nullptr);
    PedestrianAgentGraphic* graphic = agent->GetComponent<PedestrianAgentGraphic>();
    ASSERT_NE(graphic, nullptr);
    ASSERT_TRUE(graphic->IsInitialized());
    // The crowd state's action raised it already: a clip of the slot's type is playing.
    ASSERT_TRUE(graphic->OnCrowd());
    ASSERT_NE(graphic->Setting(), nullptr);
    // The drawn index points into the clips of the current setting, so it must be read before
    // another draw changes it.
    const std::string clip = graphic->Setting()->Clips[static_cast<size_t>(graphic->RandomIndex())];
    const float length = engine::AnimationClip::Load(clip)->Length();
    ASSERT_GT(length, 0.5f);
    // Stepping to just before the redraw window leaves the countdown running; past it, the next
    // crowd step draws a fresh clip and the countdown starts over.
    const float left = graphic->CurrentRandomTime();
    // Keeps the step below positive, since 0.25 is taken off.
    ASSERT_GT(left, 0.3f);
    // Leaves about 0.25 on the countdown, just above the redraw limit of 0.2.
    StepSeconds(left - 0.25f);
    EXPECT_LT(graphic->CurrentRandomTime(), 0.3f);
    EXPECT_GT(graphic->CurrentRandomTime(), 0.0f);
    // The limit is passed after about 0.05, and some 0.35 runs after the redraw. Without a redraw
    // the countdown would end near -0.15, so a value close to a whole clip shows that it started
    // over. The bound takes off 0.6 to leave slack.
    StepSeconds(0.4f);
    EXPECT_GT(graphic->CurrentRandomTime(), length - 0.2f - 0.4f);
}

TEST_F(AgentClips, ActivitiesPlayOnTheirLayerAHitCutsThemAndAnUnknownKeyPlaysNothing) {
    PlayerAt(0);
    BuildSystem();
    DestinationController* d = Destination(Area(1));
    StepFrames(3);
    PedestrianAgent* agent = AgentOf(d->Data()[0]);
    ASSERT_NE(agent, nullptr);
    PedestrianAgentGraphic* graphic = agent->GetComponent<PedestrianAgentGraphic>();
    NPCAnimator* animator = graphic->animator.Get();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(graphic->data && !graphic->data->Profiles.empty());
    // The key is taken from the loaded data, so the test does not depend on an activity of a given
    // name.
    const std::string key = graphic->data->Profiles[0].Key;
    gridtown::testing::LogCapture warnings(engine::LogLevel::Warning);
    // The unknown key goes first, before an activity has been started by the test.
    agent->PlayActivity("no-such-key", -1);
    EXPECT_TRUE(warnings.Contains("no-such-key"));
    agent->PlayActivity(key, -1);
    ASSERT_TRUE(animator->ActionCommandState());
    // Read without stepping a frame, so the state must still be at its very start.
    EXPECT_NEAR(animator->ActionCommandState()->NormalizedTime(), 0.0f, 1e-4f);
    // A hit cuts the activity layer at once.
    animator->Player()->SetLayerWeight(PedestrianAgentGraphic::kActivityLayer, 1);
    // Raising the event directly needs no weapon or attacker. As no frame is stepped before the
    // check, the weight has to fall to 0 inside the event handler itself.
    graphic->characterHealth.Get()->OnHitEvent().Raise(0, 5, agent->GetTransform().GetPosition());
    EXPECT_EQ(animator->LayerWeight(PedestrianAgentGraphic::kActivityLayer), 0.0f);
    agent->StopActivity();
}

}  // namespace
