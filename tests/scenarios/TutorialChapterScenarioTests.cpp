#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/missions/story/modules/BotsManager.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/NodeInMissionDestinationManager.h"
#include "game/player/FrameTrace.h"
#include "game/tutorials/cutscenes/CinematicManager.h"
#include "game/tutorials/cutscenes/CutSceneManager.h"
#include "game/tutorials/cutscenes/SubUIController.h"
#include "game/tutorials/director/CutsceneAndTutorialManager.h"
#include "game/tutorials/director/TutorialManager.h"
#include "game/tutorials/overlay/TutorialSystem.h"
#include "game/tutorials/overlay/TutorialUIHealper.h"
#include "game/tutorials/popup/PopupReceivedController.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/BootToCity.h"

namespace {

// One frame of the tutorial as the player meets it.
struct TutorialFrame {
    std::string lesson;
    int cutscene = -1;  // the section playing, -1 when none
    int codeStep = -1;  // -1: nothing stored
    float hp = 0, maxHp = 0;
    std::string weapon;  // in hand
    int rounds = 0;      // magazine and reserve of the weapon in hand
    bool city = false, cutsceneScene = false, mainMenu = false;
    bool hudShown = false, playerShown = false;
    std::string line;  // the subtitle on show

    // What the tape keeps: the scene, or the section or lesson on show.
    std::string Label() const {
        if (mainMenu) return "menu";
        if (cutscene >= 0) return "cutscene " + std::to_string(cutscene);
        if (!lesson.empty()) return "lesson " + lesson;
        return {};
    }
};

// A brand-new profile in the city, from the stored "codeStep" its chapter begins at.
class TutorialChapters : public gridtown::testing::BootToCity {
protected:
    TutorialChapters() { newProfile = true; }
    void SetUp() override {
        WorldFixture::SetUp();
        if (storedStep) engine::Prefs::SetInt("codeStep", *storedStep);
        engine::InstallUi(World());  // pointer clicks, as the game installs them
        Boot();
    }

    CutsceneAndTutorialManager* Director() { return World().FindObjectOfType<CutsceneAndTutorialManager>(); }

    TutorialFrame Read() {
        TutorialFrame f;
        auto& scenes = World().Scenes();
        f.city = scenes.GetSceneByName("City") != nullptr;
        f.cutsceneScene = scenes.GetSceneByName("Cutscene") != nullptr;
        f.mainMenu = scenes.GetSceneByName("MainMenu") != nullptr;
        if (const TutorialSystem* overlay = TutorialSystem::Instance()) f.lesson = overlay->ActiveLessonId();
        if (engine::Prefs::Current().TypeOf("codeStep") == engine::PreferenceStore::Type::Int)
            f.codeStep = engine::Prefs::GetInt("codeStep");
        if (CinematicManager* cinema = CinematicManager::Instance(); cinema && cinema->isPlaying()) {
            f.cutscene = cinema->cutSceneManager->currentIndex;
            if (const SubUIController* view = cinema->cutSceneManager->_subUIController.Get()) f.line = view->ShownLine();
        }
        if (Character* local = Local()) {
            f.playerShown = local->GetGameObject().ActiveInHierarchy();
            if (EntityHealth* hp = local->CharacterHealth()) {
                f.hp = hp->currentHP();
                f.maxHp = hp->MaxHP;
            }
            if (CharacterInventory* inventory = local->InventoryController(); inventory && inventory->ActiveIndex() >= 0) {
                const InventorySlot& slot = inventory->InventorySlots[static_cast<size_t>(inventory->ActiveIndex())];
                f.weapon = slot.Id;
                f.rounds = slot.CurrentAttack + slot.TotalAttack;
            }
        }
        if (CutsceneAndTutorialManager* director = Director())
            if (engine::GameObject* hud = director->UIObj.Get()) f.hudShown = hud->ActiveInHierarchy();
        return f;
    }

    // The trace says what the tape says.
    void ExpectTraced(const TutorialFrame& f) {
        const engine::Value traced = FrameTrace::Sample(World());
        const engine::Value* t = traced.Find("tutorial");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Find("lesson")->IsNull() ? std::string() : t->Find("lesson")->AsString(), f.lesson);
        EXPECT_EQ(t->Find("codeStep")->IsNull() ? -1 : t->Find("codeStep")->AsInt(), f.codeStep);
    }

