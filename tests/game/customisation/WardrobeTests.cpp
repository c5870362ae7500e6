/*
 * Checks how a character's outfit is dressed, stored and restored, and how the wardrobe screen
 * drives it. The base fixture builds a small catalogue in memory and a model with one renderer per
 * wearable type; tests change the profile, then compare worn materials by pointer and the stored
 * preference text by its characters. Preferences are the state that links one model to the next,
 * so a second model stands for a restart. The screen fixture adds the wardrobe template and points
 * its context at that same catalogue and model, so taps on cells travel through the context to the
 * model and into preferences.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/characters/PlayerCharacterController.h"
#include "game/customisation/wardrobe/CharacterCustomizeController.h"
#include "game/customisation/wardrobe/CustomizationContext.h"
#include "game/customisation/wardrobe/CustomizationUIManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using gridtown::testing::LogCapture;

// The preference key whose raw text the tests read and plant. It has to match the key the
// controller uses, or the storage checks would look at an entry nobody writes.
constexpr const char* kKey = "playerCustomizationData";

class Wardrobe : public gridtown::testing::WorldFixture {
protected:
    // Shared with the models and the context, so a test that edits Data changes what they see.
    // Tests also address entries by index, which makes the order of the constructor's calls
    // significant.
    std::shared_ptr<CustomizationLibrary> library = std::make_shared<CustomizationLibrary>();
    std::map<std::string, std::shared_ptr<engine::Material>> materials;
    // Holds the renderers of the latest model built. Model() overwrites the entries, so Worn and
    // MeshOf stop looking at an earlier model once another is created.
    std::map<CustomizationType, engine::MeshRenderer*> parts;

    // Creates a material on first use and returns the same object for the same id afterwards. That
    // is what lets a test compare a worn material with Mat("TEE_RED") by address.
    std::shared_ptr<engine::Material> Mat(const std::string& id) {
        auto& m = materials[id];
        if (!m) m = std::make_shared<engine::Material>();
        return m;
    }
    // The additional id names a variant of another entry: TEE_RED carries SLEEVE_RED, which is a
    // variant of the SLEEVE entry. Left out, the variant brings no companion piece.
    MaterialVariant Var(const std::string& id, const std::string& additional = "") {
        MaterialVariant v;
        v.MaterialID = id;
        v.AdditionalID = additional;
        v.Variant = Mat(id);
        return v;
    }
    void Entry(const std::string& id, CustomizationType type, const char* mesh, std::vector<MaterialVariant> variants) {
        CustomizationData d;
        d.ID = id;
        d.Type = type;
        d.MeshData = mesh;
        d.Variants = std::move(variants);
        library->Data.push_back(std::move(d));
    }

    // Index 0 is the shirt entry and indices 4 and 5 are the two shoe entries; later tests rely on
    // these positions. VEST has no sleeve attached, and the hair entry has no matching slot in the
    // profile or part on the model.
    Wardrobe() {
        Entry("TEE", CustomizationType::SHIRT, "Cube",
              {Var("TEE_WHITE", "SLEEVE_WHITE"), Var("TEE_RED", "SLEEVE_RED"), Var("VEST")});
        Entry("SLEEVE", CustomizationType::SHIRT_SLEEVE, "Capsule", {Var("SLEEVE_WHITE"), Var("SLEEVE_RED")});
        Entry("JEANS", CustomizationType::PANTS, "Cube", {Var("JEANS")});
        Entry("SHORTS", CustomizationType::PANTS, "Quad", {Var("SHORTS")});
        Entry("TRAINERS", CustomizationType::SHOES, "Cube", {Var("TRAINERS")});
        Entry("BOOTS", CustomizationType::SHOES, "Sphere", {Var("BOOTS")});
        Entry("HAIR", CustomizationType::HAIR, "Sphere", {Var("HAIR_BLACK")});
    }

    // The outfit a model falls back to when nothing usable is stored. Tests store different ids,
    // so a restored outfit cannot be mistaken for this one.
    CustomizationProfile Default() {
        CustomizationProfile p;
        p.Shirt = {CustomizationType::SHIRT, "TEE_WHITE", "SLEEVE_WHITE"};
        p.Pant = {CustomizationType::PANTS, "JEANS", ""};
        p.Shoes = {CustomizationType::SHOES, "TRAINERS", ""};
        return p;
    }

    // A model with a part per wearable type; it dresses itself on its first frame.
    CharacterCustomizeController* Model() {
        auto* obj = CreateObject("Model");
        CharacterCustomizeController* c = nullptr;
        {
            // The batch spans the adding of the controller and the filling of its library, profile
            // and parts. The model dresses on its first frame, so these have to be complete before
            // StepFrames below; closing the scope first ends the batch.
            engine::CreationBatch batch(World());
            c = obj->AddComponent<CharacterCustomizeController>();
            c->Library = library;
            c->Profile = Default();
            for (CustomizationType t : {CustomizationType::SHIRT, CustomizationType::SHIRT_SLEEVE,
                                        CustomizationType::PANTS, CustomizationType::SHOES}) {
                auto* part = CreateObject("Part");
                part->GetTransform().SetParent(&obj->GetTransform(), false);
                part->AddComponent<engine::MeshFilter>();
                auto* r = part->AddComponent<engine::MeshRenderer>();
                // Links a clothing type to the renderer that shows it. No such pair is added for
                // HAIR, so hair has nowhere to appear on this model.
                c->Params.push_back({t, r});
                parts[t] = r;
            }
        }
        StepFrames(1);
        return c;
    }
    // Reads the shared material, which is the object assigned from the catalogue, so its address
    // can be compared with the one Mat returns. It needs a part of that type; an unlisted type
    // would insert a null renderer and dereference it.
    engine::Material* Worn(CustomizationType t) { return parts[t]->GetSharedMaterial().get(); }
    engine::Mesh* MeshOf(CustomizationType t) {
        return parts[t]->GetGameObject().GetComponent<engine::MeshFilter>()->GetSharedMesh().get();
    }
};

TEST_F(Wardrobe, StoresTheOutfitInItsExactFormAndWearsItAfterARestart) {
    CharacterCustomizeController* model = Model();
    EXPECT_FALSE(engine::Prefs::HasKey(kKey)) << "the default is worn without writing";
    EXPECT_EQ(Worn(CustomizationType::SHIRT), Mat("TEE_WHITE").get());
    EXPECT_EQ(Worn(CustomizationType::SHIRT_SLEEVE), Mat("SLEEVE_WHITE").get());

    model->UpdateProfile(CustomizationType::SHIRT, "TEE_RED", "SLEEVE_RED");
    model->UpdateProfile(CustomizationType::PANTS, "SHORTS", "");
    model->UpdateProfile(CustomizationType::SHOES, "BOOTS", "");
    // Taken after three separate updates and compared character for character, including field
    // order and the numeric types 3, 6 and 2. Renumbering the enum or renaming a field would make
    // existing saved outfits unreadable, and this comparison would show it.
    const std::string stored = engine::Prefs::GetString(kKey);
    EXPECT_EQ(stored,
              R"({"Shirt":{"Type":3,"Id":"TEE_RED","AdditionalId":"SLEEVE_RED"},)"
              R"("Pant":{"Type":6,"Id":"SHORTS","AdditionalId":""},"Shoes":{"Type":2,"Id":"BOOTS","AdditionalId":""}})");

    model->UpdateProfile(CustomizationType::HAIR, "HAIR_BLACK", "");
    EXPECT_EQ(engine::Prefs::GetString(kKey), stored) << "hair has no slot: the text is rewritten unchanged";
    EXPECT_EQ(Worn(CustomizationType::SHIRT), Mat("TEE_RED").get());

    // The first model stays in the world, but the map is emptied so that the checks below read the
    // second model's renderers. The second one starts from the same default profile, so TEE_RED
    // can have come from preferences alone.
    parts.clear();
    CharacterCustomizeController* again = Model();
    EXPECT_EQ(Worn(CustomizationType::SHIRT), Mat("TEE_RED").get());
    EXPECT_EQ(Worn(CustomizationType::SHIRT_SLEEVE), Mat("SLEEVE_RED").get());
    EXPECT_EQ(Worn(CustomizationType::PANTS), Mat("SHORTS").get());
    // Compares the mesh as well as the material: BOOTS uses "Sphere" where the default TRAINERS
    // uses "Cube", so a model that swapped the material alone would fail.
    EXPECT_EQ(MeshOf(CustomizationType::SHOES), engine::Mesh::Load("Sphere").get());
    EXPECT_TRUE(again->IsCurrentlyEquip("BOOTS"));
    EXPECT_FALSE(again->IsCurrentlyEquip("TRAINERS"));
}

// The sleeve renderer is left as it was when the new shirt names no sleeve, so what is worn and
// what is stored differ: SLEEVE_WHITE still shows, while the saved shirt has no additional id.
TEST_F(Wardrobe, AShirtWithoutSleevesKeepsTheOldSleeveAndStoresNone) {
    CharacterCustomizeController* model = Model();
    model->UpdateProfile(CustomizationType::SHIRT, "VEST", "");
    EXPECT_EQ(Worn(CustomizationType::SHIRT), Mat("VEST").get());
    EXPECT_EQ(Worn(CustomizationType::SHIRT_SLEEVE), Mat("SLEEVE_WHITE").get());
    EXPECT_NE(engine::Prefs::GetString(kKey).find(R"("Id":"VEST","AdditionalId":"")"), std::string::npos);
}

TEST_F(Wardrobe, BadStoredTextOrIdsDressWhatTheyCanAndKeepTheText) {
    struct Case {
        const char* name;
        std::string stored;
        // The shirt material expected after dressing. Null means the slot stays bare, and the loop
        // also uses it to tell the two cases apart.
        engine::Material* shirt;
        engine::Material* pants;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"text that does not parse", "{\"Shirt\":", Mat("TEE_WHITE").get(), Mat("JEANS").get(), "does not read"},
        {"an id the catalogue lacks",
         R"({"Shirt":{"Type":3,"Id":"GONE","AdditionalId":""},"Pant":{"Type":6,"Id":"SHORTS","AdditionalId":""},)"
         R"("Shoes":{"Type":2,"Id":"BOOTS","AdditionalId":""}})",
         nullptr, Mat("SHORTS").get(), "no variant 'GONE'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy the first case sets aside as well as the main text; otherwise the second
        // case would find that leftover and fail its last check.
        engine::Prefs::DeleteAll();
        engine::Prefs::SetString(kKey, c.stored);
        LogCapture log;
        parts.clear();
        Model();
        EXPECT_TRUE(log.Contains(c.logged));
        if (c.shirt) EXPECT_EQ(Worn(CustomizationType::SHIRT), c.shirt);
        else EXPECT_EQ(Worn(CustomizationType::SHIRT), nullptr) << "the missing slot is skipped";
        EXPECT_EQ(Worn(CustomizationType::PANTS), c.pants) << "the other slots still dress";
        // A non-null shirt marks the unparsable text, where the default outfit is worn and the
        // original is copied under the second key. Text that parses but names an unknown id is no
        // reason for such a copy.
        EXPECT_EQ(engine::Prefs::HasKey("playerCustomizationData.unreadable"), c.shirt != nullptr)
            << "only an unreadable text is kept aside";
    }
}

// Adds the placed wardrobe and the objects its context switches when the player enters or leaves.
// The model is built first, so it already wears the default outfit when a test opens the screen.
class WardrobeScreen : public Wardrobe {
protected:
    CustomizationContext* context = nullptr;
    CustomizationUIManager* ui = nullptr;
    CharacterCustomizeController* model = nullptr;
    engine::GameObject *hud = nullptr, *top = nullptr, *camera = nullptr;
    engine::Transform* spot = nullptr;
    PlayerCharacterController* player = nullptr;

    void SetUp() override {
        Wardrobe::SetUp();
        model = Model();
        hud = CreateObject("HUD");
        top = CreateObject("Top");
        camera = CreateObject("Camera");
        // Starts inactive so that the camera being active after OnEnter shows that entering
        // switched it on.
        camera->SetActive(false);
        spot = CreateChildAt(nullptr, {4, 0, 2}, "spot");
        player = CreateObject("Player")->AddComponent<PlayerCharacterController>();
        // The placed wardrobe, its context pointed at this test's catalogue, model and HUD.
        auto* wardrobe = engine::Instantiate(engine::TemplateRef{"templates/world/Wardrobe.json"}, nullptr, true);
        ASSERT_TRUE(wardrobe);
        ui = wardrobe->GetComponentInChildren<CustomizationUIManager>(true);
        context = wardrobe->GetComponent<CustomizationContext>();
        ASSERT_TRUE(ui && context);
        context->CustomizationLibrary = library;
        context->UIManager = ui;
        context->targetCustomization = model;
        context->HUDCanvas = hud;
        context->CharacterCanvas = top;
        context->CustomizationCamera = camera;
        context->CustomizationSpot = spot;
        context->characterController = player;
        StepFrames(1);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> ids;
        for (const auto& cell : ui->ItemList())
            if (cell) ids.push_back(cell->ItemID());
        return ids;
    }
    // An item counts as marked when its equip marker exists and is active. Reading the markers
    // rather than the profile checks what the player would see.
    std::vector<std::string> Marked() const {
        std::vector<std::string> ids;
        for (const auto& cell : ui->ItemList())
            if (cell && cell->IsEquipObject && cell->IsEquipObject->ActiveSelf()) ids.push_back(cell->ItemID());
        return ids;
    }
};

TEST_F(WardrobeScreen, EnterListsShirtsDressesOnTapAndLeaveRestoresPlay) {
    // The second pass enters while already inside. The model must still sit under the spot, and
    // the lists checked after the loop must hold each shirt once instead of twice.
    for (int visit = 0; visit < 2; ++visit) {  // twice in a row without leaving
        context->OnEnter();
        StepFrames(1);
        EXPECT_TRUE(ui->GetGameObject().ActiveSelf());
        EXPECT_TRUE(camera->ActiveSelf());
        EXPECT_FALSE(hud->ActiveSelf());
        EXPECT_FALSE(top->ActiveSelf());
        EXPECT_TRUE(player->TemporaryDisabled);
        EXPECT_EQ(model->GetTransform().GetParent(), spot);
    }
    EXPECT_EQ(Listed(), (std::vector<std::string>{"TEE_WHITE", "TEE_RED", "VEST"}));
    EXPECT_EQ(Marked(), std::vector<std::string>{"TEE_WHITE"});

    // Cells follow catalogue order, so index 1 is TEE_RED. The tap goes through the cell's own
    // callback, which moves the mark, dresses the model and saves.
    ui->ItemList()[1]->OnClickCallback();
    EXPECT_EQ(Marked(), std::vector<std::string>{"TEE_RED"});
    EXPECT_EQ(Worn(CustomizationType::SHIRT_SLEEVE), Mat("SLEEVE_RED").get()) << "its sleeve piece comes along";
    EXPECT_NE(engine::Prefs::GetString(kKey).find("TEE_RED"), std::string::npos) << "saved at once";

    ui->OnHairCategoryCallback();
    EXPECT_EQ(Listed(), std::vector<std::string>{"HAIR_BLACK"});
    // Removes indices 4 and 5, TRAINERS and BOOTS; the end position 6 is exclusive, so HAIR
    // survives. The shoe tab must then clear the hair cell left by the previous tab.
    library->Data.erase(library->Data.begin() + 4, library->Data.begin() + 6);  // no shoes left
    ui->OnShoeCategoryCallback();
    EXPECT_TRUE(Listed().empty());

    const std::string before = engine::Prefs::GetString(kKey);
    LogCapture log;
    // An id found in no entry is reported in the log, and the saved text must come out identical
    // to the copy taken just before.
    context->OnItemSelectCallback("NOT_IN_CATALOGUE");
    EXPECT_TRUE(log.Contains("nothing saved"));
    EXPECT_EQ(engine::Prefs::GetString(kKey), before);

    // Closing through the UI undoes what entering switched, with one exception: the model is not
    // moved back to its former parent.
    ui->Close();
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_TRUE(top->ActiveSelf());
    EXPECT_FALSE(player->TemporaryDisabled);
    EXPECT_EQ(model->GetTransform().GetParent(), spot) << "the model stays at the spot";
}

TEST_F(WardrobeScreen, DuplicateVariantIdsTakeTheFirstEntryAndTheLastSleeve) {
    // Added at the end of the catalogue, after TEE, so the id TEE_RED now occurs in a shirt entry
    // and in a trousers entry. The search has to stop at the shirt, leaving JEANS in place.
    Entry("TEE2", CustomizationType::PANTS, "Sphere", {Var("TEE_RED", "IGNORED")});
    // TEE now holds TEE_RED twice, at index 1 with SLEEVE_RED and at index 3 with SLEEVE_WHITE.
    // The saved text must contain SLEEVE_WHITE, so reversing the search for the additional id
    // would change the result.
    library->Data[0].Variants.push_back(Var("TEE_RED", "SLEEVE_WHITE"));
    context->OnItemSelectCallback("TEE_RED");
    EXPECT_EQ(Worn(CustomizationType::SHIRT), Mat("TEE_RED").get()) << "the first entry is a shirt";
    EXPECT_EQ(Worn(CustomizationType::PANTS), Mat("JEANS").get());
    EXPECT_NE(engine::Prefs::GetString(kKey).find(R"("Id":"TEE_RED","AdditionalId":"SLEEVE_WHITE")"), std::string::npos)
        << "the additional id of the entry's last matching variant";
}

}  // namespace
