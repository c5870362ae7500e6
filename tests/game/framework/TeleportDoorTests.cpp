/*
 * Checks doors that carry the local player to another place through a queue of commands, one frame
 * at a time. Build stores the tutorial record, sets up the HUD, camera, command queue, player and
 * teleport manager, and steps one frame, in which the manager creates its doors from the given
 * entries. A test then hands a door to the interactor and watches the queue empty, comparing HUD,
 * position and door state along the way. Nothing in the fixture exists before Build, so each test
 * calls it before touching a member.
 */
#include "FrameworkTestUtil.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/CameraManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/TeleportData.h"
#include "game/framework/TeleportInteractive.h"
#include "game/framework/TeleportLibrary.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/Commands.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/render_tools/TransformMarker.h"
#include "game/ui/UICommandManager.h"
#include "game/ui/UIGamePlayManager.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;

// Hands the door straight to itself, as the player's interactor does once it picked the door.
class TestInteractor : public Interactor {
public:
    Character* Entity() const override { return character.Get(); }
    // Calls the door directly, so no distance or selection check stands between a test and the
    // door's own refusals.
    void Interact(Interactive* interactive) override { interactive->OnInteract(this); }
    engine::Ref<Character> character;
};

// The fixed values are there to be seen afterwards: a yaw of 90, a solid clear colour and the
// building flag all differ from what the player and camera show before a door is used. The isDoor
// argument lands in isLoadScene, which decides whether the entry gets a door at all.
std::shared_ptr<TeleportData> Entry(const std::string& id, bool isDoor, const glm::vec3& door,
                                    const glm::vec3& arrive) {
    auto d = std::make_shared<TeleportData>();
    d->id = id;
    d->isLoadScene = isDoor;
    d->position = door;
    d->pointTeleport = arrive;
    d->rotationTeleport = {0, 90, 0};
    d->cameraFlag = CameraClearFlags::SolidColor;
    d->InTheBuilding = true;
    return d;
}

// The result goes into an entry's commands list, which makes the door load that scene as part of
// its sequence.
std::shared_ptr<LoadSceneCommand> Load(const std::string& scene) {
    auto load = std::make_shared<LoadSceneCommand>();
    load->sceneLoad = scene;
    return load;
}

// A gameplay scene in small: the tutorial store, the HUD's command table over one part, the
// camera manager, the queue, a local player standing at the door, and the teleport manager
// building its doors from the real door template.
class TeleportDoors : public gridtown::testing::WorldFixture {
protected:
    // Order matters: the tutorial record is stored before the component that reads it exists, and
    // the teleport manager gets its library and template before the frame that starts everything.
    // Both tutorial flags move together, so a test sees either a finished or an untouched
    // tutorial.
    void Build(std::vector<std::shared_ptr<TeleportData>> entries, bool tutorialDone = true) {
        engine::Prefs::SetString("TUTORIAL", tutorialDone ? R"({"FinishMainMenuTutorial":true,"FinishGameplayTutorial":true,"FinishMissions":[]})"
                                                          : R"({"FinishMainMenuTutorial":false,"FinishGameplayTutorial":false,"FinishMissions":[]})");
        CreateObject("Store")->AddComponent<AchievementRewardManager>()->bridgeKey = "TUTORIAL";
        GameObject* hudRoot = CreateObject("HUD");
        hudPart = CreateObject("PlayerCanvas");
        auto* table = hudRoot->AddComponent<UICommandManager>();
        table->controlUIs = {MapObject{"uiPlayer", hudPart}};
        hudRoot->AddComponent<UIGamePlayManager>()->_uICommandManager = table;
        camera = CreateObject("Camera")->AddComponent<CameraManager>();
        queue = CreateObject("Commands")->AddComponent<CommandManager>();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        player = MakeCharacter(World(), "Player");
        move = player->GetGameObject().AddComponent<TestMovement>();
        // A door refuses a player whose movement is switched off, so the character needs a
        // movement component that the tests can control through move.
        player->_characterController = engine::Ref<CharacterComponent>(move);
        interactor = player->GetGameObject().AddComponent<TestInteractor>();
        interactor->character = engine::Ref<Character>(player);
        registry->SetLocalCharacter(player);
        teleports = CreateObject("Teleports")->AddComponent<TeleportManager>();
        teleports->teleportLibrary = std::make_shared<TeleportLibrary>();
        teleports->teleportLibrary->datas = std::move(entries);
        teleports->teleportInteractive = engine::TemplateRef{"templates/world/TeleportDoor.json"};
        StepFrames(1);
    }
    // Gives null for an index without a door, so a test can assert on the result instead of
    // reading past the list.
    TeleportInteractive* Door(size_t i = 0) {
        return i < teleports->listTeleports.size() ? teleports->listTeleports[i].Get() : nullptr;
    }
    glm::vec3 At() { return player->GetTransform().GetPosition(); }

