/*
 * Checks the queue that runs game commands one after another, along with the commands it carries.
 * Tests add commands, step a small world frame by frame and look at when each one started or what
 * it changed. Commands that switch objects on or off need a target bound first: the setup calls do
 * this from the HUD's table or the mini-game object, whereas plain adding just queues. Much of the
 * timing rests on one rule: a command starts in its own frame, and a running one is asked whether
 * it is complete while others wait behind it.
 */
#include "FrameworkTestUtil.h"

#include <memory>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/UnequipWeapon.h"
#include "game/framework/CameraManager.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/Commands.h"
#include "game/framework/commands/InteractiveCommand.h"
#include "game/framework/TeleportManager.h"
#include "game/minigames/MiniGameControlObject.h"
#include "game/ui/FadeCommands.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/world/AmbientSoundManager.h"
#include "game/world/AmbientSoundCommand.h"

using engine::GameObject;
using engine::World;

namespace {

// Records the frame of every call; completes when told.
class ProbeCommand : public IObjectCommand {
public:
    explicit ProbeCommand(bool instant = true) : done(instant) {}
    void Start() override { startFrame = engine::Time::FrameCount(); }
    bool IsComplete() const override {
        // Counts how often the queue asks, which is how a test can tell that it has stopped
        // asking. The counter is mutable because IsComplete is const.
        ++polls;
        return done;
    }
    void UpdateCommand() override { ++updates; }
    bool done;
    // Stays at -1 until Start runs, so a command that never started can be told from one started
    // in frame 0.
    int64_t startFrame = -1;
    int updates = 0;
    mutable int polls = 0;
};

class CommandQueueTest : public ::testing::Test {
protected:
    World world;
    // Declared after world because members are initialised in this order and the queue is created
    // inside that world.
    CommandManager* queue = world.CreateObject("Commands")->AddComponent<CommandManager>();

