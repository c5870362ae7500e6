/*
 * Gives side mission tests a world with a player, a store and a service, plus helpers that make
 * missions and the points offering them. SetUp prepares an empty world with physics; a test then
 * calls StartWorld, and until it has, the pointers to service, store and player are null. The
 * order inside StartWorld matters: the saved progress is written first, then the objects are
 * created in one batch, and the service starts last, with the player already registered.
 */
#pragma once
// A bare world for the city's side missions: the service, the tutorial-progress store (gameplay
// tutorial done unless a test says otherwise), a local player with health and physics for the
// scan's overlap.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/missions/side/GotoDestinationData.h"
#include "game/missions/side/RegisterMission.h"
#include "tests/game/missions/MissionTestUtil.h"

namespace gridtown::testing {

// AddPoint puts its objects on this layer, and a scan finds them with the mask 1u << 23, so the
// value must stay below 32.
inline constexpr int kMissionPointLayer = 23;

class SideWorld : public MissionWorld {
protected:
    MissionManager* service = nullptr;
    AchievementRewardManager* store = nullptr;
    Character* player = nullptr;
    EntityHealth* health = nullptr;
    engine::BoxCollider* body = nullptr;

    void SetUp() override {
        MissionWorld::SetUp();
        engine::PhysicsWorld::Install(World());
    }
    // The store, the registry with the player at `at`, and the service.
    void StartWorld(bool tutorialDone = true, glm::vec3 at = {0, 0, 0}) {
        // Written before the store exists, under the same key the store gets as its bridgeKey. The
        // whole record is replaced, so each start begins with no finished missions.
        engine::Prefs::SetString("MissionTutorialProgress",
                                 std::string("{\"FinishMainMenuTutorial\":true,\"FinishGameplayTutorial\":") +
                                     (tutorialDone ? "true" : "false") + ",\"FinishMissions\":[]}");
        {
            // The inner block closes the batch before StartService is called below.
            engine::CreationBatch batch(World());
            store = CreateObject("Store")->AddComponent<AchievementRewardManager>();
            store->bridgeKey = "MissionTutorialProgress";
            auto* registry = CreateObject("Registry")->AddComponent<EntityManager>();
            engine::GameObject* go = CreateObject("Player");
            // The tag is what tells the player's collider from others in tests that call the
            // trigger handlers by hand with body.
            go->SetTag("Player");
            go->GetTransform().SetPosition(at);
            player = go->AddComponent<Character>();
            health = go->AddComponent<EntityHealth>();
            health->MaxHP = 100;
            player->_health = engine::Ref<IObjectHealth>(static_cast<IObjectHealth*>(health));
            go->AddComponent<CharacterControlEntity>();
            body = go->AddComponent<engine::BoxCollider>();
            registry->SetLocalCharacter(player);
        }
        service = StartService();
    }
    // The texts are derived from the id, so a test can expect them: goto_a gives the title "Title
    // goto_a". The default route is a single point 50 m along z.
    static std::shared_ptr<MissionCore::GotoDestinationData> Goto(const std::string& id,
                                                                  std::vector<glm::vec3> points = {{0, 0, 50}}) {
        auto data = std::make_shared<MissionCore::GotoDestinationData>();
        data->missionId = id;
        data->MissionDetails = "Title " + id;
        data->MissionDes = "Text " + id;
        data->pointsToMove = std::move(points);
        return data;
    }
    // A point on the scan layer at `at` with its marker as a child.
    RegisterMission* AddPoint(const std::string& name, std::shared_ptr<MissionCore::DataOfMission> data,
                              glm::vec3 at) {
        engine::GameObject* go = CreateObject(name);
        go->SetLayer(kMissionPointLayer);
        go->GetTransform().SetPosition(at);
        engine::GameObject* fx = CreateObject(name + "_fx");
        fx->GetTransform().SetParent(&go->GetTransform());
        auto* trigger = go->AddComponent<engine::BoxCollider>();
        trigger->SetTrigger(true);
        auto* point = go->AddComponent<RegisterMission>();
        // The data may be null; that makes a point without a mission asset.
        point->mission = std::move(data);
        point->missionFX = fx;
        return point;
    }
    // A point without a marker counts as hidden. Otherwise the marker's own flag decides, not that
    // of the point.
    static bool Shown(const RegisterMission* p) { return p->missionFX && p->missionFX->ActiveSelf(); }
};

}  // namespace gridtown::testing
