/*
 * Checks how content files are found, loaded and reported on. An address is resolved below the
 * root, its JSON is read into a typed asset, and the asset is cached so that later requests share
 * it. Graph files hold several entries under one address and may refer to each other in a cycle,
 * which separate files may not. The database, the layer names and the graph checks are global, so
 * tests put back what they change, and they clear the caches before reading a rewritten file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include "ContentTestTypes.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentScenes.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"

using namespace contenttest;
using engine::ContentDatabase;

namespace {

class Addresses : public ContentFixture {};

// An address is judged by its form before anything else: scenes/../data/X.json would end up inside
// the root and is refused all the same. A refusal must also come with a message.
TEST_F(Addresses, AddressesThatLeaveTheRootAreRefused) {
    ContentDatabase& db = ContentDatabase::Get();
    const char* refused[] = {
        "",          "/etc/passwd",   "../x.json", "scenes/../../x.json",   "scenes/../data/X.json",
        "a//b.json", "./data/X.json", "scenes/",   "data\\TestPistol.json", "data/\x01X.json"};
    for (const char* address : refused) {
        std::filesystem::path path;
        std::string error;
        EXPECT_FALSE(db.Resolve(address, path, error)) << address;
        EXPECT_FALSE(error.empty()) << address;
        EXPECT_FALSE(db.Exists(address)) << address;
    }
    std::filesystem::path path;
    std::string error;
    EXPECT_TRUE(db.Resolve("data/TestPistol.json", path, error)) << error;
    EXPECT_EQ(path, root_ / "data/TestPistol.json");
    EXPECT_TRUE(db.Resolve("data/NotYet.json", path, error)) << error;  // may name a file to be written
    EXPECT_FALSE(db.Exists("data/NotYet.json"));

    // A link inside content/ that leads out of it.
    const std::filesystem::path outside = root_.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "Secret.json") << R"({"type":"TestWeapon"})";
    // The address data/linked/Secret.json looks harmless as text. Only following the link shows
    // that it leads out, so Resolve has to look at the real path.
    std::filesystem::create_directory_symlink(outside, root_ / "data" / "linked");
    EXPECT_FALSE(db.Resolve("data/linked/Secret.json", path, error));
    EXPECT_NE(error.find("leaves the content folder"), std::string::npos) << error;
    std::string text;
    EXPECT_FALSE(db.ReadText("data/linked/Secret.json", text, error));
    // Through LoadAsset the same refusal becomes a null result and one logged error, where the
    // calls above hand the message back to the caller.
    LogCapture log(engine::LogLevel::Error);
    EXPECT_EQ(engine::LoadAsset<TestWeapon>("data/linked/Secret.json"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    // This folder lies beside the root, not in it, so it has to be removed separately.
    std::filesystem::remove_all(outside);
}

TEST_F(Addresses, RootAndListing) {
    ContentDatabase& db = ContentDatabase::Get();
    EXPECT_EQ(db.Root(), root_);
    // Listing gives full addresses from the root, in name order, ready to pass to a load. A folder
    // address that is refused gives an empty list, not an error.
    EXPECT_EQ(db.List("templates"),
              (std::vector<std::string>{"templates/TestCar.json", "templates/TestPoliceCar.json"}));
    EXPECT_EQ(db.List("scenes"), (std::vector<std::string>{"scenes/ContentTestCity.json"}));
    EXPECT_TRUE(db.List("../").empty());
    db.SetRoot("");
    // The variable belongs to the machine running the tests, so it is checked only where it is set
    // and not empty.
    if (const char* env = std::getenv("GRIDTOWN_CONTENT_DIR"); env && *env) {
        EXPECT_EQ(db.Root(), env);
    }
    // Get() returns one shared database, so the root is put back for whatever runs afterwards.
    db.SetRoot(root_.string());
}

class DataAssets : public ContentFixture {};

TEST_F(DataAssets, LoadedOnceAndShared) {
    auto arsenal = engine::LoadAsset<TestArsenal>("data/TestArsenal.json");
    ASSERT_NE(arsenal, nullptr);
    EXPECT_EQ(arsenal->Address(), "data/TestArsenal.json");
    // Compares pointers, not contents: a second load must return the very same object.
    EXPECT_EQ(engine::LoadAsset<TestArsenal>("data/TestArsenal.json"), arsenal);
    ASSERT_EQ(arsenal->weapons.size(), 2u);
    auto rifle = engine::LoadAsset<TestWeapon>("data/TestRifle.json");
    EXPECT_EQ(arsenal->weapons[1], rifle);  // a nested address is the same asset
    EXPECT_EQ(arsenal->favourite, rifle);
    EXPECT_EQ(rifle->displayName, "Rifle");
    EXPECT_EQ(rifle->damage, 30);
    // The rifle was asked for three times, twice through the arsenal's fields and once directly,
    // yet it was read and finished once.
    EXPECT_EQ(rifle->loadedCalls, 1);
    EXPECT_EQ(arsenal->weapons[0]->displayName, "Pistol");
    // This field keeps an address and doesn't hold a loaded object, unlike the weapons. The target
    // file must exist all the same, as a case in BrokenFilesNameTheFileAndPath shows.
    EXPECT_EQ(arsenal->pickup.address, "templates/TestCar.json");
    // Asking by the base type finds the same cached object.
    EXPECT_EQ(engine::LoadAsset<engine::Asset>("data/TestRifle.json"), rifle);

    // Asking for the wrong type fails without spoiling the cached asset.
    LogCapture log(engine::LogLevel::Error);
    EXPECT_EQ(engine::LoadAsset<TestArsenal>("data/TestRifle.json"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("data/TestRifle.json: holds a TestWeapon, not a TestArsenal"),
              std::string::npos)
        << log.lines[0];
    EXPECT_EQ(engine::LoadAsset<TestWeapon>("data/TestRifle.json"), rifle);
}

// Looking up an asset with GetLoaded doesn't load it, so the first call gives null. StartLoad has
// finished by the time it returns, which is why IsLoading is already false on the next line.
TEST_F(DataAssets, StartLoadThenPoll) {
    ContentDatabase& db = ContentDatabase::Get();
    EXPECT_EQ(db.GetLoaded("data/TestPistol.json"), nullptr);
    db.StartLoad("data/TestPistol.json");
    EXPECT_FALSE(db.IsLoading("data/TestPistol.json"));
    auto pistol = db.GetLoaded<TestWeapon>("data/TestPistol.json");
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->damage, 12);
    EXPECT_EQ(engine::LoadAsset<TestWeapon>("data/TestPistol.json"), pistol);

    LogCapture log(engine::LogLevel::Error);
    // A failed load also stops loading, so a caller that polls must treat null with IsLoading
    // false as failure, or it would wait for ever.
    db.StartLoad("data/Missing.json");
    EXPECT_FALSE(db.IsLoading("data/Missing.json"));
    EXPECT_EQ(db.GetLoaded("data/Missing.json"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

// Each text is broken in one way, and the message must name the file, the path inside it and what
// was expected. When the fault lies in a file that is referred to, both files are named.
TEST_F(DataAssets, BrokenFilesNameTheFileAndPath) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type":"TestWeapon","fields":{"damage":"lots"}})",
         "data/Bad.json: fields.damage: expected integer, got string"},
        {R"({"type":"TestWeapon","fields":{"dmg":1}})",
         "data/Bad.json: fields.dmg: unknown field 'dmg' for TestWeapon"},
        {R"({"type":"TestWeapon","fields":[]})", "data/Bad.json: fields: expected object, got array"},
        {R"({"type":"TestWeapon","extra":1})", "data/Bad.json: extra: unknown key 'extra'"},
        {R"({"type":"TestGun"})", "data/Bad.json: type: unknown asset type 'TestGun'"},
        {R"({"type":"TestMover"})", "data/Bad.json: type: unknown asset type 'TestMover'"},
        {R"({"fields":{}})", "data/Bad.json: type: missing \"type\""},
        {R"({"type":"TestArsenal","fields":{"weapons":["data/TestArsenal.json"]}})",
         "data/Bad.json: fields.weapons[0]: data/TestArsenal.json: holds a TestArsenal, not a TestWeapon"},
        {R"({"type":"TestArsenal","fields":{"pickup":"templates/Gone.json"}})",
         "data/Bad.json: fields.pickup: no template file 'templates/Gone.json'"},
        {"{\"type\":\"TestWeapon\",\n\"fields\":{\"damage\":1", "data/Bad.json: parse error at line 2"},
    };
    for (const Case& c : cases) {
        Write("data/Bad.json", c.text);
        // The cases all use the same address, so the caches are cleared to make sure that the text
        // just written is the one read.
        ContentDatabase::Get().ClearCaches();
        std::string error;
        EXPECT_EQ(ContentDatabase::Get().LoadAsset("data/Bad.json", engine::Asset::StaticType(), error),
                  nullptr)
            << c.text;
        // Only part of the message is compared, so wording after the expected text, such as the
        // details of a parse error, may vary.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n" << error;
    }
}

// Separate files must not refer to each other in a circle: LinkA needs LinkB, which needs LinkA
// again before it is finished. The message spells out that chain. A file naming itself is the
// shortest case.
TEST_F(DataAssets, CyclesAreRefused) {
    Write("data/LinkA.json", R"({"type":"TestLink","fields":{"next":"data/LinkB.json"}})");
    Write("data/LinkB.json", R"({"type":"TestLink","fields":{"next":"data/LinkA.json"}})");
    Write("data/LinkSelf.json", R"({"type":"TestLink","fields":{"next":"data/LinkSelf.json"}})");
    Write("data/LinkEnd.json", R"({"type":"TestLink","fields":{"next":null}})");
    Write("data/LinkChain.json", R"({"type":"TestLink","fields":{"next":"data/LinkEnd.json"}})");
    std::string error;
    EXPECT_EQ(ContentDatabase::Get().LoadAsset("data/LinkA.json", TestLink::StaticType(), error), nullptr);
    EXPECT_NE(error.find("cycle: data/LinkA.json -> data/LinkB.json -> data/LinkA.json"), std::string::npos)
        << error;
    EXPECT_EQ(ContentDatabase::Get().LoadAsset("data/LinkSelf.json", TestLink::StaticType(), error), nullptr);
    EXPECT_NE(error.find("cycle"), std::string::npos) << error;
    // A chain that ends in null is fine, and loading it after the failures shows that they left
    // nothing behind that blocks a later load.
    auto chain = engine::LoadAsset<TestLink>("data/LinkChain.json");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->next, engine::LoadAsset<TestLink>("data/LinkEnd.json"));
}

class LayerSettings : public ContentFixture {};

TEST_F(LayerSettings, InstallNamesTheLayers) {
    engine::World world;
    // Installing content applies the layer file to the global table. Layer 10 has no name there,
    // so it gives an empty string, not an error.
    EXPECT_TRUE(engine::InstallContent(world));
    EXPECT_EQ(engine::Layers::NameToLayer("Vehicle"), 8);
    EXPECT_EQ(engine::Layers::NameToLayer("Pedestrian"), 9);
    EXPECT_EQ(engine::Layers::NameToLayer("Water"), 4);
    EXPECT_EQ(engine::Layers::LayerToName(10), "");
}

// A layer file counts as a whole or not at all. Three of the cases have a valid Car at index 1,
// yet Car must stay unknown afterwards, so nothing may be applied before the entire file has been
// checked.
TEST_F(LayerSettings, BrokenFilesKeepTheDefaults) {
    std::string tooMany = R"({"layers":[)";
    // Writes 33 names, L0 to L32, one more than the limit. The comma goes before every name but
    // the first.
    for (int i = 0; i < 33; ++i) tooMany += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    tooMany += "]}";
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {tooMany, "data/Layers.json: layers: at most 32 layers, got 33"},
        {R"({"layers":["Default","Car","Car"]})",
         "data/Layers.json: layers[2]: layer name 'Car' is used twice"},
        {R"({"layers":["Default",5,"Car"]})", "data/Layers.json: layers[1]: expected string, got number"},
        {R"({"layers":["Default","Car"],"sorting":[]})", "data/Layers.json: sorting: unknown key 'sorting'"},
        {R"({"layers":"Default"})", "data/Layers.json: layers: expected array, got string"},
        {R"(["Default"])", "data/Layers.json: expected object"},
    };
    for (const Case& c : cases) {
        Write(engine::kLayerSettingsAddress, c.text);
        std::string error;
        EXPECT_FALSE(engine::ApplyLayerSettings(error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n" << error;
        EXPECT_EQ(engine::Layers::NameToLayer("Car"), -1);
        EXPECT_EQ(engine::Layers::NameToLayer("UI"), 5);
    }
    // A missing file is not a fault, unlike a broken one: the call succeeds and the default names
    // stay.
    std::filesystem::remove(root_ / engine::kLayerSettingsAddress);
    std::string error;
    EXPECT_TRUE(engine::ApplyLayerSettings(error));
    EXPECT_EQ(engine::Layers::NameToLayer("Ignore Raycast"), 2);
}

// Joins the problems into one text. No problems gives an empty string, and a failed comparison
// prints the whole report.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// No fixture is used here, so the test sets the root itself and puts root and layers back at the
// end.
TEST(AllContent, EveryFixtureFileLoadsAndABrokenOneIsReported) {
    ContentDatabase::Get().SetRoot(FixtureRoot().string());
    EXPECT_EQ(Lines(engine::CheckAllContent()), "");
    EXPECT_EQ(ContentDatabase::Get().List().size(), 7u);

    const std::filesystem::path root = std::filesystem::temp_directory_path() / "gridtown-allcontent-broken";
    // An aborted run may have left this folder behind, and the copy would fail on files that
    // already exist.
    std::filesystem::remove_all(root);
    std::filesystem::copy(FixtureRoot(), root, std::filesystem::copy_options::recursive);
    // Two faults in two files: an unknown field inside a template and a file that doesn't parse.
    // Both must be reported, so the check has to go on after the first one.
    std::ofstream(root / "templates/TestBroken.json")
        << R"({"root":{"components":[{"type":"TestMover","fields":{"x":1}}]}})";
    std::filesystem::create_directories(root / "ui");
    std::ofstream(root / "ui/Menu.json") << "{";
    ContentDatabase::Get().SetRoot(root.string());
    const std::string report = Lines(engine::CheckAllContent());
    EXPECT_NE(report.find("templates/TestBroken.json: root.components[0].fields.x: unknown field"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("ui/Menu.json: parse error"), std::string::npos) << report;
    ContentDatabase::Get().SetRoot("");
    engine::Layers::ResetToDefaults();
    std::filesystem::remove_all(root);
}

}  // namespace

namespace {

class Graphs : public ContentFixture {};

// Inside one file an entry names another by its id in a ref or by the file's full address with #
// and the id. Both forms must lead to the same objects, so a and b point at each other although
// they are written differently.
TEST_F(Graphs, EntriesReferToEachOtherInACycleAndOtherFilesNameThemByHash) {
    Write("data/graphs/Loop.json", R"({"entries": [
        {"id": "a", "type": "TestLink", "fields": {"next": {"ref": "b"}}},
        {"id": "b", "type": "TestLink", "fields": {"next": "data/graphs/Loop.json#a"}},
        {"id": "self", "type": "TestLink", "fields": {"next": {"ref": "self"}}}]})");
    Write("data/graphs/Outside.json", R"({"entries": [
        {"id": "entry", "type": "TestLink", "fields": {"next": "data/graphs/Loop.json#b"}}]})");
    // Shows whether the graph is still alive once the pointers in the inner block are gone,
    // without keeping it alive itself.
    std::weak_ptr<TestLink> weakA;
    {
        auto a = engine::LoadAsset<TestLink>("data/graphs/Loop.json#a");
        ASSERT_NE(a, nullptr);
        auto b = engine::LoadAsset<TestLink>("data/graphs/Loop.json#b");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->next.get(), b.get());
        EXPECT_EQ(b->next.get(), a.get());
        EXPECT_EQ(engine::LoadAsset<TestLink>("data/graphs/Loop.json#self")->next.get(),
                  engine::LoadAsset<TestLink>("data/graphs/Loop.json#self").get());
        EXPECT_EQ(a->Address(), "data/graphs/Loop.json#a");
        auto outside = engine::LoadAsset<TestLink>("data/graphs/Outside.json#entry");
        ASSERT_NE(outside, nullptr);
        EXPECT_EQ(outside->next, b);
        EXPECT_TRUE(ContentDatabase::Get().IsGraphFile("data/graphs/Loop.json"));
        EXPECT_FALSE(ContentDatabase::Get().IsGraphFile("data/TestRifle.json"));
        weakA = a;
    }
    // Holding nothing but an entry from outside keeps its whole graph; the cycle owns nothing.
    auto outside = engine::LoadAsset<TestLink>("data/graphs/Outside.json#entry");
    ContentDatabase::Get().ClearCaches();
    EXPECT_FALSE(weakA.expired());
    // The trace is b, then a, then b again, so the cycle still works after the caches were
    // cleared.
    EXPECT_EQ(outside->next->next->next, outside->next);
    // This was the last pointer from outside. a must go although b still points at it, so links
    // within a graph can't be owning ones, or the two would keep each other alive.
    outside.reset();
    EXPECT_TRUE(weakA.expired());
}

// Problems are collected over the entire file, so one attempt reports five of them. Entry w is
// valid by itself and is there to be referred to with the wrong type; it doesn't save the file,
// and LoadGraph returns null.
TEST_F(Graphs, BadEntriesFailTheWholeFileWithFileAndPath) {
    Write("data/graphs/Bad.json", R"({"entries": [
        {"id": "a", "type": "TestLink", "fields": {"next": {"ref": "missing"}}},
        {"id": "w", "type": "TestWeapon"},
        {"id": "b", "type": "TestLink", "fields": {"next": {"ref": "w"}}},
        {"id": "a", "type": "TestLink"},
        {"type": "TestLink"},
        {"id": "c", "type": "NoSuchType"}]})");
    std::string error;
    EXPECT_EQ(ContentDatabase::Get().LoadGraph("data/graphs/Bad.json", error), nullptr);
    const char* expected[] = {
        "data/graphs/Bad.json: entries[0].fields.next: entry 'a' names 'missing', which this file does not hold",
        "data/graphs/Bad.json: entries[2].fields.next: entry 'b' names 'w', a TestWeapon, not a TestLink",
        "entries[3].id: entry id 'a' is used twice",
        "entries[4].id: every entry needs an \"id\"",
        "entries[5].type: unknown asset type 'NoSuchType'"};
    for (const char* e : expected) EXPECT_NE(error.find(e), std::string::npos) << e << "\nin:\n" << error;
    // Five problems still make one log entry when the file is loaded through an address.
    LogCapture log(engine::LogLevel::Error);
    EXPECT_EQ(engine::LoadAsset<TestLink>("data/graphs/Bad.json#a"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

// Four ways to name something wrongly. In the first, One.json#x needs Two.json#y, which needs
// One.json#x again: a cycle is allowed only within one file. The others are an unknown id, a graph
// file named without an id, and a ref in a file that has no entries.
TEST_F(Graphs, MisnamedReferencesAreRefused) {
    Write("data/graphs/One.json", R"({"entries": [{"id": "x", "type": "TestLink", "fields": {"next": "data/graphs/Two.json#y"}}]})");
    Write("data/graphs/Two.json", R"({"entries": [{"id": "y", "type": "TestLink", "fields": {"next": "data/graphs/One.json#x"}}]})");
    Write("data/graphs/Good.json", R"({"entries": [{"id": "x", "type": "TestLink"}]})");
    Write("data/PlainLink.json", R"({"type": "TestLink", "fields": {"next": {"ref": "x"}}})");
    struct Case {
        const char* address;
        const char* reason;
    } cases[] = {
        {"data/graphs/One.json#x", "assets refer to each other in a cycle"},  // across files
        {"data/graphs/Good.json#nope", "no entry 'nope'"},
        {"data/graphs/Good.json", "is a graph file"},
        {"data/PlainLink.json", "this file is not one"},
    };
    for (const Case& c : cases) {
        ContentDatabase::Get().ClearCaches();
        std::string error;
        EXPECT_EQ(ContentDatabase::Get().LoadAsset(c.address, TestLink::StaticType(), error), nullptr) << c.address;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.address << ": " << error;
    }
}

TEST_F(Graphs, ChecksSeeTheWholeGraph) {
    // A check stays registered for the life of the process, so the flag keeps a repeated run of
    // this test from adding it twice.
    static bool installed = false;
    if (!installed) {
        installed = true;
        ContentDatabase::AddGraphCheck([](const engine::AssetGraph& graph, engine::ReadContext& ctx) {
            // The check also runs for graphs loaded by other tests, so it must ignore every
            // address but its own.
            if (graph.address != "data/graphs/Checked.json") return;
            if (graph.entries.size() > 1) ctx.Error("too many entries");
        });
    }
    Write("data/graphs/Checked.json", R"({"entries": [{"id": "a", "type": "TestLink"}, {"id": "b", "type": "TestLink"}]})");
    std::string error;
    // Both entries are valid one by one. The load fails only because the check, which sees the
    // finished graph, reported an error.
    EXPECT_EQ(ContentDatabase::Get().LoadGraph("data/graphs/Checked.json", error), nullptr);
    EXPECT_NE(error.find("too many entries"), std::string::npos) << error;
}

}  // namespace
