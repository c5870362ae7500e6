#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/MissionData.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/NodeInMissionDestinationManager.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/ActivitiesUIManager.h"
#include "game/missions/story/modules/BotsManager.h"
#include "game/missions/story/modules/EnemyWavesController.h"
#include "game/player/FrameTrace.h"
#include "game/tutorials/director/TutorialManager.h"
#include "game/world/hideouts/HideoutManager.h"
#include "game/world/hideouts/HideoutPointController.h"
#include "tests/support/BootToCity.h"

namespace {

constexpr const char* kSurvivalScene = "Mission_LetsSurvival";
constexpr const char* kHideoutScene = "Mission_GoToHideout";

// The tutorial's two story missions, registered by id in the city as the tutorial director
// does, by a player who has been through the tutorials before.
class TutorialMissionScenario : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
        service = StoryService::Find();
        ASSERT_NE(service, nullptr);
        auto* tutorials = World().FindObjectOfType<TutorialManager>();
        ASSERT_NE(tutorials, nullptr);
        firstSpawn = tutorials->posFirstSpawn;
        completedToken = service->OnMissionCompleted.Add([this](const std::string& id) { completed.push_back(id); });
        // The crash, and so the fight, happens where a new player starts.
        Local()->MoveController()->SetPositionAndRotation(firstSpawn, glm::quat(1, 0, 0, 0));
        StepFrames(3);
    }
    void TearDown() override {
        if (MissionSystem* live = StoryService::Find()) live->OnMissionCompleted.Remove(completedToken);
        BootToCity::TearDown();
    }
    bool Loaded(const char* scene) { return World().Scenes().GetSceneByName(scene) != nullptr; }
    std::string TracedMission() {
        const engine::Value all = FrameTrace::Sample(World());
        const engine::Value* v = all.Find("storyMission");
        return v && v->IsObject() ? v->Find("id")->AsString() : std::string();
    }
    void WaitForScene(const char* scene) {
        for (int frame = 0; frame < 180 && !Loaded(scene); ++frame) StepFrames(1);
        ASSERT_TRUE(Loaded(scene)) << scene;
    }

    MissionSystem* service = nullptr;
    glm::vec3 firstSpawn{0};
    std::vector<std::string> completed;
    engine::Event<const std::string&>::Token completedToken{};
};

// The fight: registered with the tutorial closing the scene itself, two waves of pistol bots
// come at the first spawn with the wave HUD counting them and shoot at the player (left standing
// until they hit); killed through their health they complete the mission, the scene stays until
// the tutorial closes it, and the bots go with it.
TEST_F(TutorialMissionScenario, TheSurvivalWavesBeatenCompleteAndTheSceneCloses) {
    // The tutorial's raised health.
    EntityHealth* playerHealth = Local()->CharacterHealth();
    ASSERT_NE(playerHealth, nullptr);
    playerHealth->SetMaxHP(10000);
    // Only the tutorial starts it: the player's mission list does not offer it.
    for (const auto& data : service->GetAvaliableMissions())
        EXPECT_TRUE(data->MissionId != "lets_suvirval_mission" && data->MissionId != "go_to_hideout_mission");
    ASSERT_TRUE(service->RegisterMission("lets_suvirval_mission", true));
    WaitForScene(kSurvivalScene);
    EXPECT_EQ(TracedMission(), "lets_suvirval_mission");
    auto* waves = World().FindObjectOfType<EnemyWavesController>();
    auto* bots = World().FindObjectOfType<BotsManager>();
    auto* hud = World().FindObjectOfType<ActivitiesUIManager>();
    ASSERT_TRUE(waves && bots && hud);
    EXPECT_EQ(hud->missionName->GetText(), "Survive the ambush");
    const glm::vec3 fight = waves->GetTransform().GetPosition();
    EXPECT_LT(glm::distance(glm::vec2(fight.x, fight.z), glm::vec2(firstSpawn.x, firstSpawn.z)), 0.5f)
        << "the fight stands where a new player starts";

    int killed = 0, highestWave = 0;
    float nearestSpawn = std::numeric_limits<float>::max();
    bool sawNotice = false, sawFirstCount = false, sawSecondCount = false;
    int armed = 0;
    bool shot = false;
    for (int frame = 0; frame < 60 * 120 && !service->allCompleted; ++frame) {
        StepFrames(1);
        shot |= playerHealth->currentHP() < 10000;
        highestWave = std::max(highestWave, waves->WaveNumber());
        sawNotice |= hud->noticeText->GetText().rfind("Wave attack is coming in ", 0) == 0;
        sawFirstCount |= hud->NumberEnemyOfWave->GetText() == "2/2";
        sawSecondCount |= hud->NumberEnemyOfWave->GetText() == "3/3";
        for (const auto& ref : bots->Bots) {
            engine::GameObject* bot = ref.Get();
            auto* character = bot ? bot->GetComponent<Character>() : nullptr;
            EntityHealth* health = character ? character->CharacterHealth() : nullptr;
            if (!bot || !bot->ActiveSelf() || !health || !health->IsAlive() || !health->HasStarted()) continue;
            if (!shot && frame < 60 * 40) continue;
            nearestSpawn = std::min(nearestSpawn, glm::distance(bot->GetTransform().GetPosition(), firstSpawn));
            if (auto* inventory = character->InventoryController<CharacterInventory>())
                armed += std::any_of(inventory->InventorySlots.begin(), inventory->InventorySlots.end(),
                                     [](const InventorySlot& slot) { return slot.Id == "Heavy_Pistol"; });
            health->KillInstantly();
            ++killed;
        }
    }
    ASSERT_TRUE(service->allCompleted) << "the waves did not end";
    EXPECT_EQ(highestWave, 2);
    EXPECT_EQ(killed, 2 + 3);
    EXPECT_TRUE(sawNotice && sawFirstCount && sawSecondCount);
    EXPECT_LT(nearestSpawn, 25.f) << "the bots come within sight of the fight";
    EXPECT_EQ(armed, killed) << "every bot carries the pistol";
    EXPECT_TRUE(shot) << "the bots never hit the player";
    EXPECT_GT(playerHealth->currentHP(), 9000) << "a new player outlasts the fight";

    StepSeconds(1.5f);
    EXPECT_EQ(completed, std::vector<std::string>{"lets_suvirval_mission"});
    EXPECT_EQ(TracedMission(), "");
    EXPECT_TRUE(Loaded(kSurvivalScene)) << "the tutorial closes this scene itself";

    const std::vector<engine::Ref<engine::GameObject>> placed = bots->Bots;
    service->OnCancelMissionScene.Raise(MissionEndType::COMPLETED);
    StepFrames(3);
    EXPECT_FALSE(Loaded(kSurvivalScene));
    for (const auto& ref : placed) EXPECT_TRUE(!ref || !ref->ActiveSelf()) << "the wave's bots go with the scene";
}

