/*
 * Tests the car-part shop screen: paging, buying, fitting, decal families with their colours, and
 * the way to the sticker screen and back. Tests that need real parts first fill the library with
 * Part, Family and List, then call Open, which builds the profile, screen and context over it;
 * paging tests feed hand-made records straight to the screen. Actions go through cells and button
 * handlers, and results are read from the shown cells, the records and the player's profile. The
 * car whose parts are listed and the car that receives them can differ, and the profile's current
 * car is the one that changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/ShopColorItemUIElement.h"
#include "game/customisation/ShopDecalColorItem.h"
#include "game/framework/items/CarCustomizeItemManager.h"
#include "tests/game/customisation/ShopTestWorld.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::EventTape;
using gridtown::testing::LogCapture;

// The real car-part screen template over a car-part library made here; CAR_A is the player's car.
class CarPartScreen : public ShopTestWorld {
protected:
    // Must stay declared above the part types: members are initialised in declaration order, and
    // PartType already appends to this library.
    std::shared_ptr<ResourceLibaryData> parts = std::make_shared<ResourceLibaryData>();
    std::shared_ptr<TypeData> paint = PartType("Paint"), wheel = PartType("Wheel"), decal = PartType("Decal"),
                              decalColor = PartType("DecalColor");
    std::shared_ptr<VehicleItemData> carA = Sell<VehicleItemData>("CAR_A", carType, 1000, true);
    std::shared_ptr<VehicleItemData> carB = Sell<VehicleItemData>("CAR_B", carType, 1000);
    CarCustomizeContext* context = nullptr;
    CarUIElement* screen = nullptr;

    std::shared_ptr<TypeData> PartType(const std::string& id) {
        auto t = std::make_shared<TypeData>();
        t->Id = id;
        t->Name = id;
        parts->TypeDatas.push_back(t);
        return t;
    }
    // A part with an offer, listed for both cars.
    template <class T = ItemData>
    std::shared_ptr<T> Part(const std::string& id, std::shared_ptr<TypeData> type, int price) {
        auto p = std::make_shared<T>();
        p->ItemId = id;
        p->ItemName = id;
        p->TypeData = std::move(type);
        parts->ItemDatas.push_back(p);
        auto offer = std::make_shared<ShopItemData>();
        offer->Id = "shop_" + id;
        offer->ItemData = p;
        offer->Options.push_back(ShopPaymentOption{coin, price});
        parts->ShopItemDatas.push_back(offer);
        return p;
    }
    // Adds the part to both cars, so a test can open either one and see the same list. Call it
    // before Open.
    void List(const std::shared_ptr<ItemData>& p) {
        carA->VehicleParts.push_back(p);
        carB->VehicleParts.push_back(p);
    }
    // Makes a free decal family with the given number of colours at 100 coins apiece, named like
    // STRIPES_C0. The colours are not listed on the cars; they are reached through their family.
    // Zero colours is allowed and gives a family with nothing to open.
    std::shared_ptr<DecalData> Family(const std::string& id, int colours) {
        auto family = Part<DecalData>(id, decal, 0);
        family->typeDecal = decalColor;
        for (int i = 0; i < colours; ++i)
            family->colorDecals.push_back(Part<ColorDecalData>(id + "_C" + std::to_string(i), decalColor, 100));
        List(family);
        return family;
    }
    // The vehicle argument picks the car whose parts are shown and does not change the current
    // car. The library must be filled before this call, and the context gets its screen and decal
    // types before Initialize.
    void Open(float coins, const std::string& vehicle = "CAR_A") {
        parts->CurrencyDatas = {coin};
        Build(coins);
        CreateObject("Parts")->AddComponent<CarCustomizeItemManager>()->resourceLibaryData = parts;
        screen = engine::Instantiate(engine::TemplateRef{"ui/shop/CarParts.json"}, nullptr, true)->GetComponent<CarUIElement>();
        context = CreateObject("Customise")->AddComponent<CarCustomizeContext>();
        context->carUIElement = screen;
        context->TDecal = decal;
        context->TDecalColor = decalColor;
        context->Initialize();
        context->OpenCarCustomize(vehicle);
    }
    // Records shown in the grid, in order.
    std::vector<std::string> ShownIds() const {
        std::vector<std::string> ids;
        // Cells may be inactive or hold no record on a partly filled page, so both are checked
        // before the id is read.
        for (ItemUIElement* cell : screen->CurrentItems())
            if (cell->GetGameObject().ActiveSelf() && cell->Data()) ids.push_back(cell->Data()->Id());
        return ids;
    }
    // Records for paging tests, built without the library or an offer. Decal records need the
    // DecalData class, since an item that merely has the decal type is not treated as a family.
    CarPartRecords Records(const std::string& prefix, int n, const std::shared_ptr<TypeData>& type) const {
        CarPartRecords out;
        for (int i = 0; i < n; ++i) {
            std::shared_ptr<ItemData> item = type == decal ? std::make_shared<DecalData>() : std::make_shared<ItemData>();
            item->ItemId = prefix + std::to_string(i);
            item->TypeData = type;
            out.push_back(std::make_shared<ItemUIElementData>(item));
        }
        return out;
    }
    // Both ends are included: Ids("P", 4, 7) gives P4, P5, P6 and P7.
    static std::vector<std::string> Ids(const std::string& prefix, int from, int to) {
        std::vector<std::string> ids;
        for (int i = from; i <= to; ++i) ids.push_back(prefix + std::to_string(i));
        return ids;
    }
    // A failed ASSERT here leaves just this helper, not the calling test, so the test goes on
    // without the tap.
    void Tap(const std::string& id) {
        ItemUIElement* cell = screen->ShownCell(id);
        ASSERT_TRUE(cell) << id << " is not shown";
        cell->OnItemButtonClicked();
    }
    bool NextShown() const { return Shown(screen->switchPageUI->nextBtn); }
    bool PreviousShown() const { return Shown(screen->switchPageUI->previousBtn); }
};

// Four cells a page; in the decal mode the no-decal slot takes the first page's last cell.
TEST_F(CarPartScreen, PagesPerModeAndCount) {
    Open(0);
    struct Case {
        bool decals;
        int count;
        std::vector<std::vector<std::string>> pages;
    };
    // Nine records in basic mode split 4 + 4 + 1. In decal mode the first page gives up a cell, so
    // the split is 3 + 4 + 2, and four records already need a second page. No records still means
    // one page, which is empty.
    const std::vector<Case> cases = {
        {false, 9, {Ids("P", 0, 3), Ids("P", 4, 7), Ids("P", 8, 8)}},
        {true, 9, {Ids("P", 0, 2), Ids("P", 3, 6), Ids("P", 7, 8)}},
        {false, 4, {Ids("P", 0, 3)}},
        {true, 3, {Ids("P", 0, 2)}},
        {true, 4, {Ids("P", 0, 2), Ids("P", 3, 3)}},
        {false, 0, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.decals ? "decal mode, " : "basic mode, ") + std::to_string(c.count));
        screen->ResetData(Records("P", c.count, c.decals ? decal : paint), {}, {});
        // Records are loaded in basic mode first. The matching switch at the end of the loop
        // returns the screen to basic mode, which the next case relies on.
        if (c.decals) screen->SwitchMode();
        ASSERT_EQ(screen->InDecalMode(), c.decals);
        const int last = static_cast<int>(c.pages.size()) - 1;
        EXPECT_EQ(screen->MaxPage(), last);
        EXPECT_FALSE(PreviousShown());
        for (int page = 0; page <= last; ++page) {
            EXPECT_EQ(screen->Page(), page);
            EXPECT_EQ(ShownIds(), c.pages[page]);
            EXPECT_EQ(Shown(screen->DefaultBtn), c.decals && page == 0) << "the no-decal slot";
            EXPECT_EQ(NextShown(), page != last);
            // Pressed on the last page too, so the check after the loop sees what one press too
            // many does.
            screen->OnNextButtonClicked();
        }
        EXPECT_EQ(screen->Page(), last) << "next on the last page stays";
        // Presses last + 2 times, two more than needed to reach the first page, to show that the
        // page does not go below 0.
        for (int i = 0; i <= last + 1; ++i) screen->OnPreviousButtonClicked();
        EXPECT_EQ(screen->Page(), 0) << "previous on the first page stays";
        if (c.decals) screen->SwitchMode();
    }
}

TEST_F(CarPartScreen, FittedPartOnALaterPageOpensThatPageAndEquipClearsEveryPage) {
    Open(0);
    CarPartRecords records = Records("P", 9, paint);
    records[0]->IsEquip = true;  // fitted earlier, on page 0
    for (auto& r : records) r->IsBought = true;
    // P5 is the sixth record, so with four cells a page it is on page 5 / 4 = 1, and the screen
    // must open there instead of on page 0.
    screen->ResetData(records, {ItemSelect("P5", "Paint")}, {});
    EXPECT_EQ(screen->Page(), 1);
    ItemUIElement* selected = screen->TryGetItemSelected();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Data()->Id(), "P5");
    EXPECT_TRUE(Shown(screen->equipBtn));
    EXPECT_FALSE(Shown(screen->buyBtn.mainBtn));

    screen->OnEquip();
    // Walks the records and not the cells, because P0 is on a page that is not shown and its old
    // mark must be cleared as well.
    std::vector<std::string> fitted;
    for (const auto& r : records)
        if (r->IsEquip) fitted.push_back(r->Id());
    EXPECT_EQ(fitted, std::vector<std::string>{"P5"});
    EXPECT_FALSE(Shown(screen->equipBtn));
}

// Buying at the shown balance, one coin short, reopening, and a purchase made while another car
// is listed: the profile of the current car is what changes.
TEST_F(CarPartScreen, BuyFitAndReopenOnTheCurrentCar) {
    auto red = Part("PAINT_RED", paint, 150);
    auto stock = Part("PAINT_WHITE", paint, 0);
    List(stock);
    List(red);
    carA->DefaultParts = {stock};
    // Lists CAR_B while CAR_A stays the current car, with 149 coins against a price of 150.
    Open(149, "CAR_B");
    EventTape tape;
    tape.Watch(CarCustomizeContext::OnSelectUICusomization, [](const std::string& id) { return "preview " + id; });
    tape.Watch(context->OnBuyUICustomizatiom, [](const std::string& id) { return "bought " + id; });
    EXPECT_EQ(screen->CurrentTabId(), "Paint");
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"PAINT_WHITE", "PAINT_RED"}));

    Tap("PAINT_RED");
    screen->OnBuyBtnClicked();
    EXPECT_FALSE(progress->ContainCarCustomize("PAINT_RED")) << "one coin short";
    // Adds one coin to the 149 already there, which makes the price exactly payable.
    progress->UpdateCurrency("COIN_TYPE", 1);
    screen->OnBuyBtnClicked();
    EXPECT_EQ(Coins(), 0);
    // One "bought" entry after two buy presses: the refused attempt raised no purchase event.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"preview PAINT_RED", "bought PAINT_RED"}));
    EXPECT_FALSE(Shown(screen->buyBtn.mainBtn));
    EXPECT_TRUE(Shown(screen->equipBtn));
    screen->OnEquip();
    ASSERT_TRUE(progress->GetCurrentCar());
    EXPECT_EQ(progress->GetCurrentCar()->Id, "CAR_A");
    EXPECT_EQ(progress->GetCurrentCar()->TryGetCurrenPartbyType("Paint")->id, "PAINT_RED");
    EXPECT_EQ(progress->CurrentProfile().carCustomizes.size(), 1u) << "the listed car gets no record";

    screen->Close();
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    // Now opens the car that received the paint, so the bought, fitted and selected states have to
    // come from the profile.
    context->OpenCarCustomize("CAR_A");
    ItemUIElement* cell = screen->ShownCell("PAINT_RED");
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->IsBought());
    EXPECT_TRUE(cell->Data()->IsEquip);
    EXPECT_TRUE(cell->IsSelected()) << "the fitted paint is selected";
}

// The screen marks a cell bought before the profile answers; a refusal takes the mark back.
TEST_F(CarPartScreen, ARefusedPurchaseLeavesTheCellUnowned) {
    auto red = Part("PAINT_RED", paint, 100);
    List(red);
    Open(500);
    Tap("PAINT_RED");
    // Removes the current car after the tap and before the purchase, so the screen starts the buy
    // but the profile has nowhere to record it. The coins must stay at 500.
    progress->CurrentProfile().carCustomizes.clear();
    LogCapture log;
    screen->OnBuyBtnClicked();
    EXPECT_TRUE(log.Contains("no current car"));
    EXPECT_EQ(Coins(), 500);
    EXPECT_FALSE(screen->ShownCell("PAINT_RED")->IsBought());
    EXPECT_TRUE(Shown(screen->buyBtn.mainBtn));
}

// A car saved before paint was sold has no paint slot: the tap still selects, and fitting adds it.
TEST_F(CarPartScreen, ACarWithoutAPaintSlotGetsOneWhenPaintIsFitted) {
    List(Part("PAINT_RED", paint, 100));
    Open(500);
    // The car has no default parts here, so it starts without a paint slot; this guards the
    // premise of the test.
    ASSERT_FALSE(progress->GetCurrentCar()->TryGetCurrenPartbyType("Paint"));
    Tap("PAINT_RED");
    screen->OnBuyBtnClicked();
    screen->OnEquip();
    const VehiclePart* slot = progress->GetCurrentCar()->TryGetCurrenPartbyType("Paint");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->id, "PAINT_RED");
    EXPECT_EQ(Coins(), 400);
}

// Follows one decal purchase through the screen's modes: the families, the colours of one family,
// back to the families, out to the sticker screen and back, and last the removal of the decal.
TEST_F(CarPartScreen, DecalFamiliesColoursNoDecalAndTheStickerScreen) {
    auto stripes = Family("STRIPES", 3);
    Family("FLAMES", 2);
    Family("EMPTY", 0);
    auto odd = Part("ODD", decal, 0);  // of the decal type, but no family
    List(odd);
    // Capturing starts before Open because the message about the unlisted part is logged while the
    // car's parts are loaded.
    LogCapture log;
    Open(1000);
    EXPECT_TRUE(log.Contains("'ODD' is of the decal type but no decal family; it is not listed"));
    ASSERT_TRUE(progress->GetCurrentCar()->TryGetCurrenPartbyType("DecalColor")) << "the car has a decal slot";

    screen->SwitchMode();
    ASSERT_TRUE(screen->InDecalMode());
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"STRIPES", "FLAMES", "EMPTY"}));
    EXPECT_TRUE(Shown(screen->StickerBtn));
    Tap("EMPTY");
    EXPECT_TRUE(screen->InDecalMode()) << "a decal without colours does nothing";
    Tap("STRIPES");
    ASSERT_TRUE(screen->InColorMode());
    EXPECT_EQ(screen->CurrentTabId(), "DecalColor");
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"STRIPES_C0", "STRIPES_C1", "STRIPES_C2"}));
    EXPECT_TRUE(dynamic_cast<ShopDecalColorItem*>(screen->ShownCell("STRIPES_C1")));
    Tap("STRIPES_C1");
    screen->OnBuyBtnClicked();
    screen->OnEquip();
    EXPECT_EQ(progress->GetCurrentCar()->TryGetCurrenPartbyType("DecalColor")->id, "STRIPES_C1");
    // Going back to the families refreshes their counts: one of three STRIPES colours is now
    // owned, and none of the two for FLAMES.
    screen->OnDecalMode();
    EXPECT_TRUE(screen->InDecalMode());
    // Returns "no cell" when the cell is missing, has another type or lacks the label, so a failed
    // lookup shows up in the comparison instead of crashing.
    auto owned = [&](const std::string& id) {
        auto* cell = dynamic_cast<ShopColorItemUIElement*>(screen->ShownCell(id));
        return cell && cell->txtOnwed ? cell->txtOnwed->GetText() : std::string("no cell");
    };
    EXPECT_EQ(owned("STRIPES"), "ONWED 1/3");
    EXPECT_EQ(owned("FLAMES"), "ONWED 0/2");

    // The sticker screen, by its events alone: this screen hides, then comes back in decal mode.
    EventTape tape;
    tape.Watch(CarCustomizeContext::OnOpenSticker, [](const std::string& id) { return "sticker " + id; });
    tape.Watch(CarCustomizeContext::OnLoadDefaultEquip, "fitted parts back");
    // The sticker screen was not opened from here yet, so its closing must not bring back the
    // fitted parts.
    CarCustomizeContext::OnStickerClosed.Raise();
    EXPECT_TRUE(tape.entries.empty()) << "nothing to come back from";
    screen->OnStickerButton();
    // The event carries the family's id, not that of the fitted colour STRIPES_C1.
    EXPECT_EQ(tape.entries, std::vector<std::string>{"sticker STRIPES"});
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    CarCustomizeContext::OnStickerClosed.Raise();
    EXPECT_EQ(tape.entries.back(), "fitted parts back");
    EXPECT_TRUE(screen->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->InDecalMode());
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"STRIPES", "FLAMES", "EMPTY"}));

    // No decal clears the slot; the fitted mark is gone when the colours open again.
    screen->NodecalButton();
    // The slot itself remains and just its id becomes empty, so the lookup by type still finds a
    // part.
    EXPECT_EQ(progress->GetCurrentCar()->TryGetCurrenPartbyType("DecalColor")->id, "");
    Tap("STRIPES");
    for (const auto& r : screen->TabRecords()) EXPECT_FALSE(r->IsEquip) << r->Id();
    (void)stripes;
}

}  // namespace