    GameObject* hudPart = nullptr;
    CameraManager* camera = nullptr;
    CommandManager* queue = nullptr;
    EntityManager* registry = nullptr;
    Character* player = nullptr;
    TestMovement* move = nullptr;
    TestInteractor* interactor = nullptr;
    TeleportManager* teleports = nullptr;
};

// Separates what a door does at once from what it leaves to the queue. Camera flag, building flag,
// event and the door's own lock-out change inside OnInteract; the HUD and the player's position
// change only as frames are stepped.
TEST_F(TeleportDoors, UsingADoorRunsItsSequenceFrameByFrame) {
    const glm::vec3 door{4, 0, 2}, inside{4, -40, 0};
    Build({Entry("ROOM_IN", true, door, inside)});
    TeleportInteractive* d = Door();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetTransform().GetPosition(), door);
    // The tape has to watch before the door is used, because the event is raised inside OnInteract
    // and would otherwise be missed.
    gridtown::testing::EventTape tape;
    tape.Watch(GameWorldEvent::OnTeleportEvent, [](const std::string& id) { return "teleport " + id; });

    d->OnInteract(interactor);
    // Before the first command has even started, so before the screen is black.
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_TRUE(player->IsAtTheBuilding());
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"teleport ROOM_IN"}));
    EXPECT_FALSE(d->IsInteractable());
    EXPECT_EQ(queue->QueuedCount(), 4u) << "hide, fade in, move, wrapper";
    d->OnInteract(interactor);
    EXPECT_EQ(queue->QueuedCount(), 4u) << "a second use while queued is refused";

    struct Expect {
        bool hudShown;
        bool inside;
        bool interactable;
    };
    // One row for the state after each stepped frame. The four commands queued at first take
    // frames 0 to 3; the wrapper then adds two more, which take frames 4 and 5. The door is usable
    // again from frame 3, two frames before the HUD part returns.
    const Expect frames[] = {
        {false, false, false},  // the HUD part goes
        {false, false, false},  // fade in (no cover here: done at once)
        {false, true, false},   // moved
        {false, true, true},    // wrapper: usable again, fade out and show queued
        {false, true, true},    // fade out
        {true, true, true},     // HUD part back
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        StepFrames(1);
        EXPECT_EQ(hudPart->ActiveSelf(), frames[f].hudShown) << "frame " << f;
        // Compares with a small tolerance and demands equality with the table, so arriving a frame
        // early fails just as arriving late does.
        EXPECT_EQ(glm::distance(At(), inside) < 1e-4f, frames[f].inside) << "frame " << f;
        EXPECT_EQ(d->IsInteractable(), frames[f].interactable) << "frame " << f;
    }
    // The player has also taken the entry's rotationTeleport, whose yaw is 90.
    EXPECT_NEAR(player->GetTransform().GetEulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(queue->QueuedCount(), 0u);
}

// A refusal must leave no trace: nothing queued, the door still usable, and camera and building
// flag as they were.
TEST_F(TeleportDoors, TheDoorRefusesWhenLockedOrThePlayerIsNotRunningHisOwnMovement) {
    Build({Entry("ROOM_IN", true, {4, 0, 2}, {4, -40, 0})});
    TeleportInteractive* d = Door();
    ASSERT_NE(d, nullptr);
    for (int k = 0; k < 2; ++k) {
        // Tries one cause at a time. Round 0 locks the door with movement running; round 1 unlocks
        // it and stops the movement, so neither refusal can hide behind the other.
        d->lockTele = k == 0;
        move->isInternalUpdate = k != 0 ? false : true;
        d->OnInteract(interactor);
        EXPECT_EQ(queue->QueuedCount(), 0u) << (k == 0 ? "locked" : "movement switched off");
        EXPECT_TRUE(d->IsInteractable());
        EXPECT_EQ(camera->clearFlags, CameraClearFlags::Skybox);
        EXPECT_FALSE(player->IsAtTheBuilding());
    }
}

// The parameter tells whether the tutorial is finished.
class TutorialDoors : public TeleportDoors, public ::testing::WithParamInterface<bool> {};

TEST_P(TutorialDoors, DuringTheTutorialDoorsAreHiddenLockedAndUnmarked) {
    const bool done = GetParam();
    {
        auto marked = Entry("MARKED", true, {0, 0, 0}, {0, -40, 0});
        // Only this entry asks for a mark; the second keeps the default type, so the two doors
        // show both outcomes in one build.
        marked->TransformMakerType = 3;
        Build({marked, Entry("PLAIN", true, {5, 0, 0}, {5, -40, 0})}, done);
        ASSERT_EQ(teleports->listTeleports.size(), 2u);
        TeleportInteractive* d = Door(0);
        EXPECT_EQ(d->lockTele, !done);
        EXPECT_EQ(d->teleGraphic->ActiveSelf(), done);
        // Passing true includes inactive objects. While the tutorial runs the graphic is off, and
        // the mark beneath it would not be found otherwise.
        std::vector<TransformMarker*> marks = d->GetGameObject().GetComponentsInChildren<TransformMarker>(true);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->type, 3);
        EXPECT_EQ(&marks[0]->GetTransform().GetParent()->GetGameObject(), d->teleGraphic.Get())
            << "the mark hangs under the door's graphic, so a hidden door shows none";
        // Asks about the whole parent chain, since it is the graphic above the mark that gets
        // switched off.
        EXPECT_EQ(marks[0]->GetGameObject().ActiveInHierarchy(), done);
        EXPECT_TRUE(Door(1)->GetGameObject().GetComponentsInChildren<TransformMarker>(true).empty())
            << "type -1 shows no mark";
        d->OnInteract(interactor);
        // A finished tutorial lets the use through and queues the usual four commands; a running
        // one leaves the door locked and the queue empty.
        EXPECT_EQ(queue->QueuedCount(), done ? 4u : 0u);
    }
}
INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialDoors, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Finished" : "Running"; });