// The route: from the fight to the hideout nearest it, reached on foot, which completes the
// mission and closes its scene. The hideouts are off, as they are during the tutorial, so the
// hideout itself does not take the player to the main menu.
TEST_F(TutorialMissionScenario, WalkingToTheNearestHideoutCompletesTheRoute) {
    HideoutManager* hideouts = HideoutManager::Instance();
    ASSERT_NE(hideouts, nullptr);
    hideouts->SetStatusHideoutPoints(false);
    const HideoutPointController* nearest = nullptr;
    for (const auto& ref : hideouts->hideoutPoints) {
        const HideoutPointController* h = ref.Get();
        if (h && (!nearest || glm::distance(h->GetTransform().GetPosition(), firstSpawn) <
                                  glm::distance(nearest->GetTransform().GetPosition(), firstSpawn)))
            nearest = h;
    }
    ASSERT_NE(nearest, nullptr);

    ASSERT_TRUE(service->RegisterMission("go_to_hideout_mission"));
    WaitForScene(kHideoutScene);
    auto* route = World().FindObjectOfType<NodeInMissionDestinationManager>();
    ASSERT_NE(route, nullptr);
    StepFrames(2);
    ASSERT_FALSE(route->listNodeToCome.empty());
    const glm::vec3 end = route->listNodeToCome.back()->GetPosition();
    const glm::vec3 door = nearest->GetTransform().GetPosition();
    EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(door.x, door.z)), 0.5f) << "the route ends at the hideout";
    EXPECT_LT(glm::distance(route->HUD->GetPosition(), route->listNodeToCome.front()->GetPosition()), 0.1f);

    // Along the way in half-metre steps, on the ground; done only within reach of the end.
    const glm::vec3 from = firstSpawn;
    const glm::vec3 to{end.x, firstSpawn.y, end.z};
    const float length = glm::distance(from, to);
    bool doneEarly = false;
    for (float walked = 0; walked <= length; walked += 0.5f) {
        const glm::vec3 at = from + (to - from) * (walked / length);
        Local()->MoveController()->SetPositionAndRotation(at, glm::quat(1, 0, 0, 0));
        StepFrames(2);
        doneEarly |= service->allCompleted && glm::distance(glm::vec2(at.x, at.z), glm::vec2(end.x, end.z)) > 2.6f;
        if (service->allCompleted) break;
    }
    EXPECT_FALSE(doneEarly);
    ASSERT_TRUE(service->allCompleted) << "reaching the hideout did not complete the route";
    StepSeconds(1.5f);
    EXPECT_EQ(completed, std::vector<std::string>{"go_to_hideout_mission"});
    StepFrames(3);
    EXPECT_FALSE(Loaded(kHideoutScene));
    EXPECT_EQ(World().Scenes().ActiveSceneName(), "City") << "a switched-off hideout does not fire";
}

}  // namespace
