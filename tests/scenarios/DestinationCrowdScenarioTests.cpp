/*
 * Walks the player past the gym and back to check that its crowd appears when near and goes when
 * far, then looks at the city's crowd records and a shop window display. The walk is a series of
 * small teleports, each followed by one frame and a check of every slot. Slot i of the area
 * setting is compared with record i of the controller, so both lists must keep the same order.
 * Distances are measured from each slot to the player, not from the gym.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/pedestrians/DestinationController.h"
#include "game/npc/pedestrians/ExhibitionController.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianCrowdAreaSetting.h"
#include "game/npc/pedestrians/PedestrianSystem.h"
#include "tests/support/BootToCity.h"

namespace {

class DestinationCrowdsInTheCity : public gridtown::testing::BootToCity {
protected:
    // Goes from a record to its live agent through the entity registry. Gives null when there is
    // no registry, the ID is not registered, or the entity has no PedestrianAgent.
    PedestrianAgent* AgentOf(const PedestrianSystem::AgentData& r) {
        Entity* e = nullptr;
        EntityManager* registry = EntityManager::Instance();
        return registry && registry->TryGetEntity(r.AgentID, e) && e ? e->GetComponent<PedestrianAgent>() : nullptr;
    }
};

TEST_F(DestinationCrowdsInTheCity, TheGymsCrowdStandsWithinThirtyMetresAndGoesAtFifty) {
    engine::GameObject* host = World().FindObjectByName("Destination_GYM");
    ASSERT_NE(host, nullptr);
    DestinationController* gym = host->GetComponent<DestinationController>();
    ASSERT_NE(gym, nullptr);
    ASSERT_TRUE(gym->IsInitialized());
    const auto& slots = gym->areaSetting->Crowds[0].PedestrianData;
    ASSERT_EQ(gym->Data().size(), slots.size());
    ASSERT_GE(slots.size(), 6u);

    // Along the gym's front, from 56 m up the sidewalk to 20 m and back, at a brisk 6 m/s.
    const glm::vec3 spot = host->GetTransform().GetPosition();
    // Turns the gym's local axes into world directions, so the path follows its front whichever
    // way it faces. Unrotated, along is +x and out is -z.
    const glm::vec3 along = host->GetTransform().GetRotation() * glm::vec3(1, 0, 0);
    const glm::vec3 out = host->GetTransform().GetRotation() * glm::vec3(0, 0, -1);
    CharacterController* move = Local()->MoveController();
    auto place = [&](float metres) {
        move->SetPositionAndRotation(spot + out * 1.0f + along * metres + glm::vec3(0, 0.05f, 0), glm::quat(1, 0, 0, 0));
    };
    std::vector<int> closeFrames(slots.size(), 0);  // frames spent within the spawn radius
    bool sawAllLive = false;
    auto check = [&](int frame) {
        const glm::vec3 me = Local()->GetTransform().GetPosition();
        bool allLive = true;
        for (size_t i = 0; i < slots.size(); ++i) {
            const PedestrianSystem::AgentData& r = gym->Data()[i];
            const float d = glm::distance(slots[i].Position, me);
            // Counts consecutive close frames and starts again at 0 once the player is out of
            // range. A slot may therefore lag by three frames and must be live from the fourth.
            closeFrames[i] = d <= 29.8f ? closeFrames[i] + 1 : 0;
            allLive &= r.Active;
            // Between 29.8 and 50.3 metres a slot may be live or idle, because it appears at one
            // distance and goes at a larger one. The extra 0.3 allows three steps of 0.1 metres
            // before a slot must be gone.
            if (r.Active) EXPECT_LT(d, 50.3f) << "slot " << i << " live at " << d << " m, frame " << frame;
            if (closeFrames[i] > 3) EXPECT_TRUE(r.Active) << "slot " << i << " idle at " << d << " m, frame " << frame;
        }
        // Activity and placement are compared only on frames when the whole crowd is live.
        if (!allLive) return;
        sawAllLive = true;
        for (size_t i = 0; i < slots.size(); ++i) {
            PedestrianAgent* agent = AgentOf(gym->Data()[i]);
            // Inside a lambda a failed ASSERT leaves only the lambda, so the failure is recorded
            // but the walk carries on.
            ASSERT_NE(agent, nullptr) << "slot " << i;
            EXPECT_EQ(agent->CrowdActivity(), static_cast<int>(slots[i].CrowdType)) << "slot " << i;
            EXPECT_LT(glm::distance(agent->GetTransform().GetPosition(), slots[i].Position), 0.6f) << "slot " << i;
        }
    };
    float at = 56;
    place(at);
    StepFrames(2);
    for (const auto& r : gym->Data()) EXPECT_FALSE(r.Active) << "live from the start";
    int frame = 0;
    for (; at > 20; at -= 0.1f, ++frame) {
        place(at);
        StepFrames(1);
        check(frame);
    }
    EXPECT_TRUE(sawAllLive) << "the whole crowd never stood together";
    // Continues from where the inward leg ended, with the same frame counter, so frame numbers in
    // failure messages run on across both legs of about 360 steps.
    for (; at < 56; at += 0.1f, ++frame) {
        place(at);
        StepFrames(1);
        check(frame);
    }
    StepFrames(2);
    for (const auto& r : gym->Data()) EXPECT_FALSE(r.Active) << "still live 50 m away";

    // The city's own crowd slots joined its records; the shop window shows its display people.
    int crowdRecords = 0;
    // Only records with a nonzero CrowdIndex count as crowd slots here.
    for (const auto& r : PedestrianSystem::Instance()->agentData) crowdRecords += r.CrowdIndex != 0;
    EXPECT_GT(crowdRecords, 0);
    engine::GameObject* window = World().FindObjectByName("ShopWindowExhibition");
    ASSERT_NE(window, nullptr);
    ExhibitionController* exhibition = window->GetComponent<ExhibitionController>();
    ASSERT_TRUE(exhibition && exhibition->IsInitialized());
    ASSERT_EQ(exhibition->LoadedList().size(), 6u);
    for (const auto& person : exhibition->LoadedList()) {
        ASSERT_TRUE(person.Get() && person.Get()->ActiveInHierarchy());
        NPCGraphicLoader* loader = person.Get()->GetComponentInChildren<NPCGraphicLoader>(true);
        ASSERT_NE(loader, nullptr);
        // Checks just the skin that matches the loader's own choice, so a display person with the
        // wrong body showing fails.
        EXPECT_TRUE((loader->IsFemale() ? loader->FemaleSkin : loader->MaleSkin).Host()->ActiveInHierarchy());
    }
}

}  // namespace
