/*
 * Checks the clothes, vehicle and weapon shop screens together with the player's profile. Each
 * screen test first fills a catalogue, then builds the world with a starting balance, then
 * initialises the shops, and after that works the screens through their handlers. Results are read
 * from three places that have to agree: the visible buttons and cells, the profile, and in some
 * tests the stored text or the recorded events. Coins exist both as text on a screen and as a
 * balance in the profile, and several tests turn on which of the two decides.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/customisation/CarTabUI.h"
#include "game/customisation/ShowRoomController.h"
#include "tests/game/customisation/ShopTestWorld.h"
#include "tests/support/EventTape.h"

namespace {

using gridtown::testing::EventTape;

TEST(ShopRecords, PricesFirstOptionAndTabOrder) {
    struct Cost {
        float amount;
        const char* text;
    };
    // Whole amounts are written without a decimal point and fractions without trailing zeros, so
    // 150 gives "150" and 12.5 gives "12.5".
    for (Cost c : {Cost{150, "150"}, Cost{12.5f, "12.5"}, Cost{0, "0"}, Cost{1500, "1500"}})
        EXPECT_EQ(BuyButton::FloatText(c.amount), c.text) << c.amount;

    auto coin = std::make_shared<CurrencyData>(), gem = std::make_shared<CurrencyData>();
    coin->CurrencyId = "COIN_TYPE";
    gem->CurrencyId = "GEM_TYPE";
    ShopItemData offer;
    offer.ItemData = std::make_shared<ItemData>();
    // The cell takes currency and price from the first option, 3 gems, and ignores the second one
    // of 300 coins.
    offer.Options = {ShopPaymentOption{gem, 3}, ShopPaymentOption{coin, 300}};
    ItemUIElementData cell(offer);
    EXPECT_EQ(cell.CostType, "GEM_TYPE");
    EXPECT_EQ(cell.ItemCost, 3);
    // Without an item every derived id is empty and there is no icon.
    ItemUIElementData empty;
    // Joining the three strings checks them at once: the sum is empty only if each part is.
    EXPECT_EQ(empty.Id() + empty.TabId() + empty.ItemName(), "");
    EXPECT_EQ(empty.Icon(), nullptr);

    // The order is 10 minus the index, so later tabs have lower values. It is not held at zero:
    // index 12 gives -2.
    for (auto [index, order] : {std::pair{0, 10}, std::pair{3, 7}, std::pair{12, -2}})
        EXPECT_EQ(CarTabUI::SortingOrderFor(index), order);
}

// Adds nothing to the shared world and just gives these tests their suite name.
class Shops : public ShopTestWorld {};

TEST_F(Shops, PageButtonsAndClothesPaging) {
    // 25 shirts; the player wears the 14th.
    std::vector<std::shared_ptr<ClothesItemData>> shirts;
    for (int i = 0; i < 25; ++i) shirts.push_back(Sell("shirt_" + std::to_string(100 + i), shirtType, 100, i == 13));
    Sell("outfit_a", outfitType, 300);
    Build(1000);
    shops->Initialize();
    SwitchPageUIElement* pages = clothes->switchPage.Get();
    ASSERT_TRUE(pages);
    struct PageCase {
        int page, max;
        bool previous, next;
    };
    // The second argument is the index of the last page, not a count. At 3 of 3 next is hidden,
    // and at 0 of 0 there is a single page and both buttons go.
    for (PageCase k : {PageCase{0, 0, false, false}, PageCase{1, 3, true, true}, PageCase{3, 3, true, false}}) {
        pages->SetActiveSwitchPageBtn(k.page, k.max);
        EXPECT_EQ(Shown(pages->previousBtn), k.previous) << k.page << "/" << k.max;
        EXPECT_EQ(Shown(pages->nextBtn), k.next) << k.page << "/" << k.max;
    }

    // The remembered (worn) 14th shirt opens page 1, selected.
    EXPECT_EQ(clothes->CurrentTabId(), "Shirt");
    // Twelve cells fit on a page, so index 13 falls on page 13 / 12 = 1.
    EXPECT_EQ(clothes->Page(), 1);
    ASSERT_TRUE(clothes->RememberedCell());
    EXPECT_EQ(clothes->RememberedCell()->Data()->Id(), "shirt_113");
    EXPECT_TRUE(clothes->RememberedCell()->IsSelected());
    std::vector<int> perPage;
    for (int p = 0; p < 3; ++p) {
        // The screen opened on page 1, so the first pass steps back once to start from page 0. The
        // third pass presses next on the last page, which the check after the loop relies on.
        if (p == 0) clothes->OnPreviousButtonClicked();
        perPage.push_back(clothes->ShownCells());
        EXPECT_EQ(Shown(pages->previousBtn), p != 0);
        EXPECT_EQ(Shown(pages->nextBtn), p != 2);
        clothes->OnNextButtonClicked();
    }
    EXPECT_EQ(perPage, (std::vector<int>{12, 12, 1}));
    EXPECT_EQ(clothes->Page(), 2) << "next on the last page keeps it";
    EXPECT_EQ(clothes->MaxPage(), 2);
    EXPECT_EQ(clothes->TryGetDatabyType("Outfit").size(), 1u);
}

TEST_F(Shops, TwentyFourItemsMakeTwoPagesAndAnEmptyTabHidesBoth) {
    for (int i = 0; i < 24; ++i) Sell("shirt_" + std::to_string(100 + i), shirtType, 100);
    Build(0);
    shops->Initialize();
    // The last page index is 1 because 24 items fill two pages of 12 exactly; a plain 24 / 12
    // would leave an empty third page.
    EXPECT_EQ(clothes->MaxPage(), 1);
    // A tab with no remembered item: nothing selected, no action buttons, a null preview.
    EventTape tape;
    // Bound after set-up, so the tape holds just what selecting the tab sends: one preview with an
    // empty id.
    tape.Bind(ShopUIContext::OnSelectUICusomization, [&](const std::string& id) { tape.Record("preview '" + id + "'"); });
    clothes->OnShopTabSelected("Outfit");
    EXPECT_EQ(clothes->ShownCells(), 0);
    EXPECT_FALSE(Shown(clothes->switchPage->previousBtn));
    EXPECT_FALSE(Shown(clothes->switchPage->nextBtn));
    EXPECT_FALSE(Shown(clothes->buyBtn.mainBtn));
    EXPECT_FALSE(Shown(clothes->equipBtn));
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"preview ''"}));
}

// The shown coins decide the refusal (equal is accepted); the saved balance decides the purchase.
TEST_F(Shops, ClothesPurchaseRefusesAtTheShownCoinsAndKeepsTheMarkOnlyOnSuccess) {
    Sell("shirt_a", shirtType, 100, true);
    Sell("shirt_b", shirtType, 100);
    Sell("shirt_c", shirtType, 101);
    Build(100);
    shops->Initialize();
    EventTape tape;
    tape.Watch(shops->OnBuyUICustomizatiom, [](const std::string& id) { return "bought " + id; });
    auto select = [&](int index) { clothes->OnItemSelected(clothes->Cells()[static_cast<size_t>(index)]); };

    // The price of 101 is one coin above the 100 shown, the smallest amount that must be refused.
    select(2);
    clothes->OnBuyBtnClicked();
    EXPECT_FALSE(clothes->Cells()[2]->IsBought());
    EXPECT_EQ(Coins(), 100);
    // A price equal to the balance goes through. The cell's mark, the coin text, the buttons and
    // the inventory all have to change within the same call, as no frame is stepped.
    select(1);
    EXPECT_TRUE(Shown(clothes->buyBtn.mainBtn));
    clothes->OnBuyBtnClicked();
    EXPECT_TRUE(clothes->Cells()[1]->IsBought());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(clothes->CoinUI.textCount->GetText(), "0");
    EXPECT_FALSE(Shown(clothes->buyBtn.mainBtn));
    EXPECT_TRUE(Shown(clothes->equipBtn));
    EXPECT_TRUE(progress->IsHaveItem("shirt_b"));

    // The widget shows more than the profile holds: the screen accepts, the controller refuses,
    // and the cell is not left marked as owned.
    clothes->CoinUI.textCount->SetText("500");
    select(2);
    clothes->OnBuyBtnClicked();
    EXPECT_FALSE(clothes->Cells()[2]->IsBought());
    EXPECT_TRUE(Shown(clothes->buyBtn.mainBtn));
    EXPECT_FALSE(progress->IsHaveItem("shirt_c"));
    // The tape holds one purchase, so neither refusal announced one, not even the second, which
    // had passed the screen's own check.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"bought shirt_b"}));
}

// An item equipped on another page of the tab, and any outfit, lose their mark on equip.
TEST_F(Shops, EquipClearsTheWholeTabAndTheOutfits) {
    // Fourteen shirts fill page 0 with 100 to 111 and leave 112 and 113 for page 1, where cell 1
    // is shirt_113. The outfit comes after them, at index 14 of the full list.
    for (int i = 0; i < 14; ++i) Sell("shirt_" + std::to_string(100 + i), shirtType, 0, i == 0);
    Sell("outfit_a", outfitType, 0, true);
    Build(0);
    // The other shirts are put in the inventory, so that equipping one is not held up by having to
    // buy it.
    for (int i = 1; i < 14; ++i) progress->AddInventory("shirt_" + std::to_string(100 + i));
    shops->Initialize();
    const auto& all = clothes->Datas();
    ASSERT_TRUE(all[0]->IsEquip);  // page 0, worn
    ASSERT_TRUE(all[14]->IsEquip);  // the outfit
    clothes->OnNextButtonClicked();
    clothes->OnItemSelected(clothes->Cells()[1]);  // shirt_113, page 1
    clothes->OnEquip();
    EXPECT_FALSE(all[0]->IsEquip) << "the shirt worn on page 0 keeps its mark";
    EXPECT_FALSE(all[14]->IsEquip);
    EXPECT_TRUE(all[13]->IsEquip);
    EXPECT_FALSE(Shown(clothes->equipBtn));
    // The profile: the outfit entry emptied and the shirt saved at once.
    const std::string stored = engine::Prefs::GetString(ProgressManager::PLAYER_DATA);
    EXPECT_NE(stored.find(R"({"TypeId":"Shirt","Id":"shirt_113"})"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"({"TypeId":"Outfit","Id":""})"), std::string::npos) << stored;
    // Back on page 0, the first shirt can be equipped again.
    clothes->OnPreviousButtonClicked();
    clothes->OnItemSelected(clothes->Cells()[0]);
    // The equip button comes back because the first shirt lost its mark, though it was off the
    // shown page when that happened.
    EXPECT_TRUE(Shown(clothes->equipBtn));
}

TEST_F(Shops, VehicleButtonsFollowOwnedAndSelectedAndSetUpPreviewsThePlayersCar) {
    Sell<VehicleItemData>("car_a", carType, 0);
    Sell<VehicleItemData>("car_b", carType, 500, true);
    Sell<VehicleItemData>("car_c", carType, 800);
    Sell("shirt_a", shirtType, 0, true);
    Build(500);
    EventTape tape;
    tape.Bind(ShopUIContext::OnSelectUICusomization, [&](const std::string& id) { tape.Record(id); });
    shops->Initialize();
    // Set-up previews the saved outfit and car last, and never the other listed cars.
    ASSERT_GE(tape.entries.size(), 3u);
    // Just the last three events are compared, as set-up may send other previews before them. The
    // last one has to be the saved choice, since it is what stays on view.
    EXPECT_EQ(std::vector<std::string>(tape.entries.end() - 3, tape.entries.end()),
              (std::vector<std::string>{"car_b", "shirt_a", "No_WEAPON"}));
    for (const std::string& id : tape.entries) EXPECT_TRUE(id != "car_a" && id != "car_c") << id;

    tape.entries.clear();
    std::vector<int> cameras;
    tape.Bind(ShowRoomController::LoadCamera, [&](ShowRoomController::CameraProfileEnum p) { cameras.push_back(static_cast<int>(p)); });
    shops->OpenShop("Vehicle");
    // The vehicle screen shows one car per page, so page 1 is car_b, the selected one, and opening
    // the shop previews that car alone.
    EXPECT_EQ(vehicles->Page(), 1);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"car_b"}));
    EXPECT_EQ(cameras, (std::vector<int>{1}));
    struct Row {
        bool owned, selected, buy, save, customise;
    };
    // Ownership is tested before selection: a car that is not owned offers buying even when marked
    // as selected. An owned car offers saving, or customising once it is the selected one.
    for (Row r : {Row{false, false, true, false, false}, Row{false, true, true, false, false},
                  Row{true, false, false, true, false}, Row{true, true, false, false, true}}) {
        vehicles->Current()->IsBought = r.owned;
        vehicles->Current()->IsEquip = r.selected;
        // Changing the flags does not redraw the buttons. Going one car back and one forward
        // returns to the same car and refreshes them.
        vehicles->OnPreviousBtnClicked();
        vehicles->OnNextBtnClicked();
        EXPECT_EQ(Shown(vehicles->buyBtn.mainBtn), r.buy) << r.owned << r.selected;
        EXPECT_EQ(Shown(vehicles->saveBtn), r.save) << r.owned << r.selected;
        EXPECT_EQ(Shown(vehicles->customizeBtn), r.customise) << r.owned << r.selected;
    }

    // Buying the last car at exactly the shown coins gives its car record; saving selects it.
    vehicles->OnNextBtnClicked();
    // The first step reached the last car, and this one must change nothing.
    vehicles->OnNextBtnClicked();
    EXPECT_EQ(vehicles->Current()->Id(), "car_c");
    EXPECT_FALSE(Shown(vehicles->switchPage->nextBtn));
    // 500 and 300 make 800, exactly the price of car_c.
    progress->UpdateCurrency("COIN_TYPE", 300);
    vehicles->OnBuyBtnClicked();
    EXPECT_TRUE(Shown(vehicles->saveBtn));
    EXPECT_EQ(Coins(), 0);
    // One record belongs to car_b, owned from the start, and the other was added by the purchase.
    ASSERT_EQ(progress->CurrentProfile().carCustomizes.size(), 2u);
    vehicles->OnEquipBtnClicked();
    EXPECT_EQ(progress->GetCurrentVehicleId(), "car_c");
    tape.entries.clear();
    shops->CloseShopVehicle();
    // Closing previews the saved car once more, which is now the newly chosen car_c.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"car_c"}));
}

TEST_F(Shops, AnEmptyVehicleListShowsAnEmptyScreen) {
    Build(100);
    shops->Initialize();
    shops->OpenShopVehicle();
    EXPECT_EQ(vehicles->Current(), nullptr);
    for (const ButtonUI* b : {&vehicles->buyBtn.mainBtn, &vehicles->saveBtn, &vehicles->customizeBtn})
        EXPECT_FALSE(Shown(*b));
    // With no current car, buying and paging must both do nothing and leave the balance alone.
    vehicles->OnBuyBtnClicked();
    vehicles->OnNextBtnClicked();
    EXPECT_EQ(Coins(), 100);
}

TEST_F(Shops, WeaponPagesStatsSlotsAndTheirWriteOnClose) {
    // Weapon pages hold four cells, so nine rifles give pages of 4, 4 and 1, with 2 as the last
    // index. The third press of next in the loop finds no further page.
    for (int i = 0; i < 9; ++i) Sell<ItemData>("rifle_" + std::to_string(i), rifleType, 100);
    Sell<ItemData>("bat", meleeType, 50);
    Weapon("rifle_0", 50);
    Weapon("rifle_1", 10);
    // An old weapon the catalogue still knows but the shop no longer lists.
    auto old = std::make_shared<ItemData>();
    old->ItemId = "rifle_old";
    old->TypeData = rifleType;
    library->ItemDatas.push_back(old);
    Build(100);
    // Saved slots [A, old, B]: the unlisted weapon keeps its slot and is written back.
    progress->CurrentProfile().WeaponEquip = {{"Rifle", "rifle_0"}, {"Rifle", "rifle_old"}, {"Melee", "bat"}};
    shops->Initialize();
    EXPECT_EQ(weaponShop->MaxPage(), 2);
    std::vector<int> perPage;
    for (int p = 0; p < 3; ++p) {
        perPage.push_back(weaponShop->ShownCells());
        weaponShop->OnNextButtonClicked();
    }
    EXPECT_EQ(perPage, (std::vector<int>{4, 4, 1}));

    // rifle_0's attack of 50 against the reference 25 fills its bar.
    WeaponStartsUI* stats = weaponShop->weaponStartsUI.Get();
    // The loop ended on page 2; clicking an equipped weapon's slot jumps to the page that lists
    // it. Its attack is twice the reference, so the bar is capped at 1 while the text still shows
    // 50.
    weaponShop->ClickItemEquip("rifle_0");
    EXPECT_EQ(weaponShop->Page(), 0);
    WeaponStartUI* attack = stats->weaponStarts[0].Get();
    EXPECT_FLOAT_EQ(attack->percent->fillAmount, 1.0f);
    EXPECT_EQ(attack->startUI->GetText(), "50");
    EXPECT_TRUE(Shown(weaponShop->removeBtn));
    // A weapon without stats leaves the panel as it was.
    weaponShop->ConvertSelectItem(weaponShop->Cells()[2]);
    EXPECT_EQ(attack->startUI->GetText(), "50");
    EXPECT_FALSE(Shown(weaponShop->removeBtn));

    // Buy C at exactly the shown coins (with its 100 rounds); remove A and C takes the first slot.
    EXPECT_TRUE(Shown(weaponShop->buyBtn.mainBtn));
    weaponShop->OnBuyBtnClicked();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(progress->TryGetWeaponAmmo("rifle_2")->Ammo, 100);
    EXPECT_TRUE(Shown(weaponShop->equipBtn));
    // Removing works on the selected weapon, so rifle_0 is selected through its slot first. That
    // frees slot 0, and equipping rifle_2 then takes the first free slot without moving the
    // others.
    weaponShop->ClickItemEquip("rifle_0");
    weaponShop->OnRemoveEquip();
    weaponShop->ConvertSelectItem(weaponShop->Cells()[2]);
    weaponShop->OnEquip();
    std::vector<std::string> slots;
    // The dash stands for a slot with no id at all, which keeps it distinct from a slot holding an
    // empty id.
    for (const ItemSelect& s : weaponShop->CurrenSelects()) slots.push_back(s.id.value_or("-"));
    EXPECT_EQ(slots, (std::vector<std::string>{"rifle_2", "rifle_old", "bat"}));
    EXPECT_FALSE(weaponShop->itemsequip[1]->itemImage->GetGameObject().ActiveSelf()) << "no picture to show";
    EXPECT_TRUE(Shown(weaponShop->removeBtn));

    weaponShop->Close();
    std::vector<std::string> saved;
    for (const PlayerCustomize& e : progress->GetWeaponEquip()) saved.push_back(e.Id);
    // The order of the slots is kept in the profile, with the unlisted weapon still in the middle.
    EXPECT_EQ(saved, (std::vector<std::string>{"rifle_2", "rifle_old", "bat"}));
}

TEST_F(Shops, EquippingCFillsTheEmptyMiddleSlot) {
    Sell<ItemData>("a", rifleType, 0);
    Sell<ItemData>("b", rifleType, 0);
    Sell<ItemData>("c", rifleType, 0);
    Build(0);
    for (const char* id : {"a", "b", "c"}) progress->AddInventory(id);
    // The slots go from [a, empty, b] to [a, c, b] on equipping, and to [empty, c, b] once a is
    // removed. On screen a gap stays where it is, so c and b do not move up.
    progress->CurrentProfile().WeaponEquip = {{"Rifle", "a"}, {"Rifle", ""}, {"Rifle", "b"}};
    shops->Initialize();
    weaponShop->ConvertSelectItem(weaponShop->Cells()[2]);
    weaponShop->OnEquip();
    weaponShop->ClickItemEquip("a");
    weaponShop->OnRemoveEquip();
    std::vector<std::string> slots;
    for (const ItemSelect& s : weaponShop->CurrenSelects()) slots.push_back(s.id.value_or("-"));
    EXPECT_EQ(slots, (std::vector<std::string>{"", "c", "b"}));
    EXPECT_FALSE(weaponShop->itemsequip[0]->itemImage->GetGameObject().ActiveSelf());
    weaponShop->Close();
    std::vector<std::string> saved;
    for (const PlayerCustomize& e : progress->GetWeaponEquip()) saved.push_back(e.Id);
    // Saving drops the gap: three slots with the first one empty are stored as two entries, still
    // in order.
    EXPECT_EQ(saved, (std::vector<std::string>{"c", "b"}));
}

TEST_F(Shops, BadShopDataIsLoggedAndSkipped) {
    Sell("shirt_a", shirtType, 10);
    // An item without a payment option has no price, so it is left out of the list. This line and
    // the icon change below rely on Sell adding its records at the end of the catalogue.
    library->ShopItemDatas.back()->Options.clear();
    Sell("shirt_b", shirtType, 10);
    // A missing icon is a lesser fault than a missing price: it is logged, but the item stays on
    // sale.
    library->ItemDatas.back()->IconRef = "ui/icons/NoSuchIcon.json";
    Build(40);
    auto gem = std::make_shared<CurrencyData>();
    gem->CurrencyId = "GEM_TYPE";
    weaponShop->CoinUI.currencyData = gem;
    shops->Initialize();
    EXPECT_TRUE(Logged("shop_shirt_a"));
    EXPECT_TRUE(Logged("NoSuchIcon"));
    EXPECT_TRUE(Logged("GEM_TYPE"));
    ASSERT_EQ(clothes->Datas().size(), 1u);
    EXPECT_EQ(clothes->Datas()[0]->Id(), "shirt_b");
    // The weapon screen's currency reads 0, while the clothes screen, with its own currency, still
    // shows the 40 coins.
    EXPECT_EQ(weaponShop->CoinUI.textCount->GetText(), "0");
    EXPECT_EQ(clothes->CoinUI.textCount->GetText(), "40");
}

// Every profile text written during a session of buying, equipping and earning through the
// controllers balances: coins + spent = start + earned, and every item paid for is owned.
TEST_F(Shops, EveryWrittenProfileBalancesItsLedger) {
    // Free items are left out of the table, so the ledger check below adds nothing for them.
    const std::map<std::string, float> prices = {{"shirt_b", 150}, {"outfit_a", 400}, {"car_b", 500}, {"rifle", 250}};
    Sell("shirt_a", shirtType, 0, true);
    Sell("shirt_b", shirtType, 150);
    Sell("outfit_a", outfitType, 400);
    Sell<VehicleItemData>("car_a", carType, 0, true);
    Sell<VehicleItemData>("car_b", carType, 500);
    Sell<ItemData>("rifle", rifleType, 250);
    Build(0);
    float earned = 0;
    int checked = 0;
    EventTape tape;
    // The check runs inside the write event, so it sees the profile exactly as it is about to be
    // stored. A write between taking the coins and giving the item would break the sum. The start
    // balance is 0, so earnings alone make up the other side.
    tape.Bind(ProgressManager::OnProfileWriting, [&](const std::string& text) {
        PlayerProfile p;
        ASSERT_TRUE(engine::FromJson(text, p));
        float spent = 0;
        for (const std::string& id : p.inventories)
            if (auto it = prices.find(id); it != prices.end()) spent += it->second;
        EXPECT_EQ(p.GetCurrency("COIN_TYPE")->Ammount + spent, earned) << text;
        ++checked;
    });
    shops->Initialize();
    auto earn = [&](float coins) {
        // Raised before the profile is updated, because the update may trigger a write at once and
        // the handler compares against this total.
        earned += coins;
        progress->UpdateCurrency("COIN_TYPE", coins);
        StepFrames(1);
    };
    earn(500);
    shops->OpenShop("Clothes");
    clothes->OnItemSelected(clothes->Cells()[1]);
    // 500 - 150 leaves 350, which is why the outfit at 400 is refused next. After another 500 the
    // balance is 850, and buying the outfit leaves 450.
    clothes->OnBuyBtnClicked();
    clothes->OnEquip();
    clothes->OnShopTabSelected("Outfit");
    clothes->OnItemSelected(clothes->Cells()[0]);
    clothes->OnBuyBtnClicked();  // refused: 350 on the widget
    EXPECT_FALSE(progress->IsHaveItem("outfit_a"));
    earn(500);
    // The shop was not reopened after earning, so this purchase also shows that the coin text
    // follows the profile while the screen is open.
    clothes->OnBuyBtnClicked();
    clothes->OnBuyBtnClicked();  // owned already: nothing charged, the mark stays
    EXPECT_TRUE(clothes->Cells()[0]->IsBought());
    clothes->OnEquip();
    clothes->Close();
    StepFrames(1);
    shops->OpenShop("Vehicle");
    vehicles->OnNextBtnClicked();
    vehicles->OnBuyBtnClicked();  // refused: 450 on the widget
    earn(500);
    // 450 and 500 make 950, and the car takes 500 of it. The rifle then costs 250 of the remaining
    // 450.
    vehicles->OnBuyBtnClicked();
    vehicles->OnEquipBtnClicked();
    StepFrames(1);
    shops->OpenShop("Weapon");
    weaponShop->ConvertSelectItem(weaponShop->Cells()[0]);
    weaponShop->OnBuyBtnClicked();
    weaponShop->OnEquip();
    weaponShop->Close();
    StepFrames(2);
    // Earnings of 1500 less 150 + 400 + 500 + 250 = 1300 leave 200.
    EXPECT_EQ(Coins(), 200);
    for (const char* id : {"shirt_b", "outfit_a", "car_b", "rifle"}) EXPECT_TRUE(progress->IsHaveItem(id)) << id;
    // Without a lower limit the test would pass even if the write event never fired and no profile
    // was checked.
    EXPECT_GE(checked, 8);
}

}  // namespace