    std::shared_ptr<ProbeCommand> Probe(bool instant = true) {
        return std::make_shared<ProbeCommand>(instant);
    }
};

TEST_F(CommandQueueTest, RunsOneCommandPerFrameFirstInFirstOut) {
    auto a = Probe(), b = Probe(), c = Probe();
    // The three start in consecutive frames, for example 5, 6 and 7. The fourth frame lets the
    // queue drop the last finished command, so none is current at the end.
    queue->AddCommand(CommandList{a, b, c});
    queue->AddCommand(std::shared_ptr<IObjectCommand>());  // a null entry is skipped
    world.StepFrames(4);
    ASSERT_GE(a->startFrame, 0);
    EXPECT_EQ(b->startFrame, a->startFrame + 1);
    EXPECT_EQ(c->startFrame, b->startFrame + 1);
    EXPECT_EQ(a->updates, 1) << "updated in the frame it starts";
    EXPECT_EQ(queue->CurrentCommand(), nullptr);
}

TEST_F(CommandQueueTest, CallbackQueuesBehindWhatIsAlreadyQueued) {
    auto late = Probe(), queued = Probe();
    // The callback adds to the queue while the queue is running it. The new command goes to the
    // back, so the one queued earlier still starts first.
    auto wrapper = std::make_shared<ActionWrapperCommand>([&] { queue->AddCommand(late); });
    queue->AddCommand(wrapper);
    queue->AddCommand(queued);
    world.StepFrames(4);
    EXPECT_LT(queued->startFrame, late->startFrame);
}

TEST_F(CommandQueueTest, AWaitingLastCommandIsNotPolledUntilAnotherIsQueued) {
    auto waiting = Probe(false);
    queue->AddCommand(waiting);
    world.StepFrames(1);
    // IsComplete looks at what is waiting in the queue and ignores the current command, so it must
    // not be read as "all work has ended".
    EXPECT_TRUE(queue->IsComplete()) << "nothing waits, though a command is still running";
    const int polls = waiting->polls;
    waiting->done = true;
    // The command is now done, but with nothing behind it the queue does not ask. The poll count
    // stays the same and the finished command remains current.
    world.StepFrames(3);
    EXPECT_EQ(waiting->polls, polls);
    EXPECT_EQ(queue->CurrentCommand(), waiting.get());

    auto next = Probe();
    queue->AddCommand(next);
    // Adding another command resumes the polling. This frame is spent finding the old one
    // complete, and the new one starts in the frame after it.
    world.StepFrames(1);  // seen complete
    EXPECT_EQ(next->startFrame, -1);
    world.StepFrames(1);
    EXPECT_GE(next->startFrame, 0);
}

TEST_F(CommandQueueTest, SceneLoadHoldsTheQueueUntilSeenDone) {
    world.Scenes().RegisterCodeScene("Interior", [](engine::Scene& s) { s.CreateObject("Room"); });
    auto* teleports = world.CreateObject("Teleports")->AddComponent<TeleportManager>();
    auto load = std::make_shared<LoadSceneCommand>();
    load->sceneLoad = "Interior";
    queue->AddCommand(load);
    // Enough frames for the scene to appear, yet the load command is still current: it is the last
    // one, so its completion goes unseen until something else is queued.
    world.StepFrames(5);
    EXPECT_NE(world.Scenes().GetSceneByName("Interior"), nullptr);
    EXPECT_EQ(teleports->scenesAddLoading, (std::vector<std::string>{"Interior"}));
    EXPECT_EQ(queue->CurrentCommand(), load.get());

    auto unload = std::make_shared<LoadSceneCommand>();
    unload->sceneLoad = "Interior";
    unload->isLoad = false;
    // Queuing the unload lets the load be seen complete first, and the unload then runs within the
    // four frames. It also has to take the name off the teleport manager's list, or that list
    // would name a scene no longer present.
    queue->AddCommand(unload);
    world.StepFrames(4);
    EXPECT_EQ(world.Scenes().GetSceneByName("Interior"), nullptr);
    EXPECT_TRUE(teleports->scenesAddLoading.empty());
}

TEST_F(CommandQueueTest, RefusedSceneLoadOrUnloadCompletesAtOnce) {
    auto* teleports = world.CreateObject("Teleports")->AddComponent<TeleportManager>();
    // The scene is neither registered nor loaded, so both directions are refused. The probe behind
    // must start within two frames, which shows that a refusal does not block the queue.
    for (bool isLoad : {true, false}) {
        LogCapture log;
        auto cmd = std::make_shared<LoadSceneCommand>();
        cmd->sceneLoad = "NoSuchScene";
        cmd->isLoad = isLoad;
        auto after = Probe();
        queue->AddCommand(cmd);
        queue->AddCommand(after);
        world.StepFrames(2);
        EXPECT_GE(after->startFrame, 0) << (isLoad ? "load" : "unload");
        EXPECT_TRUE(log.Contains("Try to run load scene command!"));
        EXPECT_TRUE(log.Contains("NoSuchScene"));
    }
    // A refused load must not leave its name behind in the list of added scenes.
    EXPECT_TRUE(teleports->scenesAddLoading.empty());
}

// Adds a HUD and a mini-game object, the two places where activation commands find their targets.
// The object members are created in the world inherited from the base fixture, which is
// constructed first.
class HudFixture : public CommandQueueTest {
protected:
    GameObject* hudPart = world.CreateObject("PlayerCanvas");
    GameObject* gamePart = world.CreateObject("Arcade");
    UIGamePlayManager* hud = nullptr;
    MiniGameControlObject* mini = nullptr;