    // A pointer click on the lesson's highlight, or anywhere on the overlay when it has none
    // (1280x720 screen pixels).
    void ClickLesson() {
        TutorialSystem* overlay = TutorialSystem::Instance();
        glm::vec3 at(640, 360, 0);
        for (engine::RectTransform* target : {overlay->blackImage.Get(), overlay->EveryWhereImg.Get()})
            if (target && target->GetGameObject().ActiveInHierarchy()) {
                glm::vec3 c[4];
                target->GetWorldCorners(c);
                at = (c[0] + c[2]) * 0.5f;
                break;
            }
        engine::InputSystem* input = engine::InputSystem::Current();
        input->Queue(engine::InputEvent::MouseMoveTo(at.x, at.y));
        input->Queue(engine::InputEvent::Button(0, true));
        StepFrames(1);
        input->Queue(engine::InputEvent::Button(0, false));
    }

    // Plays the current mission for the player: the wave bots die through their health, the
    // player is set on the route's next node. Without a registered mission the goal is met at once.
    void PlayMission() {
        MissionSystem* ms = World().FindObjectOfType<MissionSystem>();
        if (!ms) return;
        if (!ms->GetCurrentMission()) {
            ms->allCompleted = true;
            return;
        }
        for (BotsManager* bots : World().FindObjectsOfType<BotsManager>())
            for (const auto& ref : bots->Bots) {
                engine::GameObject* bot = ref.Get();
                auto* character = bot ? bot->GetComponent<Character>() : nullptr;
                EntityHealth* health = character ? character->CharacterHealth() : nullptr;
                if (bot && bot->ActiveSelf() && health && health->IsAlive()) health->KillInstantly();
            }
        for (NodeInMissionDestinationManager* route : World().FindObjectsOfType<NodeInMissionDestinationManager>())
            if (engine::Transform* node = route->currentPoint(); node && Local())
                Local()->MoveController()->SetPositionAndRotation(node->GetPosition() + glm::vec3(0, 0.2f, 0),
                                                                   glm::quat(1, 0, 0, 0));
    }

    std::optional<int> storedStep;
    std::vector<std::string> tape;
    void Record(const TutorialFrame& f) {
        const std::string label = f.Label();
        if (!label.empty() && (tape.empty() || tape.back() != label)) tape.push_back(label);
    }
};

}  // namespace

// A first boot plays the intro with its log while the player, the HUD and the traffic are
// hidden, stores big step 1 and goes on to the accident; a restart then skips the intro.
TEST_F(TutorialChapters, TheIntroPlaysOnAFirstBootAndARestartGoesOnWithoutIt) {
    CutsceneAndTutorialManager* director = Director();
    ASSERT_NE(director, nullptr) << "the City places the director";
    auto* manager = World().FindObjectOfType<TutorialManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isActived()) << "the pre-game routine plays the tutorial";
    ASSERT_TRUE(director->SetupDone());
    EXPECT_GT(director->cacheMaxHP, 0);
    EXPECT_LT(director->cacheMaxHP, CutsceneAndTutorialManager::kTutorialMaxHP);

    int frames = 0;
    for (; frames < 60 * 20; ++frames) {
        const TutorialFrame f = Read();
        SCOPED_TRACE(frames);
        Record(f);
        EXPECT_TRUE(f.city && f.cutsceneScene);
        EXPECT_EQ(f.maxHp, CutsceneAndTutorialManager::kTutorialMaxHP);
        EXPECT_EQ(f.hp, CutsceneAndTutorialManager::kTutorialMaxHP);
        EXPECT_EQ(f.lesson, "");
        if (frames % 50 == 0) ExpectTraced(f);
        if (f.codeStep == 1) break;
        EXPECT_EQ(f.codeStep, -1);
        if (f.cutscene == 0) {
            EXPECT_FALSE(f.hudShown);
            EXPECT_FALSE(f.playerShown);
            ASSERT_TRUE(director->trafficHolder);
            EXPECT_FALSE(director->trafficHolder->ActiveSelf());
            EXPECT_EQ(director->trafficHolder->GetName(), "TrafficHolder");
        }
        StepFrames(1);
    }
    // Stored in the frame the accident starts.
    EXPECT_EQ(tape, (std::vector<std::string>{"cutscene 0", "cutscene 1"}));
    ASSERT_EQ(Read().codeStep, 1) << "big step 1 is stored after the intro";
    std::vector<std::string> cutscenes;
    for (engine::Scene* scene : World().Scenes().LoadedScenes())
        if (scene->Name() == "Cutscene") cutscenes.push_back(scene->Name());
    EXPECT_EQ(cutscenes.size(), 1u) << "one cutscene scene however often the player is set up";

    // Quit during the accident: the next run starts at the accident with the controls on.
    Restart();
    tape.clear();
    for (int i = 0; i < 60 * 3 && Read().cutscene < 0; ++i) {
        Record(Read());
        StepFrames(1);
    }
    Record(Read());
    EXPECT_EQ(tape, (std::vector<std::string>{"cutscene 1"}));
    EXPECT_EQ(Read().codeStep, 1);
    EXPECT_EQ(Read().maxHp, CutsceneAndTutorialManager::kTutorialMaxHP);
    // The move, sprint and jump controls were switched on (they register while the HUD shows).
    std::vector<std::string> on;
    for (TutorialUIHealper* units : World().FindObjectsOfType<TutorialUIHealper>(true))
        for (const auto& u : units->units)
            if ((u.id == "click_move" || u.id == "sprint" || u.id == "jump") && u.rectTransform &&
                u.rectTransform->GetGameObject().ActiveSelf())
                on.push_back(u.id);
    EXPECT_EQ(on, (std::vector<std::string>{"click_move", "sprint", "jump"}));
}

