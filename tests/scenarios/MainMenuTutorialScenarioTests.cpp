/*
 * Plays the main-menu shop tutorial from start to end by clicking the overlay's highlight, and
 * checks what each lesson shows and stores. The fixture seeds an open main-menu tutorial, boots
 * with rendering, UI and mouse input, and records a TutorialFrame for each boot frame. The tests
 * then step until a new lesson appears, note the trace and the profile, and click. Restart builds
 * a new world over the same stored progress, which is how resuming and not granting coins twice
 * are tested. The singletons belong to the running world and are fetched again after each boot.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/SceneLoaderUI.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/player/FrameTrace.h"
#include "game/tutorials/mainmenu/MainMenuTutorial.h"
#include "game/tutorials/overlay/TutorialSystem.h"
#include "game/ui/TopBar.h"
#include "game/world/hideouts/HideoutManager.h"
#include "tests/support/BootToCity.h"
#include "tests/support/WorldFixture.h"

namespace {

// What the shop tutorial shows and stores, one frame of it.
struct TutorialFrame {
    // An empty lesson means that no lesson is up in that frame; the loops below use this gap to
    // tell one lesson from the next. Open names the shop on screen and carParts the part list of
    // the show room, each empty when there is none.
    std::string lesson, open, carParts, scene;
    // Stays at -1 until the trace has a balance, so early boot frames can be told from a balance
    // of 0.
    float coins = -1;
    int step = -1;  // the stored shop progress, -1 when absent
    bool mainMenuDone = false;

    // Each part is looked up and type-checked on its own, because the boot passes through frames
    // in which the tutorial, the shop or the show room does not exist yet. What is missing keeps
    // its default.
    static TutorialFrame Read(engine::World& world) {
        const engine::Value v = FrameTrace::Sample(world);
        TutorialFrame f;
        if (const engine::Value* t = v.Find("tutorial"); t && t->IsObject()) {
            if (const engine::Value* l = t->Find("lesson"); l && l->IsString()) f.lesson = l->AsString();
            if (const engine::Value* d = t->Find("mainMenuDone"); d && d->IsBool())
                f.mainMenuDone = d->AsBool();
        }
        if (const engine::Value* m = v.Find("mainMenuTutorial"); m && m->IsObject())
            if (const engine::Value* s = m->Find("step"); s && !s->IsNull()) f.step = int(s->AsDouble());
        if (const engine::Value* c = v.Find("coins"); c && !c->IsNull()) f.coins = float(c->AsDouble());
        if (const engine::Value* s = v.Find("shop"); s && s->IsObject())
            if (const engine::Value* o = s->Find("open"); o && o->IsString()) f.open = o->AsString();
        if (const engine::Value* r = v.Find("showRoom"); r && r->IsObject())
            if (const engine::Value* c = r->Find("carParts"); c && c->IsString()) f.carParts = c->AsString();
        f.scene = world.Scenes().ActiveSceneName();
        return f;
    }
};

// The order counts: the three lists are joined and compared with the lessons as they appeared. The
// length of this one also tells the restart test how many lessons to expect.
const std::vector<std::string> kWeaponLessons = {"mm_open_weapon_shop", "mm_pick_weapon", "mm_buy_weapon",
                                                 "mm_equip_weapon", "mm_close_weapon_shop"};
const std::vector<std::string> kClothesLessons = {"mm_open_clothes_shop", "mm_pick_clothes", "mm_buy_clothes",
                                                  "mm_wear_clothes", "mm_close_clothes_shop"};
const std::vector<std::string> kGarageLessons = {"mm_open_garage", "mm_buy_vehicle", "mm_customise_vehicle",
                                                 "mm_pick_paint",  "mm_buy_paint",   "mm_fit_paint",
                                                 "mm_decal_mode",  "mm_pick_decal",  "mm_pick_decal_color",
                                                 "mm_buy_decal",   "mm_fit_decal",   "mm_exit_customise",
                                                 "mm_play"};

// A player fresh from the gameplay tutorial boots into the main menu at 1280x720 and clicks each
// highlight the overlay puts up.
class MainMenuTutorialScenario : public gridtown::testing::WorldFixture {
protected:
    // Read while the fixture is constructed, before Boot sets 1280x720, so that TearDown can put
    // the former size back for later tests.
    const int screenWidth_ = engine::Screen::Width();
    const int screenHeight_ = engine::Screen::Height();
    std::vector<TutorialFrame> bootTape;

    // Boots and waits until `scene` is up with its loading panel gone.
    void Boot(const std::string& scene = "MainMenu") {
        // The systems go in before the Boot scene loads, so they are there from its first frame.
        // The screen size is set ahead of rendering and UI, so the layout and the mouse positions
        // work at 1280x720 from the start.
        engine::PhysicsWorld::Install(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        engine::Screen::SetSize(1280, 720);
        engine::InstallTweens(World());
        engine::InstallRender(World());
        engine::InstallUi(World());
        ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
        bootTape.clear();
        // The active scene's name alone is not enough. The menu also needs its TopBar, and the
        // city a local player with an inventory.
        auto up = [&] {
            if (World().Scenes().ActiveSceneName() != scene) return false;
            return scene == "MainMenu" ? World().FindObjectOfType<TopBar>() != nullptr
                                       : Inventory() != nullptr;
        };
        // Two capped waits: up to 900 frames for the scene, then up to 600 for the loading panel
        // to go. Both record each frame, because the tests look back at the coins and scenes
        // passed on the way. When a cap runs out, the scene assert below reports a boot that got
        // stuck elsewhere.
        for (int frame = 0; frame < 900 && !up(); ++frame) {
            StepFrames(1);
            bootTape.push_back(TutorialFrame::Read(World()));
        }
        for (int frame = 0; frame < 600 && World().FindObjectOfType<SceneLoaderUI>(); ++frame) {
            StepFrames(1);
            bootTape.push_back(TutorialFrame::Read(World()));
        }
        ASSERT_EQ(World().Scenes().ActiveSceneName(), scene);
    }
    // The quit notice goes out while the old world is still alive, as on a real exit. The old
    // world is destroyed before the new one is built, so the two never exist side by side. The
    // record is not seeded again, so the new boot continues from what the first run stored.
    // Pointers into the old world are dead after this.
    void Restart(const std::string& scene = "MainMenu") {
        World().NotifyQuit();
        world_.reset();
        world_ = std::make_unique<engine::World>(config);
        engine::InstallContent(*world_);
        Boot(scene);
    }
    void SetUp() override {
        WorldFixture::SetUp();
        // The first flag leaves the main-menu tutorial open, which makes the boot stop at the
        // menu; the second marks the gameplay tutorial as done.
        gridtown::testing::SeedTutorialRecord(false, true);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Screen::SetSize(screenWidth_, screenHeight_);
    }

    // Clicks the middle of the overlay's highlight with the mouse.
    void ClickHighlight() {
        TutorialSystem* overlay = TutorialSystem::Instance();
        ASSERT_TRUE(overlay && overlay->blackImage);
        glm::vec3 corners[4];
        overlay->blackImage->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 100) and
        // (300, 200) give (200, 150).
        const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
        engine::InputSystem* input = engine::InputSystem::Current();
        input->Queue(engine::InputEvent::MouseMoveTo(middle.x, middle.y));
        // Press and release are kept in different frames so that the UI sees a full click. The
        // release is only queued here and takes effect on the caller's next step.
        input->Queue(engine::InputEvent::Button(0, true));
        StepFrames(1);
        input->Queue(engine::InputEvent::Button(0, false));
    }

    // Null while the manager, the player or the inventory is missing, which is what Boot polls
    // for.
    static CharacterInventory* Inventory() {
        EntityManager* registry = EntityManager::Instance();
        Character* player = registry ? registry->LocalCharacter() : nullptr;
        return player ? player->InventoryController() : nullptr;
    }
};

// What the profile holds when a lesson shows.
struct Owned {
    std::vector<std::string> items, weapons;
    std::string car;
    bool shirtWorn = false, paintFitted = false, decalFitted = false;

    // Items come out in the order of the id list here, not in the order of purchase, so tests can
    // compare whole vectors. An id counts as owned when it is either in the inventory or among the
    // car parts. Without a profile the result is empty.
    static Owned Read() {
        Owned o;
        ProgressManager* p = ProgressManager::Instance();
        if (!p) return o;
        for (const char* id :
             {"ASSAULT_RIFLE", "SHIRT_STRIPED", "CAR_SPORT", "PAINT_BLUE", "DECAL_COLOR_RED"})
            if (p->IsHaveItem(id) || p->ContainCarCustomize(id)) o.items.push_back(id);
        for (const PlayerCustomize& e : p->GetWeaponEquip()) o.weapons.push_back(e.Id);
        o.car = p->GetCurrentVehicleId().value_or("");
        o.shirtWorn = p->ContainCustomize("SHIRT_STRIPED");
        o.paintFitted = p->IsPartEquip("PAINT_BLUE");
        o.decalFitted = p->IsPartEquip("DECAL_COLOR_RED");
        return o;
    }
};

TEST_F(MainMenuTutorialScenario, LeadsThroughTheThreeShopsBuyingForRealAndPressesPlay) {
    Boot();
    // The grant comes once, before the first lesson.
    std::vector<float> balances;
    // Runs of equal balances collapse into one entry, so 500, 500, 15500 becomes {500, 15500}. The
    // last entry must be 15000 above the first with at most two entries, which leaves room for a
    // single jump. It also means the boot has to show the balance from before the grant at least
    // once.
    for (const TutorialFrame& f : bootTape)
        if (f.coins >= 0 && (balances.empty() || balances.back() != f.coins)) balances.push_back(f.coins);
    ASSERT_FALSE(balances.empty());
    const float start = balances.front();
    EXPECT_EQ(balances.back(), start + 15000);
    EXPECT_LE(balances.size(), 2u);

    struct Seen {
        TutorialFrame frame;
        Owned owned;
    };
    std::map<std::string, Seen> at;
    std::vector<std::string> lessons;
    std::string last;
    // Starts at the granted balance and follows the coins down, so a refund or a second grant in
    // mid-tutorial fails at the frame where it happens.
    float lowest = start + 15000;
    int lastStep = -1;
    int frame = 0;
    // Reaching the city is the normal way out; the cap of 6000 frames stops a lesson that never
    // advances, and the comparison of the lesson lists then shows where it stuck.
    for (; frame < 6000; ++frame) {
        StepFrames(1);
        const TutorialFrame f = TutorialFrame::Read(World());
        if (f.scene == "City") break;
        ASSERT_EQ(f.scene, "MainMenu") << "frame " << frame;
        // Coins only go down, and never below what the purchases cost.
        if (f.coins >= 0) {
            EXPECT_LE(f.coins, lowest) << "frame " << frame;
            lowest = std::min(lowest, f.coins);
        }
        EXPECT_FALSE(f.mainMenuDone) << "frame " << frame;
        EXPECT_GE(f.step, lastStep) << "frame " << frame;
        lastStep = f.step;
        // A lesson is handled once, in the first frame it shows. An empty frame clears last, so a
        // lesson that goes away and comes back is listed a second time and breaks the comparison
        // with the expected order.
        if (f.lesson.empty() || f.lesson == last) {
            if (f.lesson.empty()) last.clear();
            continue;
        }
        last = f.lesson;
        lessons.push_back(f.lesson);
        // The sample is taken before the click, so it holds the state the lesson opened with and
        // not the result of following it.
        at[f.lesson] = {f, Owned::Read()};
        TutorialSystem* overlay = TutorialSystem::Instance();
        EXPECT_TRUE(overlay->CanvasEnabled()) << f.lesson;
        // Gives the highlight two frames to move onto its new target before its corners are read.
        StepFrames(2);
        // The highlight sits on the control the lesson is about.
        if (engine::RectTransform* target = overlay->GetRectansform(f.lesson)) {
            // Corners 0 and 2 serve as the lower and upper bounds of the control. The middle of
            // the highlight has to lie within them because that is the point ClickHighlight
            // presses.
            glm::vec3 hl[4], on[4];
            overlay->blackImage->GetWorldCorners(hl);
            target->GetWorldCorners(on);
            const glm::vec3 middle = (hl[0] + hl[2]) * 0.5f;
            EXPECT_TRUE(middle.x >= on[0].x && middle.x <= on[2].x && middle.y >= on[0].y &&
                        middle.y <= on[2].y)
                << f.lesson << " highlight at " << middle.x << "," << middle.y;
        } else {
            ADD_FAILURE() << "no control registered for " << f.lesson;
        }
        ClickHighlight();
    }
    std::vector<std::string> expected = kWeaponLessons;
    expected.insert(expected.end(), kClothesLessons.begin(), kClothesLessons.end());
    expected.insert(expected.end(), kGarageLessons.begin(), kGarageLessons.end());
    EXPECT_EQ(lessons, expected);

    // Each lesson against what it shows over and what is stored by then.
    struct Row {
        const char* lesson;
        const char* open;
        const char* carParts;
        // Cumulative since the grant, not the price of one step. The rifle costs 800, the shirt
        // brings it to 950, the car to 1850, the paint to 2000 and the decal to 2200. A purchase
        // shows in the row after its buy lesson: mm_buy_weapon still has 0, mm_equip_weapon has
        // 800.
        float spent;
        // Moves when a shop is finished, not with each lesson: -1 during the weapon shop, 1 once
        // it is closed, 2 after the clothes shop. It stays 2 through the garage, and 3 is expected
        // only in the city.
        int step;
    };
    const Row rows[] = {
        {"mm_open_weapon_shop", "", "", 0, -1},
        {"mm_pick_weapon", "Weapon", "", 0, -1},
        {"mm_buy_weapon", "Weapon", "", 0, -1},
        {"mm_equip_weapon", "Weapon", "", 800, -1},
        {"mm_close_weapon_shop", "Weapon", "", 800, -1},
        {"mm_open_clothes_shop", "", "", 800, 1},
        {"mm_pick_clothes", "Clothes", "", 800, 1},
        {"mm_buy_clothes", "Clothes", "", 800, 1},
        {"mm_wear_clothes", "Clothes", "", 950, 1},
        {"mm_close_clothes_shop", "Clothes", "", 950, 1},
        {"mm_open_garage", "", "", 950, 2},
        {"mm_buy_vehicle", "Vehicle", "", 950, 2},
        {"mm_customise_vehicle", "Vehicle", "", 1850, 2},
        {"mm_pick_paint", "", "basic", 1850, 2},
        {"mm_buy_paint", "", "basic", 1850, 2},
        {"mm_fit_paint", "", "basic", 2000, 2},
        {"mm_decal_mode", "", "basic", 2000, 2},
        {"mm_pick_decal", "", "decal", 2000, 2},
        {"mm_pick_decal_color", "", "decalColor", 2000, 2},
        {"mm_buy_decal", "", "decalColor", 2000, 2},
        {"mm_fit_decal", "", "decalColor", 2200, 2},
        {"mm_exit_customise", "", "decalColor", 2200, 2},
        {"mm_play", "", "", 2200, 2},
    };
    for (const Row& r : rows) {
        // Asserted before the lookup, since indexing the map with an absent lesson would insert an
        // empty frame and bury the real failure under wrong values.
        ASSERT_TRUE(at.count(r.lesson)) << r.lesson;
        const TutorialFrame& f = at[r.lesson].frame;
        EXPECT_EQ(f.open, r.open) << r.lesson;
        EXPECT_EQ(f.carParts, r.carParts) << r.lesson;
        EXPECT_EQ(f.coins, start + 15000 - r.spent) << r.lesson;
        EXPECT_EQ(f.step, r.step) << r.lesson;
    }
    // Bought and equipped in the profile, shop by shop.
    const Owned& afterWeapons = at["mm_open_clothes_shop"].owned;
    EXPECT_EQ(afterWeapons.items, (std::vector<std::string>{"ASSAULT_RIFLE"}));
    EXPECT_EQ(afterWeapons.weapons, (std::vector<std::string>{"ASSAULT_RIFLE"}));
    EXPECT_FALSE(afterWeapons.shirtWorn);
    const Owned& afterClothes = at["mm_open_garage"].owned;
    EXPECT_EQ(afterClothes.items, (std::vector<std::string>{"ASSAULT_RIFLE", "SHIRT_STRIPED"}));
    EXPECT_TRUE(afterClothes.shirtWorn);
    // The garage has not been visited yet, so the car is still the starting one; the sports car is
    // expected at the play lesson.
    EXPECT_EQ(afterClothes.car, "CAR_COMPACT");
    const Owned& atPlay = at["mm_play"].owned;
    EXPECT_EQ(atPlay.items, (std::vector<std::string>{"ASSAULT_RIFLE", "SHIRT_STRIPED", "CAR_SPORT",
                                                      "PAINT_BLUE", "DECAL_COLOR_RED"}));
    EXPECT_EQ(atPlay.car, "CAR_SPORT");
    EXPECT_TRUE(atPlay.paintFitted && atPlay.decalFitted);

    // The play button took the player to the city, at a hideout, with the tutorial marked done.
    ASSERT_EQ(World().Scenes().ActiveSceneName(), "City");
    // The scene name changes before the player is ready, so this waits for an inventory and for
    // the loading panel to go before the position and the stored progress are read.
    for (int f = 0; f < 900 && !(Inventory() && !World().FindObjectOfType<SceneLoaderUI>()); ++f)
        StepFrames(1);
    StepSeconds(1);
    const TutorialFrame city = TutorialFrame::Read(World());
    EXPECT_TRUE(city.mainMenuDone);
    EXPECT_EQ(city.step, 3);
    EXPECT_EQ(city.coins, start + 15000 - 2200);
    // Finding the prefix at position 0 is a starts-with test. It rules out main-menu lessons while
    // allowing the city to show lessons of its own.
    EXPECT_FALSE(city.lesson.rfind("mm_", 0) == 0) << city.lesson;
    HideoutManager* hideouts = HideoutManager::Instance();
    EntityManager* registry = EntityManager::Instance();
    Character* player = registry ? registry->LocalCharacter() : nullptr;
    ASSERT_TRUE(hideouts && player);
    const glm::vec3 at3 = player->GetTransform().GetPosition();
    const std::optional<glm::vec3> spawn = hideouts->NearestSpawn(at3);
    ASSERT_TRUE(spawn);
    // Measured on the ground plane only, so a difference in height between the spawn point and the
    // standing player does not count.
    EXPECT_LT(glm::distance(glm::vec2(at3.x, at3.z), glm::vec2(spawn->x, spawn->z)), 1.5f)
        << "at the hideout spawn";

    // A second run goes straight to the city: the tutorial is over and its coins stay given.
    Restart("City");
    // The tape covers the whole second boot, so even one frame spent in the menu on the way to the
    // city would fail.
    for (const TutorialFrame& f : bootTape) EXPECT_NE(f.scene, "MainMenu");
    StepSeconds(2);
    const TutorialFrame again = TutorialFrame::Read(World());
    EXPECT_EQ(again.coins, start + 15000 - 2200);
    EXPECT_TRUE(again.mainMenuDone);
    EXPECT_FALSE(again.lesson.rfind("mm_", 0) == 0) << again.lesson;
}

// Quitting after the weapon shop: the next start shows the clothes shop first, grants nothing
// again and keeps the rifle.
TEST_F(MainMenuTutorialScenario, ARestartAfterTheWeaponShopResumesWithTheClothesShop) {
    Boot();
    // Taken from the last boot frame, when the grant is already in, so it is the balance the rifle
    // is paid from.
    const float granted = bootTape.back().coins;
    std::vector<std::string> lessons;
    std::string last;
    for (int frame = 0; frame < 3000; ++frame) {
        StepFrames(1);
        const TutorialFrame f = TutorialFrame::Read(World());
        if (f.lesson.empty() || f.lesson == last) {
            if (f.lesson.empty()) last.clear();
            continue;
        }
        last = f.lesson;
        lessons.push_back(f.lesson);
        // Stops before the click: the clothes shop is announced but not opened, and the stored
        // progress is that of the finished weapon shop.
        if (f.lesson == "mm_open_clothes_shop") break;
        StepFrames(2);
        ClickHighlight();
    }
    ASSERT_EQ(lessons.size(), kWeaponLessons.size() + 1);
    EXPECT_EQ(TutorialFrame::Read(World()).step, 1);

    Restart();
    std::string first;
    // Reads before it steps, so a lesson that came up during Boot is not missed.
    for (int frame = 0; frame < 300 && first.empty(); ++frame) {
        first = TutorialFrame::Read(World()).lesson;
        if (first.empty()) StepFrames(1);
    }
    EXPECT_EQ(first, "mm_open_clothes_shop");
    const TutorialFrame resumed = TutorialFrame::Read(World());
    // Only the rifle's 800 may be gone; a repeated grant would leave the balance 15000 higher.
    EXPECT_EQ(resumed.coins, granted - 800) << "no second grant";
    EXPECT_EQ(resumed.step, 1);
    ProgressManager* progress = ProgressManager::Instance();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->IsHaveItem("ASSAULT_RIFLE"));
}

}  // namespace