    void SetUp() override {
        GameObject* root = world.CreateObject("HUD");
        hud = root->AddComponent<UIGamePlayManager>();
        auto* table = root->AddComponent<UICommandManager>();
        // The id is listed twice, the second time with no object, so activating "uiPlayer" has to
        // cope with a null entry beside the real one.
        table->controlUIs = {MapObject{"uiPlayer", hudPart}, MapObject{"uiPlayer", nullptr}};
        hud->_uICommandManager = table;
        mini = world.CreateObject("MiniGame")->AddComponent<MiniGameControlObject>();
        mini->controlObjects = {MapObject{"arcade", gamePart}};
        // The cast selects the interface part of the component, which is the type the queue's
        // reference holds.
        queue->miniGameControlObject = engine::Ref<IObjectActivator>(static_cast<IObjectActivator*>(mini));
        world.StepFrames(1);  // the queue takes the HUD's table when it starts
    }
    // Builds either kind of activation command with no target bound; the tests hand it to
    // SetupCommand or SetupCommands, which fills in OnActivateObject.
    template <class C>
    static std::shared_ptr<C> Activation(const char* id, bool enable) {
        auto c = std::make_shared<C>();
        c->objectId = id;
        c->isEnable = enable;
        return c;
    }
};

TEST_F(HudFixture, SetupCommandsBindsActivationsAndKeepsTheOrder) {
    GameObject* player = world.CreateObject("Player");
    auto teleport = std::make_shared<TeleportObjectCommand>();
    teleport->transform = &player->GetTransform();
    teleport->position = {5, 0, 7};
    auto hide = Activation<ActiveFunctionCommand>("uiPlayer", false);
    auto arcadeOff = Activation<ActiveObjectCommand>("arcade", false);
    // Binding happens here, at once and for the whole list, while running waits for frames: all
    // three are still queued afterwards.
    queue->SetupCommands(CommandList{hide, teleport, arcadeOff});
    EXPECT_TRUE(hide->OnActivateObject && arcadeOff->OnActivateObject);
    EXPECT_EQ(queue->QueuedCount(), 3u);

    // Each frame runs one command, so after the first the HUD part is hidden while the player is
    // still at the origin, and after the second the player has moved while the arcade is still
    // active.
    world.StepFrames(1);
    EXPECT_FALSE(hudPart->ActiveSelf());
    EXPECT_EQ(player->GetTransform().GetPosition(), glm::vec3(0));
    world.StepFrames(1);
    EXPECT_EQ(player->GetTransform().GetPosition(), glm::vec3(5, 0, 7));
    EXPECT_TRUE(gamePart->ActiveSelf());
    world.StepFrames(1);
    EXPECT_FALSE(gamePart->ActiveSelf());
}

TEST_F(HudFixture, FadeOutThenShowHudTakeTwoFrames) {
    hudPart->SetActive(false);
    // No fade component is assigned to this HUD, and the fade-out must still let the next command
    // start in the second frame.
    queue->AddCommand(std::make_shared<FadeOutCommand>());
    queue->SetupCommand(Activation<ActiveFunctionCommand>("uiPlayer", true));
    world.StepFrames(1);
    EXPECT_FALSE(hudPart->ActiveSelf());
    world.StepFrames(1);
    EXPECT_TRUE(hudPart->ActiveSelf());
}

TEST_F(HudFixture, FadeInHoldsTheQueueUntilTheFadeEnds) {
    // The fade runs on tweens, which this world does not have until they are installed; without
    // them the cover's alpha would not advance.
    engine::InstallTweens(world);
    GameObject* cover = world.CreateObject("Cover");
    auto* image = cover->AddComponent<engine::Image>();
    // The cover starts transparent and inactive, so the command has to activate it as well as fade
    // it.
    image->SetAlpha(0);
    cover->SetActive(false);
    auto* fade = hud->GetGameObject().AddComponent<UIFade>();
    fade->imgFade = image;
    hud->uIFade = fade;
    auto fadeIn = std::make_shared<FadeInCommand>();
    auto after = Probe();
    queue->AddCommand(fadeIn);
    queue->AddCommand(after);
    // Half a second falls inside the fade, so the probe is still waiting. With the 0.7 s that
    // follow, 1.2 s have passed, which covers the fade and the frame that starts the probe.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_FALSE(fadeIn->IsComplete());
    EXPECT_EQ(after->startFrame, -1);
    world.StepSeconds(0.7f);
    EXPECT_TRUE(fadeIn->IsComplete());
    EXPECT_GE(after->startFrame, 0);
}

TEST_F(CommandQueueTest, FadeInWithoutHudCompletesAtOnce) {
    LogCapture log;
    auto after = Probe();
    // There is no HUD in this world, so there is nothing to fade. The command logs that and counts
    // as complete, which lets the probe start in the second frame.
    queue->AddCommand(std::make_shared<FadeInCommand>());
    queue->AddCommand(after);
    world.StepFrames(2);
    EXPECT_GE(after->startFrame, 0);
    EXPECT_TRUE(log.Contains("FadeInCommand"));
}

TEST_F(CommandQueueTest, ActivationWithoutATargetIsQueuedUnboundAndDoesNothing) {
    LogCapture log;
    auto hide = std::make_shared<ActiveFunctionCommand>();
    hide->objectId = "uiPlayer";
    // A binding left from an earlier use, set to fail the test if it is called. Setup has to clear
    // it even though it finds no new target, since the old one may refer to objects that are gone.
    hide->OnActivateObject = [](const std::string&, bool) { FAIL() << "a stale binding must be dropped"; };
    auto arcade = std::make_shared<ActiveObjectCommand>();
    queue->SetupCommand(hide);
    queue->SetupCommand(arcade);
    EXPECT_FALSE(hide->OnActivateObject);
    EXPECT_FALSE(arcade->OnActivateObject);
    // Two unbound commands pass through the queue in three frames without calling anything, and
    // none stays current.
    world.StepFrames(3);
    EXPECT_EQ(queue->CurrentCommand(), nullptr);
    EXPECT_TRUE(log.Contains("uiPlayer"));
}

TEST_F(CommandQueueTest, TeleportDeathAndLandmarkCommandsReachTheirManagers) {
    auto* cam = world.CreateObject("Cameras")->AddComponent<CameraManager>();
    auto* teleports = world.CreateObject("Teleports")->AddComponent<TeleportManager>();
    // The scene list and the camera's flags and colour are preset to values that differ from the
    // expected ones, so the checks below show a real change and not a default.
    teleports->scenesAddLoading = {"Gym", "Club"};
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color{1, 0, 0, 1};
    std::vector<std::pair<OnTeleportEvt::MapID, bool>> landmarks;
    teleports->OnTeleportEvt.Add([&](const OnTeleportEvt& e) { landmarks.emplace_back(e.id, e.isEnter); });

    GameObject* player = world.CreateObject("Player");
    auto move = std::make_shared<TeleportObjectCommand>();
    move->transform = &player->GetTransform();
    move->position = {1, 2, 3};
    move->rotation = {0, 90, 0};
    move->PosCamera = {180, 0.5f};
    auto landmark = std::make_shared<OnTeleportCommand>();
    landmark->idLandMark = OnTeleportEvt::MapID::GYM_CENTER;
    landmark->isEnter = true;
    queue->AddCommand(CommandList{move, std::make_shared<PlayerDeathCommand>(), landmark});
    // One frame for each of the three commands; with fewer, the landmark event would not have been
    // raised yet.
    world.StepFrames(3);

    EXPECT_EQ(player->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(player->GetTransform().GetEulerAngles().y, 90, 1e-3);
    // The pair in PosCamera becomes the orbit camera's horizontal and vertical axis values, 180
    // and 0.5, which the camera manager holds.
    EXPECT_EQ(cam->tpsAxisX, 180);
    EXPECT_EQ(cam->tpsAxisY, 0.5f);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Skybox);
    EXPECT_EQ(cam->backgroundColor, (engine::Color{0, 0, 0, 1}));
    EXPECT_TRUE(teleports->scenesAddLoading.empty());
    // Compared as a whole list, so an event raised twice or with the wrong flag would fail as
    // well.
    EXPECT_EQ(landmarks,
              (std::vector<std::pair<OnTeleportEvt::MapID, bool>>{{OnTeleportEvt::MapID::GYM_CENTER, true}}));
}

TEST_F(CommandQueueTest, UnequipAndAmbientCommands) {
    ScriptedClock clock({90});
    auto* registry = world.CreateObject("Registry")->AddComponent<EntityManager>();
    auto* ambient = world.CreateObject("Ambient")->AddComponent<AmbientSoundManager>();
    auto* spot = world.CreateObject("Spot")->AddComponent<AmbientSoundItem>();
    ambient->ambientSoundParents.push_back(spot);
    Character* player = MakeCharacter(world, "Player");
    auto* inventory = player->GetGameObject().AddComponent<CharacterInventory>();
    // Slot 0 is left empty and slot 1 holds the rifle. Switching to slot 1 gives the unequip
    // command something to put away.
    inventory->InventorySlots = {InventorySlot{}, InventorySlot{"ASSAULT_RIFLE", 30, 90, false}};
    inventory->SwitchIndex(1);
    player->_characterInventory = engine::Ref<CharacterComponent>(inventory);
    registry->SetLocalCharacter(player);
    std::vector<std::string> changes;
    // Subscribed after the switch to the rifle, so the list records just the change made by the
    // unequip command.
    inventory->OnWeaponChangeEvt.Add([&](const std::string& id, int, int) { changes.push_back(id); });

    auto pause = std::make_shared<AmbientSoundCommand>();
    // Despite its name, setting this flag to true leads to the Pause state checked at the end.
    pause->activeAmbientSound = true;
    queue->AddCommand(CommandList{std::make_shared<UnequipWeapon>(), pause});
    world.StepFrames(2);
    EXPECT_EQ(inventory->ActiveIndex(), 0);
    EXPECT_TRUE(inventory->IsHandMelee());
    EXPECT_EQ(changes, (std::vector<std::string>{""}));
    EXPECT_EQ(spot->state, SoundState::Pause);
}

TEST(InteractiveCommandAsset, AuthoredListsReadAsPolymorphicCommands) {
    engine::Value json;
    std::string error;
    // The "$type" field selects the command class for each element, and the null stands for an
    // entry left unfilled in the asset.
    ASSERT_TRUE(engine::Value::Parse(R"({
        "inCommands": [ {"$type": "ActiveFunctionCommand", "objectId": "uiPlayer", "isEnable": false},
                        null,
                        {"$type": "LoadSceneCommand", "sceneLoad": "Gym", "isLoad": true} ],
        "outCommands": [ {"$type": "UnequipWeapon"} ] })",
                                     json, error))
        << error;
    auto asset = std::make_shared<InteractiveCommand>();
    engine::ContentReadContext ctx;
    ASSERT_TRUE(InteractiveCommand::StaticType().ReadFields(asset.get(), json, ctx)) << ctx.Errors().front();
    // The null keeps its place when read, so positions in the list match the authored data; it is
    // dropped later, when the list is queued.
    ASSERT_EQ(asset->inCommands.size(), 3u);
    // The cast gives null if the element was read as another class, so this line also depends on
    // the type having been resolved correctly.
    EXPECT_EQ(dynamic_cast<ActiveFunctionCommand*>(asset->inCommands[0].get())->objectId, "uiPlayer");
    EXPECT_EQ(asset->inCommands[1], nullptr);
    EXPECT_EQ(dynamic_cast<LoadSceneCommand*>(asset->inCommands[2].get())->sceneLoad, "Gym");
    EXPECT_NE(dynamic_cast<UnequipWeapon*>(asset->outCommands[0].get()), nullptr);

    // Appends an object activation command to the authored entries, which is why it is looked up
    // at the back of the list.
    asset->InActiveObject();
    EXPECT_NE(dynamic_cast<ActiveObjectCommand*>(asset->inCommands.back().get()), nullptr);

    World world;
    auto* queue = world.CreateObject("Commands")->AddComponent<CommandManager>();
    // The list now has four entries, one of them null, so three are queued. No frame is stepped,
    // so none has left the queue when it is counted.
    queue->SetupCommands(asset->inCommands);
    EXPECT_EQ(queue->QueuedCount(), 3u) << "the null entry is skipped";
}

}  // namespace
