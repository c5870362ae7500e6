/*
 * Tests the garage stage, which previews clothes, cars, weapons and car parts, and the orbiting
 * point that a camera follows. ShowRoom tests first fill two catalogues, one for shop items and
 * one for car parts, then call Stage, which builds the managers, cameras and controller over them.
 * Previews are triggered by raising static selection events or by calling the customisers
 * directly, and the checks read the object tree, materials, profile and log lines that result.
 * Orbit tests need no stage: they pass frame input and time steps straight to VehicleRotate::Orbit
 * and read its fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cinema/VirtualCamera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/CharacterCustomize.h"
#include "game/customisation/CustomizeWeapon.h"
#include "game/customisation/ShowRoomController.h"
#include "game/customisation/VehicleCustomize.h"
#include "game/customisation/VehicleRotate.h"
#include "game/framework/items/CarCustomizeItemManager.h"
#include "tests/game/customisation/ShopTestWorld.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::LogCapture;
using Profile = ShowRoomController::CameraProfileEnum;

// The garage stage built in code over the real preview templates (character, show-room car,
// weapon show models) and a catalogue made here.
class ShowRoom : public ShopTestWorld {
protected:
    std::shared_ptr<TypeData> pantType, shoesType, hairType, wheelType, decalColorType;
    // Car parts have a catalogue of their own, handed to CarCustomizeItemManager in Stage, so a
    // wheel is not found among the shop items, nor a shirt among the parts.
    std::shared_ptr<ResourceLibaryData> parts = std::make_shared<ResourceLibaryData>();
    ShowRoomController* room = nullptr;
    std::vector<engine::VirtualCamera*> cams;

    ShowRoom() {
        pantType = Type("Pant", clothesGroup);
        shoesType = Type("Shoes", clothesGroup);
        hairType = Type("Hair", Group("Hair"));
        // The wheel and decal types are made by hand because Type would also list them in the shop
        // library, while they belong to car parts.
        wheelType = std::make_shared<TypeData>();
        wheelType->Id = "Wheel";
        decalColorType = std::make_shared<TypeData>();
        decalColorType->Id = "DecalColor";
    }
    // Worn becomes the default flag of Sell, which puts the item in the starting profile. Clothes
    // made here share the mesh "Cube", so tests tell them apart by material address.
    std::shared_ptr<ClothesItemData> Cloth(const std::string& id, std::shared_ptr<TypeData> type, const char* material,
                                           bool worn = false) {
        auto item = Sell(id, std::move(type), 100, worn);
        item->AssetRef = "Cube";
        item->material = material;
        return item;
    }
    // A part gets no offer and so no price; a test that buys one adds the offer to the parts
    // library itself.
    std::shared_ptr<ItemData> Part(const std::string& id, std::shared_ptr<TypeData> type, const char* asset) {
        auto p = std::make_shared<ItemData>();
        p->ItemId = id;
        p->TypeData = std::move(type);
        p->AssetRef = asset;
        parts->ItemDatas.push_back(p);
        return p;
    }
    // Cars made here share one template and texture, so a test must tell them apart by id or by
    // object address, not by looks. The price of 1000 equals the balance Stage gives.
    std::shared_ptr<VehicleItemData> Car(const std::string& id, bool owned) {
        auto car = Sell<VehicleItemData>(id, carType, 1000, owned);
        car->AssetGarage = "templates/customisation/ShowCarCompact.json";
        car->DefaultTexture = "textures/vehicles/BodyWhite.png";
        return car;
    }
    // Puts the show model on a plain item; no entry goes into the weapons library, so combat
    // figures are absent here.
    std::shared_ptr<ItemData> Gun(const std::string& id, std::shared_ptr<TypeData> type, const char* model) {
        auto w = Sell<ItemData>(id, std::move(type), 100);
        w->AssetRef = model;
        return w;
    }

    // The managers, then the stage with five cameras; the character is not placed yet.
    void Stage(bool initialize = true) {
        Build(1000);
        CreateObject("Parts")->AddComponent<CarCustomizeItemManager>()->resourceLibaryData = parts;
        engine::GameObject* go = CreateObject("ShowRoom");
        room = go->AddComponent<ShowRoomController>();
        auto point = [&](const char* name) {
            engine::GameObject* p = CreateObject(name);
            p->GetTransform().SetParent(&go->GetTransform(), false);
            return &p->GetTransform();
        };
        room->characterSpawnLocation = point("CharacterStage");
        room->vehicleSpawnLoaction = point("VehicleStage");
        room->PointVehicleCustomizeFollow = point("Follow");
        room->DefaultCharacter = engine::TemplateRef{"templates/customisation/ShowCharacter.json"};
        // The loop index doubles as the profile's enum value, so cams[p] is the camera of profile
        // p. The priority test relies on that match.
        for (int p = 0; p < 5; ++p) {
            auto* cam = point("Cam")->GetGameObject().AddComponent<engine::VirtualCamera>();
            cams.push_back(cam);
            room->profiles.push_back({static_cast<Profile>(p), cam});
        }
        room->ClothesData = clothesGroup;
        room->VehicleData = vehicleGroup;
        room->WeaponData = weaponGroup;
        room->typecolordecal = decalColorType;
        if (initialize) {
            room->Initialize();
            StepFrames(1);  // the character dresses itself on its first frame
        }
    }
    // Gives null when the type has no entry, when the entry is not a PartsCharacter, or when it
    // has no renderer, since the cast of a null pointer is null too.
    engine::Renderer* Renderer(const char* typeId) {
        auto* entry = dynamic_cast<CharacterCustomize::PartsCharacter*>(room->characterCustomize->GetCustomization(typeId));
        return entry ? entry->renderer.Get() : nullptr;
    }
    // A missing renderer or material reads as "none", so a failed check prints a plain mismatch
    // instead of dereferencing null.
    std::string Material(const char* typeId) {
        engine::Renderer* r = Renderer(typeId);
        auto m = r ? r->GetSharedMaterial() : nullptr;
        return m ? m->Address() : std::string("none");
    }
    engine::Transform* CarStage() const { return room->VehicleSpawnLoaction(); }
};

TEST_F(ShowRoom, CamerasPriorityAndCharacterStagePerProfile) {
    Stage();
    struct Case {
        Profile profile;
        bool character;
    };
    // The cases share one room, so each also checks that the camera chosen before drops from 15
    // back to 10. OVERVIEW follows two vehicle views, which proves that a hidden character stage
    // comes back.
    for (Case c : {Case{Profile::VEHICE_CUSTOMIZE, false}, Case{Profile::FOCUS_VEHICLE, false}, Case{Profile::OVERVIEW, true},
                   Case{Profile::FOCUS_CHARACTER, true}, Case{Profile::FOCUS_CHARACTER_WEAPON, true}}) {
        ShowRoomController::LoadCamera.Raise(c.profile);
        for (int p = 0; p < 5; ++p)
            EXPECT_EQ(cams[p]->priority, p == static_cast<int>(c.profile) ? 15 : 10) << int(c.profile) << " cam " << p;
        EXPECT_EQ(room->characterSpawnLocation->GetGameObject().ActiveSelf(), c.character) << int(c.profile);
    }
}

TEST_F(ShowRoom, PreviewsRouteByGroup) {
    Cloth("SHIRT_BASIC", shirtType, "materials/clothes/ShirtBasic.json", true);
    Cloth("SHIRT_RED", shirtType, "materials/clothes/ShirtRed.json");
    Car("CAR_A", true);
    // Not owned, yet the stage must show it when picked: a preview does not depend on ownership.
    Car("CAR_B", false);
    Gun("RIFLE", rifleType, "templates/customisation/ShowRifle.json");
    Stage();
    ASSERT_TRUE(room->characterCustomize && room->customizeWeapon);
    EXPECT_EQ(Material("Shirt"), "materials/clothes/ShirtBasic.json") << "the saved outfit on start";
    EXPECT_EQ(room->currentvehicleid, "CAR_A");
    engine::Transform* weaponPoint = room->customizeWeapon->pointWeapon.Get();

    struct Case {
        const char* id;
        std::string shirt, vehicle;
        size_t weapons;
    };
    // State carries over from row to row, and each row gives the whole stage after its pick. CAR_B
    // leaves the red shirt on, RIFLE adds one weapon beside both, No_WEAPON takes only that weapon
    // away, and the unknown id changes nothing.
    for (Case c : {Case{"SHIRT_RED", "materials/clothes/ShirtRed.json", "CAR_A", 0},
                   Case{"CAR_B", "materials/clothes/ShirtRed.json", "CAR_B", 0},
                   Case{"RIFLE", "materials/clothes/ShirtRed.json", "CAR_B", 1},
                   Case{"No_WEAPON", "materials/clothes/ShirtRed.json", "CAR_B", 0},
                   Case{"NOT_AN_ITEM", "materials/clothes/ShirtRed.json", "CAR_B", 0}}) {
        ShopUIContext::OnSelectUICusomization.Raise(c.id);
        StepFrames(1);
        EXPECT_EQ(Material("Shirt"), c.shirt) << c.id;
        EXPECT_EQ(room->currentvehicleid, c.vehicle) << c.id;
        EXPECT_EQ(weaponPoint->ChildCount(), c.weapons) << c.id;
        // Still one child after CAR_B, so a new car replaces the old one instead of standing
        // beside it.
        EXPECT_EQ(CarStage()->ChildCount(), 1u) << c.id;
    }
    EXPECT_FALSE(room->customizeWeapon->IsEnabled()) << "no weapon stops the hand pass";
}

TEST_F(ShowRoom, SameCarKeepsPreviewedPartsAndAnEmptyIdClearsTheStage) {
    Car("CAR_A", true);
    Part("WHEEL_SPORT", wheelType, "templates/vehicles/WheelSport.json");
    Stage();
    // The address is kept because a rebuilt CAR_A would have the same id and looks; only the
    // object itself shows whether the car, and the wheels previewed on it, survived.
    engine::GameObject* car = CarStage()->GetChild(0) ? &CarStage()->GetChild(0)->GetGameObject() : nullptr;
    ASSERT_TRUE(car);
    // Raised twice to show that fitting a wheel removes the one already on the mount; otherwise
    // each mount would hold two.
    CarCustomizeContext::OnSelectUICusomization.Raise("WHEEL_SPORT");
    CarCustomizeContext::OnSelectUICusomization.Raise("WHEEL_SPORT");
    for (auto& mount : room->vehicleCustomize->PosWheels) {
        ASSERT_EQ(mount->ChildCount(), 1u) << "one wheel per mount after two applies";
        EXPECT_EQ(mount->GetChild(0)->GetGameObject().GetName(), "WheelSport");
    }
    room->LoadVehicle("CAR_A");
    StepFrames(1);
    ASSERT_EQ(CarStage()->ChildCount(), 1u);
    EXPECT_EQ(&CarStage()->GetChild(0)->GetGameObject(), car) << "the same car stays with its preview";
    // An empty id removes the model but leaves currentvehicleid at CAR_A, so that field names the
    // last car loaded and does not prove that one is on the stage.
    room->LoadVehicle("");
    StepFrames(1);
    EXPECT_EQ(CarStage()->ChildCount(), 0u);
    EXPECT_EQ(room->currentvehicleid, "CAR_A");
}

TEST_F(ShowRoom, AHandPlacedModelWithoutAppliersSkipsPreviewsWithOneLine) {
    Cloth("SHIRT_RED", shirtType, "materials/clothes/ShirtRed.json");
    Gun("RIFLE", rifleType, "templates/customisation/ShowRifle.json");
    Stage(false);
    // The statue must be in place before Initialize, which then takes it as the character. The
    // child count of 1 below shows that the default character is not added beside it.
    CreateObject("Statue")->GetTransform().SetParent(room->characterSpawnLocation.Get(), false);
    LogCapture log;
    room->Initialize();
    StepFrames(1);
    // The shirt is picked twice and a weapon comes between, so a message logged on each pick would
    // break the limit of two lines.
    for (const char* id : {"SHIRT_RED", "RIFLE", "No_WEAPON", "SHIRT_RED"}) ShopUIContext::OnSelectUICusomization.Raise(id);
    EXPECT_EQ(room->characterSpawnLocation->ChildCount(), 1u);
    EXPECT_FALSE(room->characterCustomize);
    size_t lines = 0;
    for (const std::string& l : log.lines) lines += l.find("applier") != std::string::npos;
    EXPECT_LE(lines, 2u) << "a line when taken, at most one more for clothes";
    EXPECT_GE(lines, 1u);
}

TEST_F(ShowRoom, OutfitFromProfileSkipsEmptyAndMissingTypesAndShowsParts) {
    Cloth("SHIRT_BASIC", shirtType, "materials/clothes/ShirtBasic.json", true);
    Cloth("PANT_BASIC", pantType, "materials/clothes/PantBasic.json", true);
    Cloth("OUTFIT_SUIT", outfitType, "materials/clothes/OutfitSuit.json");
    // Capture starts before Stage because the character dresses during the frame Stage steps, and
    // the line about shoes is written then.
    LogCapture log;
    Stage();
    // No shoes worn: the others are dressed, the gap named.
    EXPECT_EQ(Material("Shirt"), "materials/clothes/ShirtBasic.json");
    EXPECT_EQ(Material("Pant"), "materials/clothes/PantBasic.json");
    EXPECT_TRUE(log.Contains("nothing of type 'Shoes'"));
    CharacterCustomize& dress = *room->characterCustomize;
    auto* outfit = dynamic_cast<CharacterCustomize::PartsCharacter*>(dress.GetCustomization("Outfit"));
    auto* shirt = dynamic_cast<CharacterCustomize::PartsCharacter*>(dress.GetCustomization("Shirt"));
    ASSERT_TRUE(outfit && shirt);
    // Outfit and shirt exclude each other: showing one must hide the other's renderer. The second
    // round checks that a part hidden once can be shown again.
    for (int i = 0; i < 2; ++i) {
        dress.UpdateGraphic("OUTFIT_SUIT");
        EXPECT_TRUE(outfit->renderer->GetGameObject().ActiveSelf()) << i;
        EXPECT_FALSE(shirt->renderer->GetGameObject().ActiveSelf()) << i;
        dress.UpdateGraphic("SHIRT_BASIC");
        EXPECT_TRUE(shirt->renderer->GetGameObject().ActiveSelf()) << i;
        EXPECT_FALSE(outfit->renderer->GetGameObject().ActiveSelf()) << i;
    }
    // An equipped entry with an empty id keeps the part as it is.
    progress->CurrentProfile().GetPlayerCustomize("Shirt")->Id = "";
    // The loop ended on SHIRT_BASIC, so that is the material an empty id must leave in place.
    dress.LoadCurrentProfile();
    EXPECT_EQ(Material("Shirt"), "materials/clothes/ShirtBasic.json");
    // Bad ids: a line each, nothing changed.
    dress.UpdateGraphic("NOT_AN_ITEM");
    EXPECT_TRUE(log.Contains("'NOT_AN_ITEM' is not a clothes item"));
}

TEST_F(ShowRoom, TwoModelsInOneShirtKeepItsSharedColour) {
    Cloth("SHIRT_RED", shirtType, "materials/clothes/ShirtRed.json", true);
    Stage();
    // Copied by value before the second character exists, so a later change to the shared material
    // cannot alter the figure compared against.
    const engine::Color before = engine::LoadAsset<engine::Material>("materials/clothes/ShirtRed.json")->GetMainColor();
    auto* second = engine::Instantiate(engine::TemplateRef{"templates/customisation/ShowCharacter.json"}, nullptr, true);
    ASSERT_TRUE(second);
    // The second character also needs a frame to dress itself before it is told to change.
    StepFrames(1);
    auto* other = second->GetComponent<CharacterCustomize>();
    other->UpdateGraphic("SHIRT_RED");
    EXPECT_EQ(Material("Shirt"), "materials/clothes/ShirtRed.json");
    // Read through the first character after the second was dressed. Both use one material asset,
    // so a colour or alpha written to it by either would show here.
    const engine::Color after = Renderer("Shirt")->GetSharedMaterial()->GetMainColor();
    EXPECT_EQ(after.r, before.r);
    EXPECT_GT(after.a, 0.f) << "the shirt is not made transparent for every wearer";
}

TEST_F(ShowRoom, HairShowsSavedOrFirstColourPerRenderer) {
    // Both hairs use the same material, so their colours can differ only if they are kept per
    // renderer.
    for (const char* id : {"HAIR_A", "HAIR_B"}) {
        auto hair = Sell<HairItemData>(id, hairType, 100);
        hair->AssetRef = "Sphere";
        hair->material = "materials/clothes/HairShort.json";
        hair->hairsColor = {HairColor{"BLACK", "", {0.1f, 0.2f, 0.3f}, 0}, HairColor{"RED", "", {0.9f, 0.8f, 0.7f}, 0}};
    }
    Stage();
    // The choice is saved for HAIR_A alone. HAIR_B has none and must fall back to the first entry
    // in its list, BLACK.
    progress->CurrentProfile().hairCustomize.UpdateHair("HAIR_A", "RED");
    CharacterCustomize& dress = *room->characterCustomize;
    // Reads the hue from the renderer's property block, not from the material. It is the first of
    // a colour's three numbers: 0.9 for RED, 0.1 for BLACK.
    auto hue = [&] {
        auto* entry = dynamic_cast<CharacterCustomize::HairCharacter*>(dress.GetCustomization("Hair"));
        engine::MaterialPropertyBlock block;
        entry->renderer->GetPropertyBlock(block);
        return block.GetFloat("_HueShift");
    };
    dress.UpdateGraphic("HAIR_A");
    EXPECT_FLOAT_EQ(hue(), 0.9f) << "the saved colour";
    dress.UpdateGraphic("HAIR_B");
    EXPECT_FLOAT_EQ(hue(), 0.1f) << "another hair shows its first colour";
    LogCapture log;
    // An unknown colour is logged and the hue stays at 0.1, without falling back or clearing.
    dress.UpdateColor("HAIR_B", "GREEN");
    EXPECT_TRUE(log.Contains("no colour 'GREEN'"));
    EXPECT_FLOAT_EQ(hue(), 0.1f);
}

TEST_F(ShowRoom, WeaponsInHandOneAndTwoHanded) {
    Gun("RIFLE", rifleType, "templates/customisation/ShowRifle.json");
    Gun("BAT", meleeType, "templates/customisation/ShowBat.json");
    Stage();
    CustomizeWeapon& hands = *room->customizeWeapon;
    // The constraint is added by hand so the test can watch its weight: 1 while the two-handed
    // rifle pulls the left hand to its grip, 0 once the bat needs one hand.
    auto* ik = room->character->AddComponent<engine::TwoBoneIKConstraint>();
    hands.RighandLeft = ik;
    hands.SpawnWeapon("RIFLE");
    StepFrames(1);
    EXPECT_EQ(ik->weight, 1.f);
    ASSERT_TRUE(hands.pointRig && hands.pointRig->HandLeft.target);
    // Copied by value because the bat replaces the rifle, and the position is still needed for the
    // check after that.
    const glm::vec3 grip = hands.pointRig->HandLeft.target->GetPosition();
    EXPECT_LT(glm::distance(hands.HandLeft.target->GetPosition(), grip), 1e-4f) << "the left hand holds the grip";
    hands.SpawnWeapon("BAT");
    StepFrames(1);
    EXPECT_EQ(ik->weight, 0.f);
    EXPECT_LT(glm::distance(hands.HandLeft.target->GetPosition(), grip), 1e-4f) << "left where the rifle put it";
    EXPECT_EQ(hands.pointWeapon->ChildCount(), 1u);

    // A character with fewer finger points than the weapon: one line, the rest still applies.
    hands.fingerRight.resize(1);
    LogCapture log;
    // Three frames but one line expected: the shortage of finger points is reported once, not on
    // each frame.
    StepFrames(3);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("finger"));
}

TEST_F(ShowRoom, VehicleLooksDefaultsPaintAndBadParts) {
    auto paint = std::make_shared<TypeData>();
    paint->Id = "Paint";
    // Two defaults of one type, applied in list order: the stock wheel goes on first and the sport
    // wheel then takes its place. Reordering the list would change the expected name.
    Car("CAR_A", false)->DefaultParts = {Part("WHEEL_STOCK", wheelType, "templates/vehicles/WheelStock.json"),
                                         Part("WHEEL_SPORT", wheelType, "templates/vehicles/WheelSport.json")};
    // A paint has no asset; its colour is the hex text in the item name.
    Part("RED", paint, "")->ItemName = "#FF0000";
    // Has the decal type but is a plain ItemData, which carries no decal colours, so applying it
    // must end in a log line.
    auto notDecal = Part("PLAIN_DECAL", decalColorType, "");
    Stage();
    // The car is not owned, so the test loads it by id instead of relying on the profile.
    room->LoadVehicle("CAR_A");
    ASSERT_TRUE(room->vehicleCustomize) << "an unowned car in its default parts";
    VehicleCustomize& look = *room->vehicleCustomize;
    for (auto& mount : look.PosWheels) {
        ASSERT_EQ(mount->ChildCount(), 1u);
        EXPECT_EQ(mount->GetChild(0)->GetGameObject().GetName(), "WheelSport") << "a later default overrides";
    }
    look.ColorType = paint;
    const engine::Color before = look.mainColor;
    look.maintext = nullptr;
    look.UpdateGraphic("RED");
    // Green is compared because #FF0000 would bring it to 0, while red could already be at full.
    EXPECT_EQ(look.mainColor.g, before.g) << "paint without a texture does nothing";
    LogCapture log;
    look.UpdateGraphic("PLAIN_DECAL");
    EXPECT_TRUE(log.Contains("no decal colours"));
    // One mount is emptied to check that a wheel change reports its index, 2, and does not
    // dereference it.
    look.PosWheels[2] = nullptr;
    look.UpdateGraphic("WHEEL_STOCK");
    EXPECT_TRUE(log.Contains("wheel mount 2 is missing"));
}

// Car-part purchases land on the current car, at the listed price, in one profile step.
TEST_F(ShowRoom, CarPartsBuyFitCloseAndNoDecal) {
    auto owned = Car("CAR_A", true);
    Car("CAR_B", false);
    auto wheel = Part("WHEEL_SPORT", wheelType, "templates/vehicles/WheelSport.json");
    auto offer = std::make_shared<ShopItemData>();
    offer->Id = "shop_wheel";
    offer->ItemData = wheel;
    offer->Options.push_back(ShopPaymentOption{coin, 1000});
    parts->ShopItemDatas.push_back(offer);
    // The parts library is separate from the shop's, so it needs the coin listed again.
    parts->CurrencyDatas = {coin};
    Stage();
    auto* context = CreateObject("Customise")->AddComponent<CarCustomizeContext>();
    context->TDecalColor = decalColorType;
    // Keep uses of this pointer ahead of carCustomizes.clear() below, which removes the current
    // car from the profile.
    CarCustomize* car = progress->GetCurrentCar();
    ASSERT_TRUE(car);
    car->CurrentParts.push_back(VehiclePart("DecalColor", "OLD_DECAL"));
    // A wheel slot that exists but has nothing fitted, which is a different case from having no
    // wheel entry.
    car->CurrentParts.push_back(VehiclePart("Wheel", ""));
    std::vector<std::string> bought;
    // Collects the ids announced as bought, so the test can tell one announcement per purchase
    // from none on a refusal.
    context->OnBuyUICustomizatiom.Add([&](const std::string& id) { bought.push_back(id); });

    // Listing another car changes nothing about where the part goes; the price equals the balance.
    context->currentId = "CAR_B";
    // The second argument is 1, yet the balance falls from 1000 to 0, so the sum charged comes
    // from the offer. It also shows that a balance equal to the price is enough.
    EXPECT_TRUE(context->OnItemBought("WHEEL_SPORT", 1));
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(progress->ContainCarCustomize("WHEEL_SPORT"));
    EXPECT_EQ(bought, std::vector<std::string>{"WHEEL_SPORT"});
    EXPECT_FALSE(context->OnItemBought("WHEEL_SPORT", 1)) << "owned";
    EXPECT_EQ(bought.size(), 1u);

    // A preview, then closing: the fitted (empty) wheel slot keeps the car's wheels, the preview goes.
    CarCustomizeContext::OnSelectUICusomization.Raise("WHEEL_SPORT");
    EXPECT_EQ(room->vehicleCustomize->PosWheels[0]->GetChild(0)->GetGameObject().GetName(), "WheelSport");
    // Equipping writes the part to the profile, where the preview above only changed the model.
    context->OnEquipEvt("WHEEL_SPORT");
    EXPECT_TRUE(progress->IsPartEquip("WHEEL_SPORT"));

    context->OnUpdateDefaultEvt();
    // The slot stays in the list with an empty id rather than being removed, so the lookup still
    // returns an entry.
    EXPECT_EQ(car->TryGetCurrenPartbyType("DecalColor")->id, "") << "no decal clears the slot";
    EXPECT_TRUE(progress->SaveFlag());
    context->OnShopItemClose();  // the stock texture goes back for the empty slot, no crash

    // Without a current car nothing is debited.
    progress->SetCurrenccy("COIN_TYPE", 5000);
    progress->CurrentProfile().carCustomizes.clear();
    LogCapture log;
    EXPECT_FALSE(context->OnItemBought("WHEEL_SPORT", 1000));
    EXPECT_EQ(Coins(), 5000);
    EXPECT_TRUE(log.Contains("no current car"));
    (void)owned;
}

}  // namespace

namespace {

class Orbit : public gridtown::testing::WorldFixture {
protected:
    VehicleRotate* orbit = nullptr;
    engine::Transform* follow = nullptr;
    // The base set-up runs first so that its work is done before objects are created in the world.
    void SetUp() override {
        WorldFixture::SetUp();
        orbit = CreateObject("Orbit")->AddComponent<VehicleRotate>();
        orbit->target = &CreateObject("Stage")->GetTransform();
        follow = &CreateObject("Follow")->GetTransform();
        orbit->CameraMove = follow;
    }
};

TEST_F(Orbit, PitchLimitsWrapAndClamp) {
    struct Limit {
        float distance, degrees;
    };
    // The limit is not a straight function of distance: it falls from -6.3 at 15 to -18.7 at 5 and
    // -42.3 at 2, but very close, at 0.5, it is above the horizon at 10.2.
    for (Limit l : {Limit{5, -18.7f}, Limit{2, -42.3f}, Limit{15, -6.3f}, Limit{0.5f, 10.2f}})
        EXPECT_NEAR(VehicleRotate::LowerPitchLimit(l.distance), l.degrees, 0.1f) << l.distance;
    // Whole turns are taken off before clamping: 400 becomes 40, and -400 becomes -40. In the last
    // case -40 lies below the lower limit and is raised to -18.7.
    EXPECT_FLOAT_EQ(VehicleRotate::ClampAngle(400, -90, 90), 40);
    EXPECT_FLOAT_EQ(VehicleRotate::ClampAngle(-400, -90, 90), -40);
    EXPECT_FLOAT_EQ(VehicleRotate::ClampAngle(-400, -18.7f, 80), -18.7f);
}

TEST_F(Orbit, PinchZoomGroundAndTarget) {
    VehicleRotate::FrameInput pinch;
    pinch.touches = 2;
    pinch.fingerDistance = 200;
    // Zoom follows the change in finger distance. The first frame goes from 0 to 200 and moves the
    // distance from 5 to 4.7; the next has 200 again, a change of 0, and leaves it there.
    orbit->Orbit(0.016f, pinch);
    EXPECT_FLOAT_EQ(orbit->smoothdist, 5 - 0.3f) << "the first pinch frame counts from 0";
    orbit->Orbit(0.016f, pinch);
    EXPECT_FLOAT_EQ(orbit->smoothdist, 5 - 0.3f) << "fingers held still";

    // Looking up from below the floor: the point stays at the floor height.
    orbit->height = -30;
    orbit->Orbit(0.016f, {});
    EXPECT_FLOAT_EQ(follow->GetPosition().y, -4.2f);

    orbit->target = nullptr;
    // A position the orbit would not produce by chance, so an unchanged value shows that nothing
    // was written.
    follow->SetPosition({7, 7, 7});
    orbit->Orbit(0.016f, {});
    EXPECT_EQ(follow->GetPosition(), glm::vec3(7, 7, 7)) << "no stage, no move";
}

TEST_F(Orbit, SnapKeysFirstPresetWins) {
    orbit->rotationYAxis = 50;
    VehicleRotate::FrameInput key2;
    key2.snapKey = 2;
    // Key 2 goes first on purpose: the checks below show that preset 1 decides the heading even
    // when it is pressed second.
    orbit->Orbit(0.1f, key2);
    VehicleRotate::FrameInput key1;
    key1.snapKey = 1;
    orbit->Orbit(0.1f, key1);
    // The flags read false while a preset is running and true once it is done, so both are still
    // under way here.
    EXPECT_FALSE(orbit->snap1);
    EXPECT_FALSE(orbit->snap2);
    for (int i = 0; i < 3; ++i) orbit->Orbit(0.1f, {});
    EXPECT_LT(orbit->rotationYAxis, 50) << "heading to the front view, not the side";
    // These bring the time since key 1 to 0.7 s and since key 2 to 0.8 s. Both presets are done by
    // then, so they run side by side; one after the other would take a full second.
    for (int i = 0; i < 3; ++i) orbit->Orbit(0.1f, {});
    EXPECT_TRUE(orbit->snap1 && orbit->snap2) << "each preset runs half a second";
}

}  // namespace