namespace {
class FightChapter : public TutorialChapters {
protected:
    FightChapter() { storedStep = 1; }
};
}  // namespace

// From big step 1: the accident, the fight with the "Heavy_Pistol" at 10000 health, the call
// and the coins, the way to the hideout, then the main menu with the health given back.
TEST_F(FightChapter, TheFightChapterRunsFromTheAccidentToTheMainMenu) {
    CutsceneAndTutorialManager* director = Director();
    ASSERT_NE(director, nullptr);
    const float normalHp = director->cacheMaxHP;
    auto* popup = director->_popupReceivedController.Get();
    ASSERT_NE(popup, nullptr);
    popup->timeWaitToClosePopup = 0.2f;
    std::vector<int> reported;
    auto token = CutsceneAndTutorialManager::OnCutSceneCompleteBigStep.Add([&](int n) { reported.push_back(n); });
    // On foot: the player stays where the accident found them and no car is destroyed.
    std::vector<engine::Ref<engine::GameObject>> cars;
    for (VehicleInteractive* v : World().FindObjectsOfType<VehicleInteractive>())
        if (v->GetGameObject().GetName().rfind("ParkedCar", 0) == 0) cars.emplace_back(&v->GetGameObject());
    ASSERT_FALSE(cars.empty());
    const glm::vec3 standing = Local()->GetTransform().GetPosition();

    bool armed = false, sawPopup = false, restored = false;
    std::set<int> spoken;
    std::map<int, int> cutsceneFrames;
    int frames = 0;
    for (; frames < 60 * 120; ++frames) {
        const TutorialFrame f = Read();
        SCOPED_TRACE(frames);
        Record(f);
        if (frames % 50 == 0) ExpectTraced(f);
        if (f.mainMenu) break;
        EXPECT_TRUE(f.city && f.cutsceneScene);
        restored = director && director->statusTutorial();
        EXPECT_EQ(f.codeStep, restored ? 4 : 1);
        EXPECT_NE(f.cutscene, 0) << "no intro past big step 1";
        if (director && director->statusTutorial()) {
            // Completed while the main menu loads: the health limit is back.
            EXPECT_EQ(f.maxHp, normalHp);
            EXPECT_EQ(f.hp, normalHp);
        } else {
            EXPECT_EQ(f.maxHp, CutsceneAndTutorialManager::kTutorialMaxHP);
            EXPECT_EQ(f.hp, CutsceneAndTutorialManager::kTutorialMaxHP);
        }
        if (f.lesson == "shoot_all_enemy" && !armed) {
            // The fight's inventory: bare hands and the pistol with 300 rounds, in hand.
            armed = true;
            EXPECT_LT(glm::distance(Local()->GetTransform().GetPosition(), standing), 0.5f);
            for (const auto& car : cars) EXPECT_TRUE(car) << "no car is destroyed for a player on foot";
            EXPECT_EQ(f.weapon, "Heavy_Pistol");
            EXPECT_EQ(f.rounds, 300);
            std::vector<std::string> held;
            for (const InventorySlot& slot : Local()->InventoryController()->InventorySlots)
                if (!slot.Id.empty()) held.push_back(slot.Id);
            EXPECT_EQ(held, (std::vector<std::string>{"Heavy_Pistol"}));
        }
        // The click that ends a lesson may fire a round; nothing else takes the pistol away.
        if (armed && !restored) {
            EXPECT_EQ(f.weapon, "Heavy_Pistol");
            EXPECT_LE(f.rounds, 300);
        }
        if (popup->mainContent && popup->mainContent->ActiveInHierarchy()) sawPopup = true;
        if (f.cutscene >= 1 && !f.line.empty()) spoken.insert(f.cutscene);
        if (f.cutscene >= 1) ++cutsceneFrames[f.cutscene];
        if (!f.lesson.empty() && !TutorialSystem::Instance()->markAsFinished) {
            ClickLesson();
            continue;
        }
        if (f.lesson.empty() && f.cutscene < 0) PlayMission();
        StepFrames(1);
        director = Director();
    }
    CutsceneAndTutorialManager::OnCutSceneCompleteBigStep.Remove(token);
    EXPECT_EQ(tape, (std::vector<std::string>{"cutscene 1", "lesson shoot_all_enemy", "cutscene 2",
                                              "lesson go_to_hideout", "menu"}));
    EXPECT_TRUE(sawPopup) << "the coins were counted up";
    EXPECT_EQ(spoken, (std::set<int>{1, 2})) << "both cutscenes show their logs";
    // Each section plays its own 10 s, not the muted ones before it.
    for (const auto& [section, count] : cutsceneFrames) EXPECT_LE(count, 50 * 11) << section;
    EXPECT_TRUE(restored);
    EXPECT_EQ(reported, (std::vector<int>{4}));
    EXPECT_EQ(engine::Prefs::GetInt("codeStep"), 4);
    const MissionTutorialProgress* record = AchievementRewardManager::Instance()->SubMissionTutorialProgress();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->FinishGameplayTutorial);
    for (int i = 0; i < 60 * 10 && !World().Scenes().GetSceneByName("Mainmenu_Garage"); ++i) StepFrames(1);
    EXPECT_NE(World().Scenes().GetSceneByName("Mainmenu_Garage"), nullptr);
    EXPECT_EQ(World().Scenes().GetSceneByName("City"), nullptr);
}

