/*
 * Drives the world-side controllers of story missions one at a time, in a bare world where their
 * fields are wired by hand. An offer travels from a zone to the manager, which registers the
 * mission on the service; the service's events then reach the loader, which hides or restores
 * zones. Endings are carried out about a second after EndMission, so the tests step past that
 * delay before they look at the result. A second fixture checks a chain of map zones without
 * setting up a service or manager. Trigger, collision and death events are raised directly, so
 * results don't hang on physics or damage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/missions/story/CheckInsideZoneController.h"
#include "game/missions/story/LoadSceneMissionController.h"
#include "game/missions/story/MissionActiveCotroller.h"
#include "game/missions/story/MissionContext.h"
#include "game/missions/story/MissionModuleCheckConditionHealthPlayerController.h"
#include "game/missions/story/NodeInMissionDestinationManager.h"
#include "game/missions/story/RegisterMissionByZoneController.h"
#include "game/missions/story/RobCarController.h"
#include "game/missions/story/StartMissionController.h"
#include "tests/game/missions/StoryMissionTestUtil.h"

namespace {

using engine::GameObject;
using gridtown::testing::StoryMission;

class StoryControllers : public gridtown::testing::StoryWorld {
protected:
    Character* player = nullptr;
    CharacterInteractor* interactor = nullptr;

    // The tests that need a player call StartService first, because the last step hands the
    // character to the service. The position matters: the distance checks below measure from it.
    void AddPlayer(glm::vec3 at) {
        GameObject* go = CreateObject("Player");
        go->SetTag("Player");
        go->GetTransform().SetPosition(at);
        player = go->AddComponent<Character>();
        interactor = go->AddComponent<CharacterInteractor>();
        player->_characterInteractor = engine::Ref<Interactor>(interactor);
        service->SetCharacter(player);
    }
    // The zone joins the manager's register list here, so a test that wants the manager to know
    // its zones adds them before calling Init.
    RegisterMissionByZoneController* AddZone(const std::string& id) {
        auto* zone = CreateObject("Zone_" + id)->AddComponent<RegisterMissionByZoneController>();
        zone->idMission = id;
        manager->_listRegister.push_back(zone);
        return zone;
    }
    LoadSceneMissionController* AddLoader(const std::vector<RegisterMissionByZoneController*>& zones) {
        auto* loader = CreateObject("Loader")->AddComponent<LoadSceneMissionController>();
        for (auto* z : zones) loader->_listRegisterMissionByZoneController.push_back(z);
        return loader;
    }
    // This body is an object apart from the character made by AddPlayer; the shared tag is what
    // marks it as the player's.
    engine::Collider* PlayerCollider() {
        auto* c = CreateObject("PlayerBody")->AddComponent<engine::BoxCollider>();
        c->GetGameObject().SetTag("Player");
        return c;
    }
    static std::vector<bool> Shown(const std::vector<RegisterMissionByZoneController*>& zones) {
        std::vector<bool> out;
        for (auto* z : zones) out.push_back(z->GetGameObject().ActiveSelf());
        return out;
    }
};

// The loader offers the zones of unfinished missions; a registration hides them all; a
// completed mission's zone stays away and a failed one's comes back; handlers subscribed before
// the loader's set-up keep running.
TEST_F(StoryControllers, ZonesAreOfferedHiddenAndRestoredByHowTheMissionEnded) {
    // Stored before the service starts, so done_before counts as finished from the beginning and
    // its zone is expected hidden at every check.
    engine::Prefs::SetString("currentListId", "done_before");
    StartService({StoryMission("a"), StoryMission("b"), StoryMission("done_before"), StoryMission("side")});
    auto* store = CreateObject("Progress")->AddComponent<AchievementRewardManager>();
    store->bridgeKey = "MissionTutorialProgress";
    StepFrames(1);
    ASSERT_NE(store->SubMissionTutorialProgress(), nullptr);
    // A second source of finished missions: side is not in the stored id list above, only in this
    // record.
    store->SubMissionTutorialProgress()->FinishMissions = {"side"};
    int earlyListener = 0;
    service->OnRegister.Add([&](Mission*) { ++earlyListener; });
    std::vector<RegisterMissionByZoneController*> zones = {AddZone("a"), AddZone("b"), AddZone("done_before"),
                                                           AddZone("side")};
    auto* loader = AddLoader(zones);
    manager->Init();
    StepFrames(1);
    ASSERT_TRUE(loader->IsSetUp());
    EXPECT_EQ(Shown(zones), (std::vector<bool>{true, true, false, false}));

    // Raising the zone's event makes the offer without a collider; AcceptMission then turns it
    // into a registration, which the early listener counts once.
    zones[0]->OnTryRegisterById.Raise("a");
    manager->AcceptMission();
    EXPECT_EQ(earlyListener, 1);
    EXPECT_EQ(Shown(zones), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(zones[1]->isHaveMissionActive);
    service->EndMission(true, 0, MissionEndType::FAILED);
    // 1.1 s steps past the one-second delay between EndMission and the end being carried out, with
    // a small margin.
    StepSeconds(1.1f);
    EXPECT_EQ(Shown(zones), (std::vector<bool>{true, true, false, false}));

    zones[0]->OnTryRegisterById.Raise("a");
    manager->AcceptMission();
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    StepSeconds(1.1f);
    EXPECT_EQ(Shown(zones), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(loader->_listRegisterMission.size(), 1u);
}

// The loader keeps listeners that subscribed before its set-up and those that come after.
TEST_F(StoryControllers, TheLoaderLeavesOtherListenersInPlaceWhicheverStartsFirst) {
    StartService({StoryMission("a")});
    std::vector<std::string> heard;
    service->OnCancelMissionScene.Add([&](MissionEndType) { heard.push_back("before"); });
    auto* zone = AddZone("a");
    auto* loader = AddLoader({zone});
    // This frame puts the loader's set-up between the two subscriptions. A set-up that replaced
    // the handler list would lose the first one.
    StepFrames(1);
    ASSERT_TRUE(loader->IsSetUp());
    service->OnCancelMissionScene.Add([&](MissionEndType) { heard.push_back("after"); });
    // Registered straight on the service, with no Init, offer or AcceptMission, so the zone's
    // hiding here does not depend on the manager.
    ASSERT_TRUE(service->RegisterMission("a"));
    EXPECT_FALSE(zone->GetGameObject().ActiveSelf());
    service->EndMission(true, 0, MissionEndType::FAILED);
    StepSeconds(1.1f);
    EXPECT_EQ(heard, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(zone->GetGameObject().ActiveSelf());
}

// The mission scene loads with the registration and unloads a second after the end; a scene
// name that names no scene is logged and the mission runs without one.
TEST_F(StoryControllers, TheMissionSceneLoadsAndUnloadsWithItsMission) {
    World().Scenes().RegisterCodeScene("Mission_Test", [](engine::Scene& s) { s.CreateObject("Goal"); });
    StartService({StoryMission("scene", {{"go"}}, 0, TypeMission::Player, "Mission_Test"),
                  StoryMission("missing", {{"go"}}, 0, TypeMission::Player, "NoSuchScene")});
    AddLoader({});
    StepFrames(1);
    ASSERT_TRUE(service->RegisterMission("scene"));
    StepFrames(5);
    EXPECT_NE(World().Scenes().GetSceneByName("Mission_Test"), nullptr);
    service->EndMission(true, 0, MissionEndType::COMPLETED);
    StepSeconds(1.2f);
    EXPECT_EQ(World().Scenes().GetSceneByName("Mission_Test"), nullptr);

    // The first mission has fully ended by now, so the service can take another. A missing scene
    // does not refuse the registration: RegisterMission still returns true and the mission becomes
    // current.
    ASSERT_TRUE(service->RegisterMission("missing"));
    EXPECT_TRUE(Logged("names scene 'NoSuchScene', which does not exist"));
    EXPECT_EQ(service->currentMissionId, "missing");
}

// A zone offers only to the player on foot and only while no mission runs; two zones with one
// id: the second is ignored.
TEST_F(StoryControllers, AZoneOffersToThePlayerOnFootOnce) {
    StartService({StoryMission("a")});
    AddPlayer({0, 0, 0});
    auto* first = AddZone("a");
    auto* second = AddZone("a");
    manager->Init();
    EXPECT_TRUE(Logged("two zones offer 'a'"));
    std::vector<std::string> offers;
    manager->OnTryRegister.Add([&](const std::string& n, const std::string&) { offers.push_back(n); });
    StepFrames(1);
    engine::Collider* body = PlayerCollider();
    // Both zones see the same body, yet one offer arrives. The event's first argument is the
    // mission's display name, hence "Name a".
    first->OnTriggerEnter(*body);
    second->OnTriggerEnter(*body);
    EXPECT_EQ(offers, (std::vector<std::string>{"Name a"}));
    // Set by hand to act as if a mission were running; the offer count must stay at 1.
    first->isHaveMissionActive = true;
    first->OnTriggerEnter(*body);
    EXPECT_TRUE(Logged("Can't Register Because Have A Mission Active Now."));
    EXPECT_EQ(offers.size(), 1u);
    // The offer from the first entry is still open at this point. ExitMission drops it, so the
    // AcceptMission that follows finds nothing to register.
    manager->ExitMission();
    manager->AcceptMission();
    EXPECT_TRUE(service->currentMissionId.empty()) << "the offer was withdrawn";
}

// The limit is inclusive and measured from the player at the origin to the HUD marker: at 3.01 the
// mission keeps running, at 3.0 it completes on the next frame.
TEST_F(StoryControllers, RobCarCompletesWithinThreeMetres) {
    StartService({StoryMission("rob")});
    AddPlayer({0, 0, 0});
    GameObject* marker = CreateObject("Marker");
    marker->GetTransform().SetPosition({3.01f, 0, 0});
    CreateObject("Goal")->AddComponent<RobCarController>()->HUD = marker;
    ASSERT_TRUE(service->RegisterMission("rob"));
    // Interaction is blocked first so that the completion can be seen to give it back.
    interactor->CanInteract = false;
    StepFrames(2);
    EXPECT_FALSE(service->allCompleted);
    marker->GetTransform().SetPosition({3.0f, 0, 0});
    StepFrames(1);
    EXPECT_TRUE(service->allCompleted);
    EXPECT_TRUE(interactor->CanInteract);
    EXPECT_FALSE(marker->ActiveSelf());
    StepSeconds(1.1f);
    EXPECT_EQ(service->previousMissionId, "rob");
    // A completed mission is dropped from the lookup, while previousMissionId still names it; a
    // failed one stays findable, as the death test shows.
    EXPECT_EQ(service->TryGetMissionById("rob"), nullptr);
}

// A one-node route ends at once; with unloadMissionByUI the end goes through the end request.
TEST_F(StoryControllers, ARouteOfOneNodeEndsWhenReached) {
    StartService({StoryMission("route"), StoryMission("byUi")});
    AddPlayer({0, 0, 0});
    for (bool byUi : {false, true}) {
        ASSERT_TRUE(service->RegisterMission(byUi ? "byUi" : "route"));
        GameObject* go = CreateObject("Route");
        auto* route = go->AddComponent<NodeInMissionDestinationManager>();
        route->unloadMissionByUI = byUi;
        // The single node lies 1.5 from the player, inside this limit of 2, so the route finishes
        // without any movement.
        route->disInteractiveOutCar = 2;
        route->HUD = &CreateObject("Hud")->GetTransform();
        route->litterHUD = CreateObject("Small");
        route->bigHUD = CreateObject("Big");
        route->listNodeToCome.push_back(CreateChildAt(nullptr, {1.5f, 0, 0}, "node"));
        StepFrames(3);
        EXPECT_TRUE(route->flag);
        EXPECT_FALSE(route->litterHUD->ActiveSelf());
        EXPECT_TRUE(service->allCompleted);
        StepSeconds(1.1f);
        EXPECT_EQ(service->TryGetMissionById(byUi ? "byUi" : "route"), nullptr) << byUi;
        // Destroyed before the next pass, or the finished route would still be in the world while
        // the second mission runs.
        engine::World::Destroy(go);
    }
}

// The start zone starts the clock once and hides itself; the player's death fails the mission.
TEST_F(StoryControllers, TheStartZoneStartsTheClockAndDeathFailsTheMission) {
    StartService({StoryMission("timed", {{"go"}}, 30)});
    AddPlayer({0, 0, 0});
    auto* health = player->GetGameObject().AddComponent<EntityHealth>();
    player->_health = engine::Ref<IObjectHealth>(health);
    CreateObject("DeathWatch")->AddComponent<MissionModuleCheckConditionHealthPlayerController>();
    auto* start = CreateObject("Start")->AddComponent<StartMissionController>();
    start->tagCollider = "Player";
    ASSERT_TRUE(service->RegisterMission("timed"));
    StepFrames(1);
    start->OnTriggerEnter(*PlayerCollider());
    EXPECT_FLOAT_EQ(service->currentTimeTicker, 30);
    EXPECT_FALSE(start->GetGameObject().ActiveSelf());
    // The clock drops in whole seconds: 2.05 s covers two ticks, 30 to 28, and not the 27.95 a
    // per-frame countdown would give.
    StepSeconds(2.05f);
    EXPECT_FLOAT_EQ(service->currentTimeTicker, 28);

    health->OnDeathEvt().Raise();
    StepSeconds(1.1f);
    EXPECT_EQ(service->TryGetMissionById("timed")->missionEndType, MissionEndType::FAILED);
    EXPECT_TRUE(service->currentMissionId.empty());
}

// The end of the gameplay tutorial is stored in the tutorial-progress record.
TEST_F(StoryControllers, TheMissionContextStoresTheEndOfTheTutorial) {
    auto* store = CreateObject("Progress")->AddComponent<AchievementRewardManager>();
    store->bridgeKey = "MissionTutorialProgress";
    CreateObject("Context")->AddComponent<MissionContext>();
    StartService({StoryMission("a")});
    StepFrames(1);
    service->StepTutorialCompleted();
    ASSERT_NE(store->SubMissionTutorialProgress(), nullptr);
    EXPECT_TRUE(store->SubMissionTutorialProgress()->FinishGameplayTutorial);
    // The flag is checked in the stored text as well as in the live record, since a change made
    // only in memory would be lost on the next start.
    EXPECT_NE(engine::Prefs::GetString("MissionTutorialProgress").find("\"FinishGameplayTutorial\":true"),
              std::string::npos);
}

class MapChains : public gridtown::testing::WorldFixture {
protected:
    std::vector<CheckInsideZoneController*> zones;
    MissionActiveCotroller* chain = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* root = CreateObject("Chain");
        // Inactive while it is wired: enabling starts the chain, and the task list must be
        // complete by then.
        root->SetActive(false);
        chain = root->AddComponent<MissionActiveCotroller>();
        for (int i = 0; i < 3; ++i) {
            GameObject* z = CreateObject("Zone" + std::to_string(i));
            z->SetTag("Bot");
            z->GetTransform().SetParent(&root->GetTransform());
            zones.push_back(z->AddComponent<CheckInsideZoneController>());
            zones.back()->idTask = "t" + std::to_string(i);
            chain->tasks.push_back(zones.back());
        }
        root->SetActive(true);
        StepFrames(1);
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto* z : zones) out.push_back(z->GetGameObject().ActiveSelf());
        return out;
    }
};

TEST_F(MapChains, EachDoneZoneShowsTheNextAndReEnablingStartsOver) {
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    zones[0]->OnCollisionEnter({});
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(chain->GetCurrentTaskOnMap(), zones[1]);
    zones[1]->OnTriggerEnter(*CreateObject("Car")->AddComponent<engine::BoxCollider>());
    zones[2]->OnCollisionEnter({});
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(chain->GetStatusMission());
    // With nothing left to do, the chain keeps reporting its last task, t2, and not an empty id.
    EXPECT_EQ(chain->GetIdForTask(), "t2");
    EXPECT_EQ(chain->GetValueForTask(), "CLEAR");

    // Enabling starts the chain again, which clears the done marks of its tasks as well as its own
    // status.
    chain->GetGameObject().SetActive(false);
    chain->GetGameObject().SetActive(true);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(chain->GetStatusMission());
    EXPECT_FALSE(zones[0]->isDone);
}

// The tag gates contact alone: SetValueForTask completes the zone even when untagged, shows the
// next one and logs the value it was given.
TEST_F(MapChains, AZoneNotTaggedBotCompletesOnlyWhenToldTo) {
    zones[0]->GetGameObject().SetTag("Untagged");
    zones[0]->OnCollisionEnter({});
    EXPECT_FALSE(zones[0]->isDone);
    zones[0]->SetValueForTask("7");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(Logged("Player entered zone, id = t0, paramcheck = 7"));
}

}  // namespace
