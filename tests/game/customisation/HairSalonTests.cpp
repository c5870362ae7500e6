/*
 * Exercises the hair salon from catalogue through selection, preview and purchase to the stored
 * profile, then the colour palette by itself. A salon test fills the library with hairs, creates
 * the managers, writes the worn hair to the profile and only then instantiates the salon template,
 * so the salon starts from that state. Clicks are direct calls on cells, swatches and callbacks,
 * and results are read from the UI, the context, the profile or the preview model. The palette
 * fixture needs no salon and uses a two-texel picture whose colours can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/customisation/CharacterCustomize.h"
#include "game/customisation/PickColorFromImage.h"
#include "game/customisation/salon/ColorPicked.h"
#include "game/customisation/salon/HaiSalonUIContext.h"
#include "game/customisation/salon/HairItem.h"
#include "game/customisation/salon/HairSalonInteractive.h"
#include "game/customisation/salon/HairSalonUI.h"
#include "game/framework/entity/Interactive.h"
#include "game/framework/entity/Interactor.h"
#include "game/ui/UIFade.h"
#include "game/ui/UIGamePlayManager.h"
#include "tests/game/customisation/ShopTestWorld.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::LogCapture;

// Passes itself to the interactive and has no character behind it, so a visit runs with a null
// Entity(). Tests attach it to the object that stands for the player and then watch that object's
// active flag.
class SalonInteractor : public Interactor {
public:
    Character* Entity() const override { return nullptr; }
    void Interact(Interactive* interactive) override { interactive->OnInteract(this); }
};

// The placed salon over a catalogue of hairs built in code; no HUD, so its fades switch at once.
class Salon : public ShopTestWorld {
protected:
    std::shared_ptr<GroupData> hairGroup = Group("Hair");
    std::shared_ptr<TypeData> hairType;
    // These four point into the salon placed last. Place overwrites them, so a pointer copied
    // before a second Place still belongs to the earlier salon.
    HairSalonInteractive* salon = nullptr;
    HaiSalonUIContext* context = nullptr;
    HairSalonUI* ui = nullptr;
    CharacterCustomize* cutter = nullptr;

    Salon() {
        library->GroupDatas.push_back(hairGroup);
        hairType = Type("Hair", hairGroup);
    }
    // Hairs H0..H(n-1), each priced 100 + 10 k, with colours C0 (free), C1 (+30), C2 (+60).
    void Hairs(int n) {
        // Ids restart at H0 on each call while entries are appended, so a second call in one test
        // needs the library lists emptied first.
        for (int k = 0; k < n; ++k) {
            auto hair = Sell<HairItemData>("H" + std::to_string(k), hairType, 100 + 10 * k);
            hair->AssetRef = "Sphere";
            // H2 in C1 costs 120 + 30 = 150. The first component is 0.1, 0.2 and 0.3 for C0, C1
            // and C2, and that is the value Hue() later reads from the model.
            for (int c = 0; c < 3; ++c)
                hair->hairsColor.push_back(HairColor{"C" + std::to_string(c), "", {0.1f * float(c + 1), 0.5f, 1}, 30.f * c});
        }
    }
    // The managers are created once and reused, while each call places a further salon. Hairs has
    // to run before this, since the salon builds its catalogue from the library.
    void Open(float coins, const std::string& hair = "H0", const std::string& color = "C0") {
        if (!progress) Managers();
        progress->SetCurrenccy("COIN_TYPE", coins);
        Place(hair, color);
    }
    void Managers() {
        auto* managers = CreateObject("Managers");
        {
            // The libraries are assigned while the batch is still in scope, so keep these
            // assignments inside the braces with the AddComponent calls.
            engine::CreationBatch batch(World());
            auto* shop = managers->AddComponent<ShopItemManager>();
            shop->resourceLibaryData = library;
            shop->weaponLibrary = weapons;
            progress = managers->AddComponent<ProgressManager>();
        }
    }
    // Another salon in the city, started with the profile wearing that hair.
    void Place(const std::string& hair, const std::string& color) {
        // Written before the template is instantiated, because the salon takes the worn hair from
        // the profile when it starts.
        progress->CurrentProfile().hairCustomize.UpdateHair(hair, color);
        auto* obj = engine::Instantiate(engine::TemplateRef{"templates/world/HairSalon.json"}, nullptr, true);
        // A failed ASSERT returns from the enclosing function, which is why this helper returns
        // void and reports through the fixture's pointers.
        ASSERT_TRUE(obj);
        salon = obj->GetComponent<HairSalonInteractive>();
        context = obj->GetComponent<HaiSalonUIContext>();
        ui = obj->GetComponentInChildren<HairSalonUI>(true);
        cutter = salon->PlayerCutter.Get();
        ASSERT_TRUE(salon && context && ui && cutter);
        // One frame runs so that the new objects have started before a test interacts with them.
        StepFrames(1);
    }
    // Lists the hairs on the current page in cell order. A partly filled page leaves its spare
    // cells inactive, so those are skipped: with five hairs the second page gives just H4.
    std::vector<std::string> Page() const {
        std::vector<std::string> ids;
        for (const auto& cell : ui->hairs())
            if (cell && cell->GetGameObject().ActiveSelf()) ids.push_back(cell->HairData()->id);
        return ids;
    }
    // The index is not checked, so it must lie within the bar, which holds five swatches even when
    // fewer are active.
    ColorPickedItem* Swatch(int k) const { return ui->colorPicked->colors()[static_cast<size_t>(k)].Get(); }
    // Gives null for a hair that is not on the current page. Callers dereference the result at
    // once, so they must turn to the right page first.
    HairItem* Cell(const std::string& id) const {
        for (const auto& cell : ui->hairs())
            if (cell && cell->GetGameObject().ActiveSelf() && cell->HairData()->id == id) return cell.Get();
        return nullptr;
    }
    // Reads the shift from the renderer's property block, where the customisation puts it per
    // model. The "Hair" entry must exist and be a HairCharacter, as the cast is not checked.
    float Hue(CharacterCustomize& model) {
        auto* entry = dynamic_cast<CharacterCustomize::HairCharacter*>(model.GetCustomization("Hair"));
        engine::MaterialPropertyBlock block;
        entry->renderer->GetPropertyBlock(block);
        return block.GetFloat("_HueShift");
    }
};

TEST_F(Salon, CatalogueKeepsLibraryOrderAndTheSavedHairInItsColour) {
    Hairs(3);
    // The worn hair is neither first nor in its first colour, so a catalogue that ignored the
    // profile would fail on both counts.
    Open(0, "H1", "C2");
    const auto& hairs = context->Catalogue();
    ASSERT_EQ(hairs.size(), 3u);
    EXPECT_EQ(hairs[0]->id, "H0");
    EXPECT_EQ(hairs[2]->id, "H2");
    EXPECT_FALSE(hairs[0]->isBought);
    EXPECT_EQ(hairs[0]->defaultHairColor->id, "C0");
    EXPECT_TRUE(hairs[1]->isBought);
    EXPECT_EQ(hairs[1]->defaultHairColor->id, "C2");
    // The price stays at the hair's own 100 + 10 and leaves out the 60 for its worn colour C2.
    EXPECT_EQ(hairs[1]->price, 110);
}

TEST_F(Salon, AProfileHairTheSalonDoesNotSellOpensOnTheFirstHair) {
    Hairs(2);
    Open(500);
    // The second pair names a hair that is sold but a colour it does not have. The whole saved
    // choice is then dropped, so H1 is not marked as bought either.
    for (auto [hair, color] : {std::pair{"GONE", "C0"}, std::pair{"H1", "NO_SUCH_COLOUR"}}) {
        SCOPED_TRACE(hair);
        Place(hair, color);
        salon->OnInteract(nullptr);
        EXPECT_EQ(ui->currentSelect()->id, "H0");
        EXPECT_EQ(ui->idColorSelect()->id, "C0");
        for (const auto& h : context->Catalogue()) EXPECT_FALSE(h->isBought) << h->id;
        EXPECT_TRUE(Shown(ui->BtnBuy)) << "nothing is worn, so it can be bought";
    }
}

TEST_F(Salon, PagesReachTheLastPartialPage) {
    struct Case {
        int hairs;
        std::vector<std::vector<std::string>> pages;
    };
    // A page holds four hairs. Eight fills two pages exactly and must not give an empty third,
    // while five and nine leave a single hair on the last page.
    const std::vector<Case> cases = {
        {5, {{"H0", "H1", "H2", "H3"}, {"H4"}}},
        {8, {{"H0", "H1", "H2", "H3"}, {"H4", "H5", "H6", "H7"}}},
        {9, {{"H0", "H1", "H2", "H3"}, {"H4", "H5", "H6", "H7"}, {"H8"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hairs);
        // Without this the hairs of the previous case would stay and H0 onwards would appear
        // twice.
        library->ItemDatas.clear();
        library->ShopItemDatas.clear();
        Hairs(c.hairs);
        if (!progress) Managers();
        Place("H0", "C0");
        salon->OnInteract(nullptr);
        std::vector<std::vector<std::string>> seen{Page()};
        EXPECT_FALSE(Shown(ui->BtnPrevious));
        // The size limit ends the loop if the Next button never hides, so a paging error shows up
        // as a failed comparison and not as a hang.
        while (Shown(ui->BtnNext) && seen.size() < 5) {
            ui->NextCallback();
            seen.push_back(Page());
        }
        EXPECT_EQ(seen, c.pages);
        // One more call past the end, made directly because the button is hidden by now. Page
        // numbers start at zero, so nine hairs end on page 2.
        ui->NextCallback();
        EXPECT_EQ(ui->currentPage(), static_cast<int>(c.pages.size()) - 1) << "Next stops at the last page";
        EXPECT_TRUE(Shown(ui->BtnPrevious));
        StepFrames(1);
    }
}

TEST_F(Salon, BuyButtonAndPriceFollowTheSelection) {
    Hairs(5);
    Open(1000, "H0", "C1");
    salon->OnInteract(nullptr);
    EXPECT_FALSE(Shown(ui->BtnBuy)) << "the worn hair in its worn colour";
    Swatch(2)->ClickBtnEvt();
    EXPECT_TRUE(Shown(ui->BtnBuy));
    EXPECT_FLOAT_EQ(ui->priceBuy(), 100 + 60);
    Swatch(1)->ClickBtnEvt();
    EXPECT_FALSE(Shown(ui->BtnBuy)) << "its worn colour again";
    // C0 is not the worn colour, so this leaves the worn selection. The hidden button after the
    // page turn therefore shows that turning the page put the worn hair and colour back.
    Swatch(0)->ClickBtnEvt();
    ui->NextCallback();
    EXPECT_FALSE(Shown(ui->BtnBuy)) << "a page turn shows the worn selection's state again";
    // H2 is on the first page, and Cell finds only what the current page shows.
    ui->PreviousCallback();
    Cell("H2")->ClickBtnCallback();
    EXPECT_TRUE(Shown(ui->BtnBuy));
    EXPECT_EQ(ui->idColorSelect()->id, "C0") << "another hair starts in its first colour";
    // H2 costs 100 + 20, and its first colour C0 adds nothing.
    EXPECT_FLOAT_EQ(ui->priceBuy(), 120);
    // Three colours in a bar of five.
    int shown = 0;
    // The bar keeps its five swatches and deactivates those the hair has no colour for, so the
    // active ones are counted apart from the size.
    for (const auto& s : ui->colorPicked->colors()) shown += s->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(ui->colorPicked->colors().size(), 5u);
}

TEST_F(Salon, APurchaseIsOneWriteOfDebitHairAndColourAndCanSpendEveryCoin) {
    Hairs(3);
    Open(150, "H0", "C0");
    salon->OnInteract(nullptr);
    std::vector<std::string> equips, texts;
    context->OnEquipItem.Add([&](const std::string& id) { equips.push_back(id); });
    // The event is static and outlives this test, while the handler captures a local vector by
    // reference. It has to be removed before that vector goes out of scope.
    auto token = ProgressManager::OnProfileWriting.Add([&](const std::string& t) { texts.push_back(t); });

    Cell("H1")->ClickBtnCallback();  // 110
    Swatch(2)->ClickBtnEvt();        // +60: more than the 150 coins
    // H1 in C2 costs 110 + 60 = 170 against 150 coins, so the purchase is refused: no debit and no
    // equip event.
    ui->BuyItemEvt();
    EXPECT_FLOAT_EQ(Coins(), 150);
    EXPECT_TRUE(equips.empty());
    Swatch(1)->ClickBtnEvt();
    // H1 in C1 costs 110 + 30 = 140, which leaves 10 of the 150 coins.
    ui->BuyItemEvt();
    EXPECT_FLOAT_EQ(Coins(), 10);
    progress->SetCurrenccy("COIN_TYPE", 110);
    Swatch(0)->ClickBtnEvt();
    // H1 is already worn, yet a new colour is charged with the full hair price again: 110 + 0
    // against exactly 110 coins.
    ui->BuyItemEvt();
    EXPECT_FLOAT_EQ(Coins(), 0) << "exactly enough coins";
    ProgressManager::OnProfileWriting.Remove(token);

    EXPECT_EQ(equips, (std::vector<std::string>{"H1", "C1", "H1", "C0"})) << "hair, then colour";
    EXPECT_EQ(progress->CurrentProfile().hairCustomize.Id, "H1");
    EXPECT_EQ(progress->CurrentProfile().hairCustomize.idColorHair, "C0");
    // The profile also keeps the hair in its customisation entries, and both places have to name
    // the same hair.
    EXPECT_EQ(progress->CurrentProfile().GetPlayerCustomize("Hair")->Id, "H1");
    EXPECT_TRUE(context->Catalogue()[1]->isBought);
    EXPECT_FALSE(context->Catalogue()[0]->isBought);
    EXPECT_EQ(context->Catalogue()[1]->defaultHairColor->id, "C0");
    // Every text captured while writing is parsed back and compared with the four states allowed
    // between purchases. Coins debited under the old hair, such as 10 with H0/C0, would mean that
    // a purchase was split over two writes.
    for (const std::string& t : texts) {
        PlayerProfile stored;
        ASSERT_TRUE(engine::FromJson(t, stored));
        const PlayerCurrency* balance = stored.GetCurrency("COIN_TYPE");
        ASSERT_TRUE(balance);
        const float coins = balance->Ammount;
        const std::string worn = stored.hairCustomize.Id + "/" + stored.hairCustomize.idColorHair;
        EXPECT_TRUE((coins == 150 && worn == "H0/C0") || (coins == 10 && worn == "H1/C1") ||
                    (coins == 110 && worn == "H1/C1") || (coins == 0 && worn == "H1/C0"))
            << "a stored profile holds a whole purchase or none: " << coins << " " << worn;
    }
}

TEST_F(Salon, AVisitSwapsThePlayerForTheChairModelAndLeavingRestoresTheSavedHair) {
    Hairs(2);
    // With no coins nothing can be bought, so whatever is previewed must be undone on leaving.
    Open(0, "H1", "C2");
    auto* playerObj = CreateObject("Player");
    auto* interactor = playerObj->AddComponent<SalonInteractor>();
    LogCapture log;
    salon->OnInteract(interactor);
    EXPECT_TRUE(log.Contains("switches at once")) << "without a fade the visit still opens";
    EXPECT_FALSE(playerObj->ActiveSelf());
    EXPECT_TRUE(cutter->GetGameObject().ActiveSelf());
    EXPECT_FALSE(salon->NPCSale->ActiveSelf());
    EXPECT_TRUE(salon->NPCCutter->ActiveSelf());
    EXPECT_TRUE(ui->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(ui->currentSelect()->id, "H1");

    auto* other = CreateObject("Other")->AddComponent<SalonInteractor>();
    salon->OnInteract(other);
    EXPECT_EQ(salon->CurrentInteracter(), interactor) << "a second interaction while open is ignored";

    // Only selects H0 for the preview. The profile still holds H1 in C2, and that is what the exit
    // below has to bring back.
    Cell("H0")->ClickBtnCallback();
    EXPECT_FLOAT_EQ(Hue(*cutter), 0.1f) << "the preview shows the other hair's first colour";
    ui->BtnOutHariSalon.button->onClick.Invoke();
    EXPECT_FALSE(salon->IsInteract());
    EXPECT_TRUE(playerObj->ActiveSelf());
    EXPECT_FALSE(cutter->GetGameObject().ActiveSelf());
    EXPECT_TRUE(salon->NPCSale->ActiveSelf());
    EXPECT_FLOAT_EQ(Hue(*cutter), 0.3f) << "the saved hair in its saved colour";
    EXPECT_FALSE(ui->GetGameObject().ActiveInHierarchy());

    // A separate capture keeps these two refusals apart from the messages logged during the visit.
    LogCapture refused;
    EXPECT_FALSE(salon->TransferID(nullptr));
    salon->OnSpawned(3);
    EXPECT_TRUE(refused.Contains("transfer refused"));
    EXPECT_TRUE(refused.Contains("not spawned"));
}

// A visit opens and closes whatever the HUD offers to fade with: nothing, a fade without an
// image (dark-point work at once), or a real image (the switch waits for the dark point).
TEST_F(Salon, AVisitOpensAndClosesWithAndWithoutAFadeImage) {
    enum class Hud { None, FadeWithoutImage, FadeWithImage };
    for (Hud kind : {Hud::None, Hud::FadeWithoutImage, Hud::FadeWithImage}) {
        SCOPED_TRACE(static_cast<int>(kind));
        engine::GameObject* hudObj = nullptr;
        if (kind != Hud::None) {
            hudObj = CreateObject("HUD");
            auto* hud = hudObj->AddComponent<UIGamePlayManager>();
            auto* fade = hudObj->AddComponent<UIFade>();
            hud->uIFade = fade;
            if (kind == Hud::FadeWithImage) fade->imgFade = CreateObject("Cover")->AddComponent<engine::Image>();
        }
        // The salon is placed in the first pass, before there is any HUD, and is reused
        // afterwards. The later passes therefore work only if the fade is looked up at visit time
        // and not kept from the start.
        if (!salon) {
            Hairs(2);
            Open(0);
        }
        auto* playerObj = CreateObject("Player");
        auto* interactor = playerObj->AddComponent<SalonInteractor>();
        salon->OnInteract(interactor);
        if (kind == Hud::FadeWithImage) {
            EXPECT_TRUE(playerObj->ActiveSelf()) << "the switch waits for the dark point";
            // Long enough to get past the dark point, where the player and the chair model are
            // swapped.
            StepSeconds(1.2f);
        }
        EXPECT_FALSE(playerObj->ActiveSelf());
        EXPECT_TRUE(ui->GetGameObject().ActiveInHierarchy());

        ui->BtnOutHariSalon.button->onClick.Invoke();
        if (kind == Hud::FadeWithImage) StepSeconds(1.2f);
        EXPECT_TRUE(playerObj->ActiveSelf()) << "the player walks out";
        EXPECT_FALSE(ui->GetGameObject().ActiveInHierarchy());
        EXPECT_FALSE(salon->IsInteract());
        StepSeconds(2);  // let a running fade clear before the next HUD
        if (hudObj) engine::World::Destroy(hudObj);
        engine::World::Destroy(playerObj);
        // Runs a frame after the destruction, so that the old HUD and player are gone before the
        // next pass creates new ones.
        StepFrames(1);
    }
}

TEST_F(Salon, ThePaletteOnTheScreenPicksFromItsPicture) {
    Hairs(1);
    Open(0);
    // No visit is opened here; the picker is looked up under the screen and called directly.
    auto* picker = ui->GetGameObject().GetComponentInChildren<PickColorFromImage>(true);
    ASSERT_NE(picker, nullptr) << "the salon screen carries the palette";
    ASSERT_TRUE(picker->rectRootImage && picker->pickerTransform && picker->pickerColorImage);
    const engine::Color picked = picker->StartColor({picker->rectRootImage->Width() * 0.5f, picker->rectRootImage->Height() * 0.5f});
    EXPECT_EQ(picked.a, 1.f) << "the picture loaded";
    // The spread between the strongest and weakest channel is zero for any grey, so a blank or
    // white picture fails here even though its alpha is 1.
    EXPECT_GT(std::max({picked.r, picked.g, picked.b}) - std::min({picked.r, picked.g, picked.b}), 0.3f)
        << "the middle of the palette is a saturated colour";
    EXPECT_EQ(picker->pickerColorImage->color, picked) << "the preview shows the pick";
}

// Builds a picker from bare objects: a 200 by 100 picture area, a marker, a preview image and a
// tiny texture. Expected positions and colours then follow from simple arithmetic.
class Picker : public gridtown::testing::WorldFixture {
protected:
    PickColorFromImage* picker = nullptr;
    engine::RectTransform* marker = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        auto* pic = CreateObject("Picture");
        auto& rect = engine::RectTransform::Of(*pic);
        rect.SetSizeDelta({200, 100});
        picker = pic->AddComponent<PickColorFromImage>();
        picker->rectRootImage = &rect;
        auto* m = CreateObject("Marker");
        marker = &engine::RectTransform::Of(*m);
        picker->pickerTransform = marker;
        picker->pickerColorImage = CreateObject("Preview")->AddComponent<engine::Image>();
        // Two texels: red on the left, blue on the right.
        picker->texture = std::make_shared<engine::Texture2D>(2, 1);
        picker->texture->SetPixel(0, 0, engine::Color(1, 0, 0, 1));
        picker->texture->SetPixel(1, 0, engine::Color(0, 0, 1, 1));
    }
};

TEST_F(Picker, SamplesBilinearlyClampsAtTheEdgeAndRefusesAStartOutside) {
    // Takes a position from 0 to 1 across the picture. The texel centres lie at 0.25 and 0.75, so
    // 0.5 is halfway between them and mixes half red with half blue.
    const engine::Color mid = picker->GetColorFromImage({0.5f, 0.5f});
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);

    engine::PointerEventData drag;
    drag.position = {5000, 50};  // far past the right edge
    const glm::vec2 n = picker->CalculateNormalizePosition(drag, *picker->rectRootImage);
    EXPECT_FLOAT_EQ(n.x, 1.f);
    // A drag that leaves the picture is clamped, not refused: x = 5000 becomes 1.0, which puts the
    // marker at 1.0 × 200 = 200.
    picker->OnDrag(drag);
    EXPECT_FLOAT_EQ(marker->GetAnchoredPosition().x, 200.f) << "the marker stays on the edge";
    EXPECT_FLOAT_EQ(picker->colorResult.b, 1.f) << "the edge colour";
    EXPECT_FLOAT_EQ(picker->pickerColorImage->color.b, 1.f);

    const glm::vec2 before = marker->GetAnchoredPosition();
    // Starting a pick is stricter than dragging. x = 250 lies beyond the width of 200, so the
    // result is opaque black and the marker does not move.
    const engine::Color outside = picker->StartColor({250, 10});
    EXPECT_EQ(outside, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(marker->GetAnchoredPosition(), before);
    // A start exactly on the edge counts as inside, and the marker goes to the given point.
    const engine::Color start = picker->StartColor({0, 50});
    EXPECT_FLOAT_EQ(start.r, 1.f);
    EXPECT_EQ(marker->GetAnchoredPosition(), glm::vec2(0, 50));
}

}  // namespace
