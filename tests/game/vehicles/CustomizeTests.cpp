/*
 * Checks how a vehicle gets its look: part ids are resolved through a catalogue, paint and decals
 * are baked into a texture slot per car, and wheel templates are hung on the mounts. CustomizeTest
 * writes a small content folder, wires an ItemHelpers to an in-memory catalogue and a texture
 * generator, and then drives these through car records, the vehicle builder or direct calls. The
 * cars share one body material, so its main texture shows whether a bake was applied.
 * TrafficColourTest covers the simpler route, a colour set on a renderer's property block, and the
 * plain tests cover colour parsing and the game's own content files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/profile/PlayerProfile.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/items/ResourceLibaryData.h"
#include "game/vehicles/CustomizeVehicleBuilder.h"
#include "game/vehicles/CustomizeVehicleTextureGenerator.h"
#include "game/vehicles/IngameCarCustomize.h"
#include "game/vehicles/ItemAssetLoads.h"
#include "game/vehicles/ItemHelpers.h"
#include "game/vehicles/TrafficVehicleCustomizeColorData.h"
#include "game/vehicles/TrafficVehicleCustomizeDefault.h"
#include "game/vehicles/VehicleCustomizePart.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Channels are 0 or 1, which survive the trip through 8-bit pixels (0 and 255) without rounding,
// so baked pixels can be compared exactly.
const Color kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1), kGreen(0, 1, 0, 1);

// Encodes in memory and writes in binary mode, since text mode may alter newline bytes on some
// platforms. The stream is a temporary, so the file is flushed and closed when its statement ends
// and can be loaded straight afterwards.
void WritePng(const std::filesystem::path& path, int w, int h, const Color& c) {
    Texture2D t(w, h);
    t.Fill(c);
    std::vector<uint8_t> png = t.EncodeToPNG();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

// T fixes the item's dynamic type, and that matters as much as its fields: an ItemData and a
// ColorDecalData can point at the same PNG, yet just the second one is accepted as a decal.
template <class T>
std::shared_ptr<T> Item(const std::string& id, const std::string& name = "", const std::string& asset = "") {
    auto item = std::make_shared<T>();
    item->ItemId = id;
    item->ItemName = name;
    item->AssetRef = asset;
    return item;
}

}  // namespace

// A content root with wheel, car and decal files, a small catalogue and the scene's item helpers.
class CustomizeTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The folder carries the running test's name, so different tests running side by side do
        // not overwrite or delete each other's files.
        root_ = std::filesystem::temp_directory_path() /
                ("gridtown-customize-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root_ / "templates");
        std::filesystem::create_directories(root_ / "textures");
        std::ofstream(root_ / "templates/Wheel.json") << R"({"root":{"name":"Wheel"}})";
        std::ofstream(root_ / "templates/Plain.json") << R"({"root":{"name":"PlainCar"}})";
        // The "ref" values point at the "id" of sibling nodes, which gives the customise part one
        // renderer and one wheel mount. The root's position (1,2,3) is what the builder test
        // expects when it passes no position.
        std::ofstream(root_ / "templates/Custom.json")
            << R"({"root":{"name":"CustomCar","position":[1,2,3],"children":[
                   {"id":"body","name":"Body","components":[{"type":"MeshRenderer"}]},
                   {"id":"mount","name":"Mount"},
                   {"name":"Model","components":[{"type":"IngameCarCustomize","fields":{
                     "renderers":[{"ref":"body"}],"wheelGraphics":[{"ref":"mount"}]}}]}]}})";
        // The images differ in width (4, 8 and 2), so the width of a baked texture tells which
        // decal it was made from.
        WritePng(root_ / "textures/DecalA.png", 4, 4, Color(1, 0, 0, 1));
        WritePng(root_ / "textures/DecalB.png", 8, 2, Color(0, 1, 0, 1));
        WritePng(root_ / "textures/Body.png", 2, 2, Color::White());
        // The database is shared by the whole process. From here on, relative addresses such as
        // "templates/Wheel.json" resolve inside the temporary folder, until TearDown resets the
        // root.
        ContentDatabase::Get().SetRoot(root_.string());

        auto decalA = Item<ColorDecalData>("DECAL_A", "A", "textures/DecalA.png");
        decalA->ColorFirst = kBlue;
        decalA->ColorSecond = kGreen;
        auto decalB = Item<ColorDecalData>("DECAL_B", "B", "textures/DecalB.png");
        library = std::make_shared<ResourceLibaryData>();
        // The catalogue holds broken entries on purpose: COLOR_SHINY has a name that is no colour,
        // WHEEL_GONE points at a template that was not written, and STICKER is a plain item with a
        // decal's image.
        library->ItemDatas = {decalA,
                              decalB,
                              Item<ItemData>("COLOR_RED", "#FF0000"),
                              Item<ItemData>("COLOR_SHINY", "shiny"),
                              Item<TyreItemData>("WHEEL", "", "templates/Wheel.json"),
                              Item<TyreItemData>("WHEEL_GONE", "", "templates/Gone.json"),
                              Item<ItemData>("STICKER", "not a decal", "textures/DecalA.png")};
        generator = std::make_shared<CustomizeVehicleTextureGenerator>();
        generator->targetMaterial = std::make_shared<Material>();
        {
            // The batch stays open until the catalogue and the generator are assigned, so the
            // component is fully wired when the scope closes.
            CreationBatch batch(World());
            helpers = CreateObject("ItemHelpers")->AddComponent<ItemHelpers>();
            helpers->resourceLibaryData = library;
            helpers->textureGenerator = generator;
        }
        bodyMaterial = std::make_shared<Material>();
        defaultTexture = std::make_shared<Texture2D>(2, 2);
        // Starting texture of the shared body material. Tests compare against this very object to
        // see that no paint was applied.
        bodyMaterial->SetMainTexture(defaultTexture);
    }
    // The world goes first, while the files and the root still exist. The error_code overload
    // keeps a failed delete from throwing out of the teardown.
    void TearDown() override {
        WorldFixture::TearDown();
        ContentDatabase::Get().SetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A car model with two wheel mounts.
    IngameCarCustomize* Car() {
        GameObject* go = CreateObject("car");
        auto* c = go->AddComponent<IngameCarCustomize>();
        // Cars made here share one material, so a look applied to one car shows on the material of
        // the others. Loops over several cars therefore put the default texture back before each
        // load.
        c->targetMaterial = bodyMaterial;
        for (int i = 0; i < 2; ++i) {
            GameObject* mount = CreateObject("mount");
            mount->GetTransform().SetParent(&go->GetTransform(), false);
            c->wheelGraphics.push_back(&mount->GetTransform());
        }
        return c;
    }
    // Leaves the record's Id unset, which suits direct calls to LoadFromProfile; the automatic
    // load test fills it in, as there the record is found through the profile.
    static CarCustomize Record(std::vector<VehiclePart> parts) {
        CarCustomize car;
        car.CurrentParts = std::move(parts);
        return car;
    }
    // Counts whatever hangs on the mounts, not just wheels: two wheels plus a bolt give 3.
    static int Wheels(IngameCarCustomize* c) {
        int n = 0;
        for (auto& m : c->wheelGraphics) n += static_cast<int>(m->ChildCount());
        return n;
    }

    std::filesystem::path root_;
    // The helpers hold this same object, so an item added to it during a test can be looked up at
    // once.
    std::shared_ptr<ResourceLibaryData> library;
    std::shared_ptr<CustomizeVehicleTextureGenerator> generator;
    // Points into the world and dangles once a test destroys the helpers object; such a test must
    // assign it again before using it.
    ItemHelpers* helpers = nullptr;
    std::shared_ptr<Material> bodyMaterial;
    std::shared_ptr<Texture2D> defaultTexture;
};

TEST_F(CustomizeTest, SlotsAreHandedOutInOrderAndRebakesReplaceTheirSlot) {
    std::shared_ptr<Texture2D> got;
    EXPECT_FALSE(generator->TryGetTexture(1, got));  // before any bake
    EXPECT_EQ(got, nullptr);

    // Sampled before the first bake, to show later that baking leaves the cars' own paint material
    // as it was.
    const Color paintColour = generator->targetMaterial->GetColor("_Color");
    const Color paintDecalColour = generator->targetMaterial->GetColor("_DecalPColor");
    auto base = std::make_shared<Texture2D>(16, 8);
    base->Fill(kRed);
    const size_t pool = RenderTexture::TemporaryPoolSize();
    // The id is passed by reference: 0 means the car has no slot yet, and the bake writes the new
    // number back. A non-zero id asks for a rebake of that slot.
    int64_t first = 0, second = 0;
    auto t1 = generator->CreateTexture(first, base, kBlue);
    auto t2 = generator->CreateTexture(second, base, kBlue, kGreen);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Holds the next number to hand out: slots 1 and 2 are taken, so it is 3.
    EXPECT_EQ(generator->generatedId, 3);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->Width(), 16);
    EXPECT_EQ(t1->Height(), 8);
    EXPECT_EQ(t1->Format(), TextureFormat::RGBA32);
    // The base is the decal mask: its red shows the first decal colour, if the look has one.
    EXPECT_EQ(t1->GetPixel(3, 3), kBlue);
    // Both bakes use the same red mask and blue paint. The first passes no decal colour, so the
    // paint shows through; the second passes green, which covers the red area.
    EXPECT_EQ(t2->GetPixel(3, 3), kGreen);
    ASSERT_NE(generator->BakeMaterial(), nullptr);
    // The bake material keeps the values of the latest bake, here the second one. A decal colour
    // that was not given is stored as transparent black.
    EXPECT_EQ(generator->BakeMaterial()->GetColor("_DecalPColor"), kGreen);
    EXPECT_EQ(generator->BakeMaterial()->GetColor("_DecalSColor"), Color(0, 0, 0, 0));
    // The paint material the cars draw with keeps its own colours.
    EXPECT_NE(generator->BakeMaterial(), generator->targetMaterial.get());
    EXPECT_EQ(generator->targetMaterial->GetColor("_Color"), paintColour);
    EXPECT_EQ(generator->targetMaterial->GetColor("_DecalPColor"), paintDecalColour);
    // Each render target went back to the pool right after its copy.
    EXPECT_LE(RenderTexture::TemporaryPoolSize(), pool + 1);
    // Asking again for the size used by the bakes must reuse the released target. Had the bakes
    // kept theirs, the pool would have to grow for this request.
    auto again = RenderTexture::GetTemporary(16, 8, 0);
    EXPECT_LE(RenderTexture::TemporaryPoolSize(), pool + 1);
    RenderTexture::ReleaseTemporary(again);

    // The slot keeps its number but gets a new texture object. The old one is still held by t1, so
    // the two pointers cannot be equal by reuse of memory.
    auto t1b = generator->CreateTexture(first, base, kRed);
    EXPECT_EQ(first, 1);
    ASSERT_TRUE(generator->TryGetTexture(1, got));
    EXPECT_EQ(got, t1b);
    EXPECT_NE(got, t1);

    generator->RemoveTexture(1);
    EXPECT_FALSE(generator->TryGetTexture(1, got));
    EXPECT_TRUE(generator->TryGetTexture(2, got));

    int64_t none = 0;
    EXPECT_EQ(generator->CreateTexture(none, nullptr, kRed), nullptr);  // no base: nothing baked
    // A failed bake leaves the id at 0, so the caller does not end up owning a slot without a
    // texture.
    EXPECT_EQ(none, 0);
}

TEST_F(CustomizeTest, PartOrderDecidesTheBakedColour) {
    // Parts are applied in list order, and a decal is baked with the colour known at that moment.
    // Red then DECAL_A bakes in red, 4 wide. DECAL_A then red has already baked in white. DECAL_A
    // then DECAL_B bakes twice into one slot and ends 8 wide. An empty decal id after red bakes
    // the plain 2 wide default texture in red.
    struct Case {
        const char* name;
        std::vector<VehiclePart> parts;
        Color bakedMain;
        int width;  // of the applied texture; 0: the body texture is left alone
    } cases[] = {
        {"colour then decal", {{"Color", "COLOR_RED"}, {"Decal", "DECAL_A"}, {"Wheel", "WHEEL"}}, kRed, 4},
        {"decal then colour",
         {{"Decal", "DECAL_A"}, {"Color", "COLOR_RED"}, {"Wheel", "WHEEL"}},
         Color::White(),
         4},
        {"two decals", {{"Decal", "DECAL_A"}, {"Decal", "DECAL_B"}, {"Wheel", "WHEEL"}}, Color::White(), 8},
        {"empty slot", {{"Color", "COLOR_RED"}, {"Decal", ""}, {"Wheel", "WHEEL"}}, kRed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slots of the previous case are dropped, otherwise the check for exactly one slot would
        // also count the earlier cars.
        generator->DisposeAll();
        bodyMaterial->SetMainTexture(defaultTexture);
        IngameCarCustomize* car = Car();
        ASSERT_TRUE(car->LoadFromProfile(Record(c.parts), defaultTexture));
        EXPECT_EQ(generator->BakeMaterial()->GetColor("_Color"), c.bakedMain);
        std::shared_ptr<Texture2D> slot;
        ASSERT_TRUE(generator->TryGetTexture(car->id, slot));
        // The record has a wheel, so the bake is put on the body. The material must hold the
        // slot's own texture, not a copy.
        EXPECT_EQ(bodyMaterial->GetMainTexture(), slot);
        EXPECT_EQ(slot->Width(), c.width);
        EXPECT_EQ(generator->vehicleMappingTexture()->size(), 1u);  // one slot, however many bakes
        EXPECT_EQ(Wheels(car), 2);
    }
}

TEST_F(CustomizeTest, ColourAndWheelOnlyBakesNothingAndMountsBesideExistingChildren) {
    IngameCarCustomize* car = Car();
    GameObject* bolt = CreateObject("bolt");
    bolt->GetTransform().SetParent(car->wheelGraphics[0].Get(), false);
    ASSERT_TRUE(car->LoadFromProfile(Record({{"Wheel", "WHEEL"}, {"Color", "COLOR_RED"}}), defaultTexture));
    // With the wheel first and no decal entry there is nothing to bake: the id stays 0 and the
    // generator's slot table is not even created.
    EXPECT_EQ(car->id, 0);
    EXPECT_FALSE(generator->vehicleMappingTexture().has_value());
    EXPECT_EQ(bodyMaterial->GetMainTexture(), defaultTexture);
    EXPECT_EQ(Wheels(car), 3);
    // The second mount has no bolt, so its first child must be the new wheel.
    Transform* wheel = car->wheelGraphics[1]->GetChild(0);
    EXPECT_EQ(wheel->GetGameObject().GetName(), "Wheel");
    EXPECT_EQ(wheel->GetLocalPosition(), glm::vec3(0));

    // Applying the look again swaps our wheels and keeps the bolt: no second set piles up.
    ASSERT_TRUE(car->LoadFromProfile(Record({{"Wheel", "WHEEL"}, {"Color", "COLOR_RED"}}), defaultTexture));
    // The frame gives wheels whose removal waits for the end of the frame time to go before the
    // children are counted.
    StepFrames(1);
    EXPECT_EQ(Wheels(car), 3);
    EXPECT_EQ(bolt->GetTransform().GetParent(), car->wheelGraphics[0].Get());
}

TEST_F(CustomizeTest, LoadFailuresApplyNothing) {
    // The result is what LoadFromProfile returns, and true does not mean that paint was applied.
    // An item of the wrong type ends the load with false, while missing wheels let it finish with
    // true and leave the car untouched.
    struct Case {
        const char* name;
        std::vector<VehiclePart> parts;
        bool result;
        const char* logged;
    } cases[] = {
        // A part whose item is no colour decal stops the load.
        {"not a decal", {{"Decal", "STICKER"}, {"Wheel", "WHEEL"}}, false, "not a colour decal"},
        // A colour whose name is no colour is taken as a decal, and it is not one.
        {"bad colour", {{"Color", "COLOR_SHINY"}, {"Wheel", "WHEEL"}}, false, "not a colour decal"},
        // Without wheels the baked paint is not applied.
        {"no wheel", {{"Decal", "DECAL_A"}}, true, ""},
        // A wheel whose template is missing applies nothing.
        {"wheel gone", {{"Decal", "DECAL_A"}, {"Wheel", "WHEEL_GONE"}}, true, "templates/Gone.json"},
        // An unknown wheel id is skipped with a log line.
        {"unknown wheel", {{"Decal", "DECAL_A"}, {"Wheel", "NOPE"}}, true, "no catalogue item 'NOPE'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message logged by an earlier case could satisfy the check of a later
        // one: "not a colour decal" is expected twice.
        ClearLog();
        bodyMaterial->SetMainTexture(defaultTexture);
        IngameCarCustomize* car = Car();
        EXPECT_EQ(car->LoadFromProfile(Record(c.parts), defaultTexture), c.result);
        EXPECT_EQ(bodyMaterial->GetMainTexture(), defaultTexture);
        EXPECT_EQ(Wheels(car), 0);
        // An empty text means the case makes no claim about the log.
        if (*c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
    }
    // An unknown decal id is skipped; the rest of the record still loads.
    IngameCarCustomize* car = Car();
    // An id the catalogue does not know is treated more mildly than a known item of the wrong
    // type: the first is passed over, the second ends the load.
    EXPECT_TRUE(car->LoadFromProfile(Record({{"Decal", "MISSING"}, {"Decal", "DECAL_A"}, {"Wheel", "WHEEL"}}),
                                     defaultTexture));
    EXPECT_TRUE(Logged("no catalogue item 'MISSING'"));
    EXPECT_EQ(Wheels(car), 2);
}

TEST_F(CustomizeTest, DestroyingACarFreesOnlyItsSlotAndTheSceneEndFreesAll) {
    IngameCarCustomize* a = Car();
    IngameCarCustomize* b = Car();
    // There is no wheel in these records, so nothing is applied to the body, yet each bake still
    // takes a slot. That is enough to test who frees it.
    ASSERT_TRUE(a->LoadFromProfile(Record({{"Decal", "DECAL_A"}}), defaultTexture));
    ASSERT_TRUE(b->LoadFromProfile(Record({{"Decal", "DECAL_B"}}), defaultTexture));
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    // Destruction is immediate, so the slot must be free on the next line, without a frame in
    // between.
    World::DestroyImmediate(&a->GetGameObject());
    std::shared_ptr<Texture2D> tex;
    EXPECT_FALSE(generator->TryGetTexture(1, tex));
    EXPECT_TRUE(generator->TryGetTexture(2, tex));

    // Car b still exists at this point. Its slot goes all the same, because the end of the helpers
    // clears the whole generator.
    World::DestroyImmediate(&helpers->GetGameObject());
    EXPECT_EQ(ItemHelpers::Instance(), nullptr);
    EXPECT_FALSE(generator->TryGetTexture(2, tex));
}

TEST_F(CustomizeTest, CatalogueLookupsAndLoads) {
    EXPECT_EQ(helpers->GetData(""), nullptr);
    EXPECT_EQ(helpers->GetData("NOPE"), nullptr);
    EXPECT_TRUE(Logged("no catalogue item 'NOPE'"));
    EXPECT_EQ(helpers->GetData("WHEEL")->AssetRef, "templates/Wheel.json");
    // Starts with a leftover value, to show that a failed lookup clears the output instead of
    // leaving the caller with an old address.
    std::string ref = "stale";
    EXPECT_FALSE(helpers->GetIngameAssetRef("NOPE", ref));
    EXPECT_EQ(ref, "");
    EXPECT_TRUE(helpers->GetIngameAssetRef("DECAL_B", ref));
    EXPECT_EQ(ref, "textures/DecalB.png");

    // A load started earlier and still running is waited for, not taken as done.
    helpers->Loads().StartTemplate("templates/Gone.json");
    helpers->Loads().StartTemplate("templates/Wheel.json");
    EXPECT_EQ(helpers->Loads().GetStatus("templates/Wheel.json"), ItemAssetLoads::Status::Running);
    EXPECT_TRUE(helpers->Loads().LoadedTemplate("templates/Wheel.json").Empty());
    TemplateRef tmpl{"stale"};
    EXPECT_FALSE(helpers->GetIngameObject("WHEEL_GONE", tmpl));
    EXPECT_TRUE(tmpl.Empty());
    EXPECT_TRUE(helpers->GetIngameObject("WHEEL", tmpl));
    EXPECT_EQ(tmpl.address, "templates/Wheel.json");
    EXPECT_FALSE(helpers->GetIngameObject("NOPE", tmpl));

    // Loads left running finish with the next frame.
    helpers->Loads().StartTexture("textures/Body.png");
    // Nobody asks for this texture, so it is the frame update that has to bring the load to its
    // end.
    StepFrames(1);
    EXPECT_EQ(helpers->Loads().GetStatus("textures/Body.png"), ItemAssetLoads::Status::Succeeded);
    EXPECT_EQ(helpers->Loads().LoadTexture("textures/Missing.png"), nullptr);
    // An address loaded as one kind is not the other.
    TemplateRef asTemplate{"stale"};
    // The files exist and one is already loaded, but as the other kind: a texture asked for as a
    // template gives false and clears the output, and a template asked for as a texture gives
    // null.
    EXPECT_FALSE(helpers->Loads().LoadTemplate("textures/Body.png", asTemplate));
    EXPECT_TRUE(asTemplate.Empty());
    EXPECT_EQ(helpers->Loads().LoadTexture("templates/Wheel.json"), nullptr);
}

TEST_F(CustomizeTest, BuilderMakesTheCarOrLeavesNothing) {
    GameObject* go = nullptr;
    {
        CreationBatch batch(World());
        go = CreateObject("Builder");
        go->AddComponent<CustomizeVehicleBuilder>();
    }
    // The component registers itself as the instance of this interface while it exists; callers
    // reach it through the interface and not through the object.
    ICustomizeVehicleBuilder* builder = ICustomizeVehicleBuilder::Instance();
    ASSERT_NE(builder, nullptr);

    // In order: vehicle template, body texture, wheel template, main colour, first and second
    // decal colour. The absent second colour must arrive at the renderer as transparent black.
    ICustomizeVehicleBuilder::VehicleInfo info{
        "templates/Custom.json", "textures/Body.png", "templates/Wheel.json", kRed, kBlue, std::nullopt};
    GameObject* car = nullptr;
    ASSERT_TRUE(builder->BuildVehicle(info, car));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetTransform().GetPosition(), glm::vec3(1, 2, 3));  // the template's own pose
    auto* body = car->GetComponentInChildren<MeshRenderer>();
    MaterialPropertyBlock block;
    // The look is read from the renderer's property block, so cars built from the same template
    // can differ without each needing a material of its own.
    body->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_Color"), kRed);
    EXPECT_EQ(block.GetColor("_DecalPColor"), kBlue);
    EXPECT_EQ(block.GetColor("_DecalSColor"), Color(0, 0, 0, 0));
    // Compares objects, not pixels: loading an address again has to return the texture that is
    // already loaded.
    EXPECT_EQ(block.GetTexture("_MainTex"), Texture2D::Load("textures/Body.png"));
    EXPECT_EQ(car->GetComponentInChildren<IngameCarCustomize>()->wheelGraphics[0]->ChildCount(), 1u);

    GameObject* placed = nullptr;
    ASSERT_TRUE(builder->BuildVehicle(info, placed, glm::vec3(9, 0, 9)));
    EXPECT_EQ(placed->GetTransform().GetPosition(), glm::vec3(9, 0, 9));

    // Each row breaks one input. The Custom.json rows name no leftover, since the two good cars
    // built above still stand in the scene and a search by that name would find them.
    struct Case {
        const char* name;
        ICustomizeVehicleBuilder::VehicleInfo info;
        const char* leftover;  // an object name that must not be in the scene
    } cases[] = {
        {"no customise part",
         {"templates/Plain.json", "textures/Body.png", "templates/Wheel.json"},
         "PlainCar"},
        {"missing texture", {"templates/Custom.json", "textures/None.png", "templates/Wheel.json"}, ""},
        {"missing wheel", {"templates/Custom.json", "textures/Body.png", "templates/Gone.json"}, ""},
        {"missing vehicle", {"templates/Gone.json", "textures/Body.png", "templates/Wheel.json"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-null, so the null check proves that the failed build cleared it.
        GameObject* out = go;
        EXPECT_FALSE(builder->BuildVehicle(c.info, out));
        EXPECT_EQ(out, nullptr);
        if (*c.leftover) {
            // A car discarded during the build may stay in the scene until the frame ends, so the
            // roots are searched after one step.
            StepFrames(1);
            for (GameObject* o : World().Scenes().GetActiveScene()->RootObjects())
                EXPECT_NE(o->GetName(), c.leftover);
        }
    }

    World::DestroyImmediate(go);
    EXPECT_EQ(ICustomizeVehicleBuilder::Instance(), nullptr);
}

class TrafficColourTest : public gridtown::testing::WorldFixture {
protected:
    // A car with the customise part on `partOnChild` ? a child : its own object.
    TrafficVehicleCustomizeDefault* Car(bool partOnChild, bool random,
                                        std::shared_ptr<TrafficVehicleCustomizeColorData> data) {
        // The colour settings are assigned after the component is added, so the batch must stay
        // open until they are in place; the car paints itself at creation.
        CreationBatch batch(World());
        GameObject* go = CreateObject("traffic");
        GameObject* holder = go;
        if (partOnChild) {
            holder = CreateObject("model");
            holder->GetTransform().SetParent(&go->GetTransform(), false);
        }
        // These members follow the latest car: a second call makes BodyColour report on the new
        // car's renderer.
        part = holder->AddComponent<VehicleCustomizePart>();
        body = holder->AddComponent<MeshRenderer>();
        part->affectRenderers.push_back(body);
        auto* c = go->AddComponent<TrafficVehicleCustomizeDefault>();
        c->mainColor = kRed;
        c->loadRandomColor = random;
        c->colorData = std::move(data);
        return c;
    }
    // Reads what the renderer draws with, which can differ from the car's TargetColor when the
    // paint did not reach it.
    Color BodyColour() const {
        MaterialPropertyBlock b;
        body->GetPropertyBlock(b);
        return b.GetColor("_Color");
    }

    VehicleCustomizePart* part = nullptr;
    MeshRenderer* body = nullptr;
};

TEST_F(TrafficColourTest, DefaultOrRandomColourOnCreation) {
    auto two = std::make_shared<TrafficVehicleCustomizeColorData>();
    two->colors = {kBlue, kGreen};
    auto empty = std::make_shared<TrafficVehicleCustomizeColorData>();
    Random::Seed(7);
    // A random pick needs both the flag and a list with entries. With the flag off, no list or an
    // empty list, the car falls back to its main colour, red.
    struct Case {
        bool random;
        std::shared_ptr<TrafficVehicleCustomizeColorData> data;
        bool fromList;
    } cases[] = {{false, two, false}, {true, nullptr, false}, {true, empty, false}, {true, two, true}};
    for (const Case& c : cases) {
        TrafficVehicleCustomizeDefault* car = Car(true, c.random, c.data);
        StepFrames(1);
        if (c.fromList)
            EXPECT_TRUE(car->TargetColor() == kBlue || car->TargetColor() == kGreen);
        else
            EXPECT_EQ(car->TargetColor(), kRed);
        EXPECT_EQ(BodyColour(), car->TargetColor());
    }
    EXPECT_FALSE(empty->PickRandomizeColor().has_value());
    // Both entries come up.
    bool seen[2] = {false, false};
    // The pick is dereferenced without a check, which is fine for a list of two. The fixed seed
    // makes the 64 draws the same on each run.
    for (int i = 0; i < 64; ++i) seen[*two->PickRandomizeColor() == kBlue ? 0 : 1] = true;
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(TrafficColourTest, ChangeColorLooksOnItsOwnObjectOnly) {
    TrafficVehicleCustomizeDefault* own = Car(false, false, nullptr);
    StepFrames(1);
    own->ChangeColor(kGreen);
    EXPECT_EQ(BodyColour(), kGreen);

    TrafficVehicleCustomizeDefault* child = Car(true, false, nullptr);
    StepFrames(1);
    EXPECT_EQ(BodyColour(), kRed);  // painted at creation through the child
    child->ChangeColor(kBlue);
    // The wish is recorded although no part was found on the car's own object; the renderer keeps
    // its red and the miss is logged. Creation, in contrast, also searches the children.
    EXPECT_EQ(child->TargetColor(), kBlue);
    EXPECT_EQ(BodyColour(), kRed);
    EXPECT_TRUE(Logged("cannot find the customize"));
}

TEST(HtmlColour, Notations) {
    // Short notations double each digit: the 8 in "#0F08" becomes 0x88, or 136, while "80" in the
    // long form is 128. Four digits include alpha, so "#FF00" is yellow with alpha 0. Five digits
    // match no notation, and a hex value without "#" is refused.
    struct Case {
        const char* text;
        bool ok;
        Color color;
    } cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}}, {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
        {"#F00", true, {1, 0, 0, 1}},    {"#0F08", true, {0, 1, 0, 136 / 255.0f}},
        {"Blue", true, {0, 0, 1, 1}},    {"#GG0000", false, {}},
        {"FF0000", false, {}},           {"#FF00", true, {1, 1, 0, 0}},
        {"#FF000", false, {}},           {"", false, {}},
    };
    for (const Case& c : cases) {
        // Starts as half grey, a value no row expects, so a successful parse must really write the
        // colour. After a failure the output is not checked.
        Color out(0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_EQ(IngameCarCustomize::TryParseHtmlString(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.color) << c.text;
        }
    }
}

// Uses no fixture, so these addresses refer to the game's own data files and not to a temporary
// test folder.
TEST(VehicleLookContent, PaintGeneratorColoursAndDecalsLoad) {
    auto generator =
        LoadAsset<CustomizeVehicleTextureGenerator>("data/vehicles/CustomizeVehicleTextureGenerator.json");
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(generator->targetMaterial, nullptr);
    EXPECT_EQ(generator->targetMaterial->GetShader()->Kind(), ShaderKind::VehicleBody);
    auto colours = LoadAsset<TrafficVehicleCustomizeColorData>("data/vehicles/TrafficCarColors.json");
    ASSERT_NE(colours, nullptr);
    EXPECT_FALSE(colours->colors.empty());
    for (const char* decal : {"textures/vehicles/DecalStripes.png", "textures/vehicles/DecalFlames.png"}) {
        auto tex = Texture2D::Load(decal);
        // A texture that could not be loaded comes back as a placeholder, whose pixels would say
        // nothing about the decal file.
        EXPECT_FALSE(tex->IsPlaceholder()) << decal;
        // A mask: every pixel is body (black), first (red) or second (green) colour.
        for (Color32 px : tex->GetPixels32()) EXPECT_EQ(px.b, 0) << decal;
    }
}

TEST_F(CustomizeTest, AutoLoadWaitsForTheProfileAndBuildsTheSelectedCar) {
    auto vehicle = Item<VehicleItemData>("CAR_X");
    vehicle->DefaultTexture = "textures/Body.png";
    library->ItemDatas.push_back(vehicle);
    // Takes away the helpers made by SetUp, so the car starts with neither a catalogue nor a
    // profile.
    World::DestroyImmediate(&helpers->GetGameObject());
    IngameCarCustomize* car = Car();
    car->autoLoad = true;
    StepFrames(3);  // no progress manager, no helpers yet: the car keeps its look
    EXPECT_EQ(bodyMaterial->GetMainTexture(), defaultTexture);

    ProgressManager* progress = CreateObject("Progress")->AddComponent<ProgressManager>();
    // The progress manager alone is not enough; without the helpers the car goes on waiting.
    StepFrames(2);
    EXPECT_EQ(bodyMaterial->GetMainTexture(), defaultTexture);
    PlayerProfile& profile = progress->CurrentProfile();
    // The profile names the chosen car here and keeps its parts in carCustomizes. The two are
    // joined by the id CAR_X, which is also the catalogue id that supplies the default texture.
    profile.Customizes.push_back({"Car", "CAR_X"});
    CarCustomize record = Record({{"Color", "COLOR_RED"}, {"Decal", ""}, {"Wheel", "WHEEL"}});
    record.Id = "CAR_X";
    profile.carCustomizes.push_back(record);
    {
        // The profile is complete before the helpers appear, because the waiting car loads as soon
        // as both are there. The generator is the earlier one, whose slots were cleared along with
        // the first helpers.
        CreationBatch batch(World());
        helpers = CreateObject("ItemHelpers")->AddComponent<ItemHelpers>();
        helpers->resourceLibaryData = library;
        helpers->textureGenerator = generator;
    }
    StepFrames(2);
    std::shared_ptr<Texture2D> slot;
    ASSERT_TRUE(generator->TryGetTexture(car->id, slot));
    EXPECT_EQ(bodyMaterial->GetMainTexture(), slot);
    EXPECT_EQ(slot->Width(), 2);  // baked on the vehicle's default texture
    // The empty decal entry after the red colour leads to a bake of the vehicle's plain texture,
    // so the white image comes out red.
    EXPECT_EQ(slot->GetPixel(0, 0), kRed);
    EXPECT_EQ(Wheels(car), 2);
}

// Here the helpers and the progress manager both exist, so the car stops waiting; as no record was
// added to the profile, it logs this and changes neither paint nor wheels.
TEST_F(CustomizeTest, AutoLoadWithoutARecordKeepsTheTemplateLook) {
    CreateObject("Progress")->AddComponent<ProgressManager>();
    IngameCarCustomize* car = Car();
    car->autoLoad = true;
    StepFrames(2);
    EXPECT_TRUE(Logged("the template look stays"));
    EXPECT_EQ(bodyMaterial->GetMainTexture(), defaultTexture);
    EXPECT_EQ(Wheels(car), 0);
}