// Seated when the accident starts: the car is hidden while it plays, then the player is thrown
// out and the car is gone.
TEST_F(TutorialChapters, ASeatedPlayerIsThrownOutAfterTheAccidentAndTheCarIsGone) {
    engine::GameObject* parked = nullptr;
    for (VehicleInteractive* v : World().FindObjectsOfType<VehicleInteractive>())
        if (v->GetGameObject().GetName() == "ParkedCar_Spawn") parked = &v->GetGameObject();
    ASSERT_NE(parked, nullptr);
    engine::Ref<engine::GameObject> car(parked);
    // The intro hides the player; the test seats them in the car meanwhile.
    Local()->GetGameObject().SetActive(true);
    ASSERT_TRUE(EnterVehicle(*parked));
    ASSERT_EQ(Read().cutscene, 0) << "still in the intro";

    bool hiddenDuringAccident = false, shownInAccident = false;
    for (int frame = 0; frame < 60 * 40 && car; ++frame) {
        const TutorialFrame f = Read();
        if (f.cutscene == 1) {
            hiddenDuringAccident |= !car->ActiveSelf();
            shownInAccident |= car->ActiveSelf();
        }
        StepFrames(1);
    }
    EXPECT_TRUE(hiddenDuringAccident);
    EXPECT_FALSE(shownInAccident);
    EXPECT_FALSE(car) << "the car is destroyed after the accident";
    ASSERT_NE(Local(), nullptr);
    EXPECT_TRUE(Local()->GetGameObject().ActiveInHierarchy());
    EXPECT_NE(Step().input, "CAR");
    for (int frame = 0; frame < 60 * 5 && Read().lesson != "shoot_all_enemy"; ++frame) StepFrames(1);
    EXPECT_EQ(Read().lesson, "shoot_all_enemy");
    EXPECT_EQ(Read().weapon, "Heavy_Pistol");
}
