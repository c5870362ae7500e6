/*
 * Plays the main menu's shops through queued mouse input and checks the outcome in trace samples,
 * saved progress and the garage stage. The fixture boots a world with input, tweens, rendering and
 * UI, waits for the menu and keeps pointers to its contexts. A test then picks a button, the press
 * helper clicks its middle and steps two frames, and the trace read afterwards gives the coins and
 * the open shop. Those pointers belong to the current world, so the boot helper has to run again
 * once the world is replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterInventory.h"
#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/CharacterCustomize.h"
#include "game/customisation/CustomizeWeapon.h"
#include "game/customisation/ShopUIContext.h"
#include "game/customisation/ShowRoomController.h"
#include "game/customisation/ShopWeaponGamePlay.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/SceneLoaderUI.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/player/FrameTrace.h"
#include "game/ui/PhoneModuleUI.h"
#include "game/ui/TopBar.h"
#include "game/ui/UIMenuManager.h"
#include "tests/support/BootToCity.h"
#include "tests/support/SkipMainMenuTutorial.h"
#include "tests/support/WorldFixture.h"

namespace {

// One frame of the trace, as far as the shops go.
struct ShopFrame {
    // Stays -1 when the trace has no coins or a null there. A test can tell that from an empty
    // purse, which reads 0.
    float coins = -1;
    std::string open;
    bool ammoList = false;

    // Samples the world as it stands, without stepping a frame. Each entry is checked for presence
    // and type before it is read, so a scene without a shop entry gives the defaults: an empty
    // open name and no ammunition list.
    static ShopFrame Read(engine::World& world) {
        const engine::Value v = FrameTrace::Sample(world);
        ShopFrame f;
        if (const engine::Value* c = v.Find("coins"); c && !c->IsNull()) f.coins = float(c->AsDouble());
        if (const engine::Value* s = v.Find("shop"); s && s->IsObject()) {
            if (const engine::Value* o = s->Find("open"); o && o->IsString()) f.open = o->AsString();
            if (const engine::Value* a = s->Find("ammoList"); a && a->IsBool()) f.ammoList = a->AsBool();
        }
        return f;
    }
};

// A returning player in the main menu, pressing the shops' buttons as a player would.
class ShopScenario : public gridtown::testing::WorldFixture {
protected:
    // These three are plain pointers into the loaded menu. BootToMenu fills them, and they go
    // stale when the world is destroyed or its menu scene is left.
    UIMenuManager* menu = nullptr;
    ShopUIContext* shops = nullptr;
    HomeScene* home = nullptr;
    // Read while the fixture is being constructed, before BootToMenu sets 1280 by 720, so TearDown
    // can put back the size that later tests in the same process expect.
    const int screenWidth_ = engine::Screen::Width();
    const int screenHeight_ = engine::Screen::Height();

    // Runs from SetUp, and again in the test that starts a second game. The ASSERT macros return
    // from this function alone: after a failure the caller goes on, possibly with null pointers.
    void BootToMenu() {
        engine::PhysicsWorld::Install(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        // The window's size and the UI's layout and pointer routing, as the game has them.
        engine::Screen::SetSize(1280, 720);
        engine::InstallTweens(World());
        engine::InstallRender(World());
        engine::InstallUi(World());
        ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
        // Loading is spread over frames, so the menu is awaited by stepping until its top bar
        // exists. The limit of 600 frames turns a stuck boot into a failed assertion below instead
        // of an endless loop.
        for (int frame = 0; frame < 600 && !World().FindObjectOfType<TopBar>(); ++frame) StepFrames(1);
        // The loading panel covers the menu until it has faded out.
        for (int frame = 0; frame < 600 && World().FindObjectOfType<SceneLoaderUI>(); ++frame) StepFrames(1);
        gridtown::testing::SkipMainMenuTutorial(World());
        StepFrames(2);
        menu = World().FindObjectOfType<UIMenuManager>();
        ASSERT_NE(menu, nullptr);
        // The menu holds its contexts by a more general type. The cast gives null if another
        // context is wired in, and the assertion below catches that.
        shops = dynamic_cast<ShopUIContext*>(menu->ShopUIContext.Get());
        home = menu->homeSceneContext->homeScene.Get();
        ASSERT_TRUE(shops && home);
    }
    void SetUp() override {
        WorldFixture::SetUp();
        // The tutorial record has to be seeded before the boot, so that it is already there when
        // the menu loads.
        gridtown::testing::SeedTutorialRecord(false, true);
        BootToMenu();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Screen::SetSize(screenWidth_, screenHeight_);
    }
    // Clicks the button's middle with the mouse, as a player would: a hidden or covered button
    // is missed. Returns the trace of the frame after the release.
    ShopFrame Press(const ButtonUI& b) {
        // The rectangle sits on the same game object as the button component. Without a button or
        // a rectangle there is no place to click: the press is reported as a failure, no frame is
        // stepped and the current trace is returned.
        auto* rect = b.button ? b.button->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        EXPECT_TRUE(rect) << "a button is missing";
        if (!rect) return ShopFrame::Read(World());
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre. With corners at
        // (100, 200) and (300, 260) the click lands on (200, 230).
        const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
        engine::InputSystem* input = engine::InputSystem::Current();
        input->Queue(engine::InputEvent::MouseMoveTo(middle.x, middle.y));
        // Press and release are queued on separate frames, so the UI sees the button held for one
        // frame and let go in the next. One call to Press therefore advances the game by two
        // frames.
        input->Queue(engine::InputEvent::Button(0, true));
        StepFrames(1);
        input->Queue(engine::InputEvent::Button(0, false));
        StepFrames(1);
        return ShopFrame::Read(World());
    }
    // Works for any shop screen that offers Cells(). The result is a reference into the cell
    // itself, so it should be used at once, before the screen can rebuild its list.
    template <class Screen>
    const ButtonUI& Cell(const Screen& screen, const std::string& id) {
        // Inactive cells are passed over, because a screen may keep cells whose data belongs to
        // entries it is not showing. An id that exists but is hidden therefore counts as not
        // found.
        for (auto* cell : screen.Cells())
            if (cell->GetGameObject().ActiveSelf() && cell->Data() && cell->Data()->Id() == id) return cell->mainBtn;
        ADD_FAILURE() << "no shown cell for " << id;
        // Static, so that the returned reference stays valid after the function ends.
        static ButtonUI none;
        return none;
    }
    // Gives null while the registry or the local character does not exist yet. The wait for the
    // city relies on this and polls it once per frame during the load.
    CharacterInventory* Inventory() const {
        EntityManager* registry = EntityManager::Instance();
        Character* player = registry ? registry->LocalCharacter() : nullptr;
        return player ? player->InventoryController() : nullptr;
    }
    static bool Carries(const CharacterInventory& inv, const std::string& id) {
        for (const InventorySlot& s : inv.InventorySlots)
            if (s.Id == id) return true;
        return false;
    }
};

// Follows one purse through the whole game. Three top-ups of 500 add 1500; the shirt takes 150,
// the rifle 800 and the bat 200, leaving start + 350. The ammunition pack takes another 150, so
// the second run must open with start + 200.
TEST_F(ShopScenario, EarnBuyEquipPlayWithItBuyAmmunitionAndKeepItAll) {
    const float start = ShopFrame::Read(World()).coins;
    // Rules out the -1 of a trace without coins, which would shift each expected sum that follows.
    ASSERT_GE(start, 0);
    std::vector<ShopFrame> tape;
    // Records the frame after the press and hands back a copy, so one expression can press a
    // button and check what it led to.
    auto step = [&](const ButtonUI& b) { tape.push_back(Press(b)); return tape.back(); };

    // The running total is checked after each click, so a click that missed or counted twice shows
    // up at once: 500, 1000, then 1500 above the start.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(step(home->CoinUI.BtnAdd).coins, start + 500 * (i + 1));
    ShopUIElement* clothes = shops->shopUIElement.Get();
    // The shop buttons are addressed by position: 0 opens the clothes, 1 the vehicles and 2 the
    // weapons.
    EXPECT_EQ(step(home->BtnShops[0]).open, "Clothes");
    step(Cell(*clothes, "SHIRT_STRIPED"));
    EXPECT_EQ(step(clothes->buyBtn.mainBtn).coins, start + 1500 - 150);
    step(clothes->equipBtn);
    EXPECT_EQ(step(clothes->BtnBack).open, "");

    WeaponShopUIElement* weapons = shops->weaponShopUIElement.Get();
    EXPECT_EQ(step(home->BtnShops[2]).open, "Weapon");
    step(Cell(*weapons, "ASSAULT_RIFLE"));
    EXPECT_EQ(step(weapons->buyBtn.mainBtn).coins, start + 1500 - 150 - 800);
    step(weapons->equipBtn);
    // Guards the index below. The bat is listed under the second tab, so that tab has to be opened
    // before its cell can be found.
    ASSERT_GE(weapons->Tabs().size(), 2u);
    step(weapons->Tabs()[1]->mainBtn);
    step(Cell(*weapons, "BASEBALL_BAT"));
    EXPECT_EQ(step(weapons->buyBtn.mainBtn).coins, start + 1500 - 150 - 800 - 200);
    step(weapons->equipBtn);
    EXPECT_EQ(step(weapons->closeBtn).open, "");
    // What is left of the three top-ups: 1500 - 150 - 800 - 200 = 350.
    const float afterShopping = start + 350;

    Press(home->BtnQuickPlay);
    // Waits for both the scene name and the player's inventory, since the scene can be active
    // before the character exists. The coins are compared on each frame of the load, so a purse
    // that is reset for a moment, or missing and read as -1, fails with its frame number.
    for (int frame = 0; frame < 900 && !(World().Scenes().ActiveSceneName() == "City" && Inventory()); ++frame) {
        StepFrames(1);
        EXPECT_EQ(ShopFrame::Read(World()).coins, afterShopping) << "frame " << frame;
    }
    ASSERT_EQ(World().Scenes().ActiveSceneName(), "City");
    for (int frame = 0; frame < 600 && World().FindObjectOfType<SceneLoaderUI>(); ++frame) StepFrames(1);
    StepFrames(5);
    CharacterInventory* inventory = Inventory();
    ASSERT_TRUE(inventory);
    EXPECT_TRUE(Carries(*inventory, "BASEBALL_BAT"));
    EXPECT_TRUE(Carries(*inventory, "ASSAULT_RIFLE"));

    // The phone's weapon-shop button lists the rifle; a pack costs 150 for 30 rounds.
    PhoneEvent::OnPhoneOpen.Raise();
    // Gives the phone time to open, since Press clicks at the button's position on the screen in
    // that frame.
    StepFrames(30);
    auto* phone = World().FindObjectOfType<PhoneModuleUI>(true);
    ASSERT_TRUE(phone);
    EXPECT_TRUE(Press(phone->ShopWeaponBtn).ammoList);
    auto* list = World().FindObjectOfType<ShopWeaponGamePlay>();
    ASSERT_TRUE(list);
    // The reserve is taken before the purchase and compared by difference, so the test does not
    // depend on how many rounds the rifle comes with. A reserve of 90, for example, must become
    // 120.
    int reserveBefore = -1;
    for (const InventorySlot& s : inventory->InventorySlots)
        if (s.Id == "ASSAULT_RIFLE") reserveBefore = s.TotalAttack;
    // Points into the row itself, so the list must stay as it is until the press below. Rows that
    // are inactive are skipped, as a click could not reach them.
    const ButtonUI* rifleRow = nullptr;
    for (WeaponGameplayUI* row : list->Rows())
        if (row->GetGameObject().ActiveSelf() && row->wpdata.id == "ASSAULT_RIFLE") rifleRow = &row->Btn;
    ASSERT_TRUE(rifleRow);
    EXPECT_EQ(Press(*rifleRow).coins, afterShopping - 150);
    for (const InventorySlot& s : inventory->InventorySlots)
        if (s.Id == "ASSAULT_RIFLE") EXPECT_EQ(s.TotalAttack, reserveBefore + 30);
    StepFrames(2);

    // A second run of the game keeps all of it.
    World().NotifyQuit();
    // The old world is destroyed before the new one is built. A plain assignment would construct
    // the second world while the first was still alive. From here on, pointers taken in the first
    // run, such as the inventory and the phone, must not be used.
    world_.reset();
    world_ = std::make_unique<engine::World>(config);
    engine::InstallContent(*world_);
    BootToMenu();
    EXPECT_EQ(ShopFrame::Read(World()).coins, afterShopping - 150);
    // Fetched after the second boot, so the answers below come from what was saved and loaded
    // again.
    ProgressManager* progress = ProgressManager::Instance();
    ASSERT_TRUE(progress);
    for (const char* id : {"SHIRT_STRIPED", "ASSAULT_RIFLE", "BASEBALL_BAT"}) EXPECT_TRUE(progress->IsHaveItem(id)) << id;
    EXPECT_TRUE(progress->ContainCustomize("SHIRT_STRIPED"));
    // Compared as a whole list: the order, rifle before bat, has to survive the restart, and an
    // extra or repeated entry fails too.
    std::vector<std::string> equipped;
    for (const PlayerCustomize& e : progress->GetWeaponEquip()) equipped.push_back(e.Id);
    EXPECT_EQ(equipped, (std::vector<std::string>{"ASSAULT_RIFLE", "BASEBALL_BAT"}));
    // The clothes shop opens on the worn shirt, owned.
    Press(home->BtnShops[0]);
    ASSERT_TRUE(shops->shopUIElement->RememberedCell());
    EXPECT_EQ(shops->shopUIElement->RememberedCell()->Data()->Id(), "SHIRT_STRIPED");
    EXPECT_TRUE(shops->shopUIElement->RememberedCell()->IsBought());
}

}  // namespace

// The garage stage follows the shops: cameras, clothes on the mannequin, a weapon in its hands
// and the browsed car, each back to the saved state when its shop closes.
TEST_F(ShopScenario, TheGarageStagePreviewsWhatTheShopsShow) {
    struct StageFrame {
        // Stays -1 when the trace has no showroom, so it cannot be mistaken for camera 0, the one
        // the menu itself uses.
        int camera = -1;
        std::string vehicle;
        bool character = false, weapon = false;
    };
    auto read = [&] {
        StageFrame f;
        const engine::Value v = FrameTrace::Sample(World());
        const engine::Value* s = v.Find("showRoom");
        if (!s || !s->IsObject()) return f;
        // Once the showroom entry is an object, its fields are read without a null check. The
        // trace has to write the four of them together.
        f.camera = int(s->Find("camera")->AsDouble());
        f.vehicle = s->Find("vehicle")->AsString();
        f.character = s->Find("character")->AsBool();
        f.weapon = s->Find("weapon")->AsBool();
        return f;
    };
    ShowRoomController* room = ShowRoomController::Instance();
    ASSERT_TRUE(room && room->characterCustomize && room->customizeWeapon && room->vehicleCustomize);
    const std::string car = read().vehicle;
    EXPECT_EQ(car, "CAR_COMPACT");
    EXPECT_EQ(read().camera, 0);
    // Identifies the shirt on the mannequin by the address of its material. A missing part,
    // renderer or material gives an empty string, which matches neither of the expected paths.
    auto shirt = [&] {
        auto* entry = dynamic_cast<CharacterCustomize::PartsCharacter*>(room->characterCustomize->GetCustomization("Shirt"));
        auto material = entry && entry->renderer ? entry->renderer->GetSharedMaterial() : nullptr;
        return material ? material->Address() : std::string();
    };
    const std::string worn = shirt();
    EXPECT_EQ(worn, "materials/clothes/ShirtBasic.json");

    ShopUIElement* clothes = shops->shopUIElement.Get();
    Press(home->BtnShops[0]);
    EXPECT_EQ(read().camera, 2);
    // Selected but never bought, so the change is a preview and has to be gone after the back
    // button.
    Press(Cell(*clothes, "SHIRT_STRIPED"));
    EXPECT_EQ(shirt(), "materials/clothes/ShirtStriped.json");
    Press(clothes->BtnBack);
    EXPECT_EQ(read().camera, 0);
    EXPECT_EQ(shirt(), worn) << "an unbought shirt leaves with the shop";

    WeaponShopUIElement* weapons = shops->weaponShopUIElement.Get();
    Press(home->BtnShops[2]);
    EXPECT_EQ(read().camera, 4);
    Press(Cell(*weapons, "ASSAULT_RIFLE"));
    EXPECT_TRUE(read().weapon);
    ASSERT_TRUE(room->customizeWeapon->pointRig);
    // The rifle is held with both hands, so the rig has to aim the left hand as well while it is
    // previewed.
    EXPECT_TRUE(room->customizeWeapon->pointRig->AimLeftHand);
    Press(weapons->closeBtn);
    EXPECT_FALSE(read().weapon);

    ShopCarUIElement* vehicles = shops->ShopVehicleElement.Get();
    Press(home->BtnShops[1]);
    StageFrame browsing = read();
    EXPECT_EQ(browsing.camera, 1);
    // The mannequin steps aside for the vehicle and has to return once this shop closes.
    EXPECT_FALSE(browsing.character);
    Press(vehicles->switchPage->nextBtn);
    browsing = read();
    EXPECT_NE(browsing.vehicle, car);
    ASSERT_TRUE(room->VehicleSpawnLoaction());
    // Exactly one child means that the browsed car replaced the previous one. A car left behind at
    // the spawn point would make it 2.
    EXPECT_EQ(room->VehicleSpawnLoaction()->ChildCount(), 1u);
    Press(vehicles->BtnBack);
    const StageFrame back = read();
    EXPECT_EQ(back.vehicle, car) << "the owned car is back on the stage";
    EXPECT_EQ(back.camera, 0);
    EXPECT_TRUE(back.character);
}

// The vehicle shop's customise button opens the car-part screen on the owned car: paint and a
// wheel previewed, bought and fitted, an unbought preview dropped on close, then a decal colour
// fitted and taken off again.
TEST_F(ShopScenario, TheCarPartScreenPaintsAndFitsTheOwnedCar) {
    struct PartsFrame {
        int camera = -1;
        std::string screen, paint, wheel, shop;
        std::vector<std::string> fitted;
        // Tells whether a part is on the car at present. Ownership is a separate question, asked
        // of the progress manager.
        bool Fitted(const std::string& id) const { return std::find(fitted.begin(), fitted.end(), id) != fitted.end(); }
    };
    auto read = [&] {
        PartsFrame f;
        const engine::Value v = FrameTrace::Sample(World());
        const engine::Value* s = v.Find("showRoom");
        if (!s || !s->IsObject()) return f;
        f.camera = int(s->Find("camera")->AsDouble());
        f.screen = s->Find("carParts")->AsString();
        f.paint = s->Find("paint")->AsString();
        f.wheel = s->Find("wheel")->AsString();
        const engine::Value* fitted = s->Find("fitted");
        for (size_t i = 0; i < fitted->Size(); ++i) f.fitted.push_back(fitted->At(i).AsString());
        // Takes a second sample, but no frame is stepped between the two, so the shop and the
        // stage describe the same moment.
        f.shop = ShopFrame::Read(World()).open;
        return f;
    };
    auto* context = dynamic_cast<CarCustomizeContext*>(menu->CarCustomizeContext.Get());
    ASSERT_TRUE(context && context->carUIElement);
    CarUIElement& parts = *context->carUIElement;
    auto cell = [&](const std::string& id) -> const ButtonUI& {
        // The screen itself decides which cell is shown for an id, so the result depends on the
        // tab and page that are open at the time of the call.
        if (ItemUIElement* c = parts.ShownCell(id)) return c->mainBtn;
        ADD_FAILURE() << "no shown cell for " << id;
        static ButtonUI none;
        return none;
    };
    auto tab = [&](const std::string& id) -> const ButtonUI& {
        for (CarTabUI* t : parts.Tabs())
            if (t->TabData().Id() == id) return t->mainBtn;
        ADD_FAILURE() << "no tab " << id;
        static ButtonUI none;
        return none;
    };
    ProgressManager* progress = ProgressManager::Instance();
    ASSERT_TRUE(progress);
    // Tops the purse up by 1500, enough for the 150 + 450 + 300 = 900 spent below. The reference
    // amount is read afterwards, so the expected sums only subtract.
    for (int i = 0; i < 3; ++i) Press(home->CoinUI.BtnAdd);
    const float coins = ShopFrame::Read(World()).coins;

    const PartsFrame stock = read();
    EXPECT_EQ(stock.paint, "#C62A1E") << "the compact's stock red";
    EXPECT_EQ(stock.wheel, "WheelStock");
    Press(home->BtnShops[1]);
    Press(shops->ShopVehicleElement->customizeBtn);
    PartsFrame f = read();
    EXPECT_EQ(f.screen, "basic");
    EXPECT_EQ(f.camera, 3);
    // The vehicle shop gives way to the part screen: the two are not open together, and the shop
    // is expected back on close.
    EXPECT_EQ(f.shop, "");

    // Yellow is tried first and not bought. Choosing blue has to replace the preview, and the
    // purchase must charge for blue alone, which the ownership checks further down confirm.
    Press(cell("PAINT_YELLOW"));
    EXPECT_EQ(read().paint, "#F0C02A");
    Press(cell("PAINT_BLUE"));
    EXPECT_EQ(read().paint, "#2D63C8");
    EXPECT_EQ(Press(parts.buyBtn.mainBtn).coins, coins - 150);
    Press(parts.equipBtn);
    EXPECT_TRUE(read().Fitted("PAINT_BLUE"));

    Press(tab("Wheel"));
    Press(cell("WHEEL_OFFROAD"));
    EXPECT_EQ(read().wheel, "WheelOffroad");
    EXPECT_EQ(Press(parts.buyBtn.mainBtn).coins, coins - 150 - 450);
    Press(parts.equipBtn);
    // Previewed over a wheel that is already fitted. Closing the screen must bring back the fitted
    // off-road wheel, not the stock one.
    Press(cell("WHEEL_SPORT"));
    EXPECT_EQ(read().wheel, "WheelSport") << "an unbought preview";

    Press(parts.closeBtn);
    f = read();
    EXPECT_EQ(f.screen, "");
    EXPECT_EQ(f.shop, "Vehicle") << "the vehicle shop comes back";
    EXPECT_EQ(f.paint, "#2D63C8");
    EXPECT_EQ(f.wheel, "WheelOffroad") << "the preview went with the screen";
    EXPECT_TRUE(f.Fitted("PAINT_BLUE") && f.Fitted("WHEEL_OFFROAD"));
    for (const char* id : {"PAINT_BLUE", "WHEEL_OFFROAD"}) {
        EXPECT_TRUE(progress->ContainCarCustomize(id)) << id;
        EXPECT_TRUE(progress->IsPartEquip(id)) << id;
    }
    EXPECT_FALSE(progress->ContainCarCustomize("WHEEL_SPORT"));
    EXPECT_FALSE(progress->ContainCarCustomize("PAINT_YELLOW"));

    // Decals: a family's colours, one fitted, then none.
    Press(shops->ShopVehicleElement->customizeBtn);
    EXPECT_EQ(read().screen, "basic") << "each opening starts on the basic parts";
    Press(parts.DecalBtn);
    EXPECT_EQ(read().screen, "decal");
    // Choosing a family only opens its colours. What is bought and fitted is the colour, so the
    // ids checked below are colour ids.
    Press(cell("DECAL_FLAMES"));
    EXPECT_EQ(read().screen, "decalColor");
    Press(cell("DECAL_COLOR_FLAMESBLUE"));
    EXPECT_EQ(Press(parts.buyBtn.mainBtn).coins, coins - 150 - 450 - 300);
    Press(parts.equipBtn);
    EXPECT_TRUE(read().Fitted("DECAL_COLOR_FLAMESBLUE"));
    Press(parts.BtnBackDecal);
    EXPECT_EQ(read().screen, "decal");
    // Empties the decal slot without giving up the purchase, so the part is no longer fitted but
    // remains in the saved progress.
    Press(parts.DefaultBtn);
    EXPECT_FALSE(read().Fitted("DECAL_COLOR_FLAMESBLUE")) << "no decal empties the slot";
    EXPECT_TRUE(progress->ContainCarCustomize("DECAL_COLOR_FLAMESBLUE")) << "still owned";
    Press(parts.closeBtn);
    EXPECT_EQ(read().paint, "#2D63C8") << "the paint stays under no decal";
}
