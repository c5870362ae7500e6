/*
 * Checks which vehicle events of the player reach analytics: entering, hijacking and leaving. The
 * fixture points the content database at a scratch folder with a minimal player template, lets the
 * spawner create the player from it, and registers that player as the local character. Tests then
 * raise world events with registry ids, or control events on the player, and read the sink. A
 * respawn produces a different character, so MakeLocal has to run again after each one.
 */
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/World.h"
#include "game/analytics/LogPlayerVehicle.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/player/PlayerSpawner.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/game/analytics/AnalyticsFixture.h"

namespace {

using Names = std::vector<std::string>;

// A spawner that makes a bare player character from a scratch template, and cars in the registry.
class PlayerVehicleLogs : public gridtown::testing::AnalyticsFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing a folder.
        dir_ = std::filesystem::temp_directory_path() / ("gt_vehicle_log_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "templates");
        // The temporary stream closes at the end of this statement, so the template is fully
        // written before the spawner reads it.
        std::ofstream(dir_ / "templates" / "Player.json")
            << R"({"root": {"name": "Player", "components": [{"type": "Character"}, {"type": "CharacterControlEntity"}]}})";
        AnalyticsFixture::SetUp();
        // Saved before the switch below, so that TearDown can put the root back for later tests.
        previousRoot_ = engine::ContentDatabase::Get().Root().string();
        engine::ContentDatabase::Get().SetRoot(dir_.string());
        registry = Add<EntityManager>("EntityManager");
        {
            // The template is assigned inside the batch, so the spawner already has it when it
            // wakes at the closing brace.
            engine::CreationBatch batch(World());
            spawner = Add<PlayerSpawner>("PlayerSpawner");
            spawner->DefaultPlayer = engine::TemplateRef{"templates/Player.json"};
        }
        Add<LogPlayerVehicle>("LogPlayerVehicle");
        // Called without a frame in between, so the player must already exist once the batch above
        // has ended.
        MakeLocal();
        StepFrames(2);
        Sent();
    }
    void TearDown() override {
        // The world is taken down while the root still points at the scratch folder. The root is
        // restored before the folder is deleted, so it never names a missing directory.
        AnalyticsFixture::TearDown();
        engine::ContentDatabase::Get().SetRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
    }
    void MakeLocal() {
        // A failed ASSERT in a helper returns from the helper alone; the calling test or SetUp
        // carries on.
        ASSERT_NE(spawner->_player(), nullptr);
        auto* character = spawner->_player()->GetComponent<Character>();
        character->IsLocal = true;
        // Writes the new id into the character, and has to come before the character is made the
        // local one, whose id the tests compare against.
        registry->RequestID(&character->GetGameObject(), character->id);
        registry->SetLocalCharacter(character);
    }
    int LocalId() const { return registry->LocalCharacterId(); }
    CharacterControlEntity* Control() const { return spawner->_player()->GetComponent<CharacterControlEntity>(); }
    int Car(bool traffic) {
        engine::GameObject* go = CreateObject(traffic ? "TrafficCar" : "Car");
        go->AddComponent<VehicleInteractive>()->isTrafficVehicle = traffic;
        // Filled in by RequestID through the reference; the caller uses it as the item id in world
        // events.
        int id = 0;
        registry->RequestID(go, id);
        return id;
    }

    EntityManager* registry = nullptr;
    PlayerSpawner* spawner = nullptr;
    std::filesystem::path dir_;
    std::string previousRoot_;
};

TEST_F(PlayerVehicleLogs, OnlyTheLocalPlayerEnteringACarOfItsOwnOrTakingASeatIsReported) {
    const int car = Car(false);
    const int trafficCar = Car(true);
    int sign = 0;
    // A registered object with no vehicle component, so the id resolves but must not be reported.
    registry->RequestID(CreateObject("Sign"), sign);
    // It just has to differ from the local id, to stand for somebody else.
    const int stranger = LocalId() + 1;
    struct Case {
        const char* what;
        std::function<void()> act;
        Names sent;
    };
    // World events take the item's id first and the id of whoever acted second. The last five
    // cases each change one thing about a valid entry or theft, and each must send nothing.
    const std::vector<Case> cases = {
        {"own car", [&] { GameWorldEvent::OnInteractWithItemEvent.Raise(car, LocalId()); }, {"pvehicle_enter"}},
        {"seat taken from its driver", [&] { GameWorldEvent::OnVehicleTheftEvent.Raise(car, LocalId()); },
         {"pvehicle_hijack"}},
        {"traffic seat", [&] { GameWorldEvent::OnInteractWithItemEvent.Raise(trafficCar, LocalId()); }, {}},
        {"not a vehicle", [&] { GameWorldEvent::OnInteractWithItemEvent.Raise(sign, LocalId()); }, {}},
        {"unknown id", [&] { GameWorldEvent::OnInteractWithItemEvent.Raise(-5, LocalId()); }, {}},
        {"someone else's entry", [&] { GameWorldEvent::OnInteractWithItemEvent.Raise(car, stranger); }, {}},
        {"someone else's theft", [&] { GameWorldEvent::OnVehicleTheftEvent.Raise(car, stranger); }, {}},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Sent(), c.sent) << c.what;
    }
}

TEST_F(PlayerVehicleLogs, TheFirstLifeReportsTheExitAsItBeginsARespawnedLifeWhenControlIsReleased) {
    CharacterControlEntity* first = Control();
    // Both events are raised in the first life, yet one exit is expected, so the forced release
    // must not report it again.
    first->OnReleaseEvt.Raise();
    first->OnForceReleaseEvt.Raise();
    EXPECT_EQ(Sent(), Names{"pvehicle_exit"}) << "first life";

    spawner->SpawnCharacterPlayer(glm::vec3(3, 0, 3));
    StepFrames(2);
    // The respawned character has no registry id yet and isn't the local one. Without this call
    // the entry at the end of the test would not count as the local player's.
    MakeLocal();
    CharacterControlEntity* second = Control();
    // Makes sure the respawn gave a new control component; otherwise the checks below would still
    // be testing the first life.
    ASSERT_NE(second, first);
    second->OnReleaseEvt.Raise();
    EXPECT_EQ(Sent(), Names{}) << "an exit beginning after the respawn";
    second->OnForceReleaseEvt.Raise();  // the end of a normal exit or an ejection
    EXPECT_EQ(Sent(), Names{"pvehicle_exit"}) << "after the respawn";
    GameWorldEvent::OnInteractWithItemEvent.Raise(Car(false), LocalId());
    EXPECT_EQ(Sent(), Names{"pvehicle_enter"}) << "entries go on after the respawn";
}

}  // namespace