// Lookup and door building follow different rules. Lookup covers entries without a door and stops
// at the first match, while building makes a door for both entries that share an id.
TEST_F(TeleportDoors, EntriesAreFoundByIdAndOnlyDoorEntriesGetADoor) {
    auto street = Entry("STREET", false, {9, 0, 9}, {9, 0, 9});
    auto first = Entry("ROOM_IN", true, {1, 0, 1}, {1, -40, 1});
    auto repeat = Entry("ROOM_IN", true, {2, 0, 2}, {2, -40, 2});
    Build({street, first, repeat});
    std::shared_ptr<TeleportData> found;
    EXPECT_TRUE(teleports->TryGetTeleprortDataById("STREET", found));
    EXPECT_EQ(found, street) << "an entry without a door is still found";
    EXPECT_TRUE(teleports->TryGetTeleprortDataById("ROOM_IN", found));
    EXPECT_EQ(found, first) << "the first of a repeated id wins";
    // This line is written during Build, so the log must not be cleared before the check.
    EXPECT_TRUE(Logged("teleport id 'ROOM_IN' repeats"));
    EXPECT_FALSE(teleports->TryGetTeleprortDataById("room_in", found)) << "ids compare exactly";
    // The variable still held the first room from the lookup above, so this shows that a failed
    // lookup resets it to null.
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(teleports->listTeleports.size(), 2u) << "one door per door entry";
}

TEST_F(TeleportDoors, TransferringADoorsIdFailsWithAnErrorLine) {
    Build({Entry("ROOM_IN", true, {0, 0, 0}, {0, -40, 0})});
    ClearLog();
    EXPECT_FALSE(Door()->TransferID(player));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("cannot be transferred"), std::string::npos);
}

// The interior loads while the screen is black; one that does not load leaves the player at the
// door, the HUD back and the door usable, instead of dropping him under the city.
TEST_F(TeleportDoors, TheInteriorLoadsBeforeTheMoveAndAFailedLoadLeavesThePlayerAtTheDoor) {
    // Registers a scene made in code, so the good door can load without any scene file. NoSuchRoom
    // is left unregistered, which is what makes the second door fail.
    World().Scenes().RegisterCodeScene("Room", [](engine::Scene& s) { s.CreateObject("Floor"); });
    auto good = Entry("ROOM_IN", true, {0, 0, 0}, {0, -40, 0});
    good->commands = {Load("Room")};
    auto bad = Entry("BROKEN_IN", true, {6, 0, 0}, {6, -40, 0});
    bad->commands = {Load("NoSuchRoom")};
    Build({good, bad});

    Door(0)->OnInteract(interactor);
    // A door without extra commands is done after six frames; twelve leave room for the load as
    // well.
    StepFrames(12);
    EXPECT_NEAR(At().y, -40, 1e-4f);
    EXPECT_NE(World().Scenes().GetSceneByName("Room"), nullptr);
    EXPECT_EQ(teleports->scenesAddLoading, (std::vector<std::string>{"Room"}));
    EXPECT_TRUE(hudPart->ActiveSelf());

    // The first trip changed position, building flag and clear flag. Resetting them keeps the
    // checks below from reading what that trip left behind. The spot is one unit off the door's
    // own (6, 0, 0), so staying put can be told from being placed on the door.
    player->GetTransform().SetPosition({6, 0, -1});
    player->SetIsAtTheBuilding(false);
    camera->SetCameraClearFlag(CameraClearFlags::Skybox);
    ClearLog();
    Door(1)->OnInteract(interactor);
    StepFrames(12);
    EXPECT_EQ(At(), glm::vec3(6, 0, -1)) << "left at the door";
    EXPECT_TRUE(hudPart->ActiveSelf());
    // A failed load must still run the end of the sequence, or the HUD would stay hidden and the
    // door refuse further use.
    EXPECT_TRUE(Door(1)->IsInteractable());
    EXPECT_FALSE(player->IsAtTheBuilding());
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Skybox);
    EXPECT_TRUE(Logged("scene 'NoSuchRoom' did not load; the player stays at door 'BROKEN_IN'"));
}

}  // namespace
