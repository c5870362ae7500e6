/*
 * Pins down the JSON form of registered records: exact text when writing, tolerance when reading,
 * and no partial change when a read fails. The sample types cover inheritance, an enum, a vector
 * type, nested records and a record that cannot be copied, and their GT_DEFINE_TYPE blocks list
 * the fields the JSON functions see. Sample() and kSampleJson describe the same record, so many
 * tests detect an unwanted change by writing the record out again and comparing the text.
 */
#include "engine/prefs/JsonRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace gridtown_json_test {

// The values skip 1, so a test can tell that JSON holds the enum's value: Angry is written as 2,
// not as its position 1.
enum class Mood { Calm = 0, Angry = 2 };

struct Waypoint {
    GT_RECORD(Waypoint)
public:
    glm::vec3 position{0};
    float wait = 0;
};

class SaveBase : public engine::Record {
    GT_TYPE(SaveBase, engine::Record)
public:
    int version = 1;
    std::string name;
};

class PlayerSave : public SaveBase {
    GT_TYPE(PlayerSave, SaveBase)
public:
    int coins = 0;
    float health = 100;
    glm::vec3 home{0};
    Mood mood = Mood::Calm;
    std::vector<Waypoint> route;
    std::vector<std::string> tags;
};

// Owns a record, so it cannot be copied.
struct Slot {
    GT_RECORD(Slot)
public:
    int index = 0;
    std::string label = "empty";
    std::unique_ptr<SaveBase> save;
};

// The text lists fields in the order they are registered here, so reordering these calls breaks
// the expected strings below.
GT_DEFINE_TYPE(Waypoint, "test.json.Waypoint") {
    t.Field("position", &Waypoint::position).Field("wait", &Waypoint::wait);
}
GT_DEFINE_TYPE(SaveBase, "test.json.SaveBase") {
    t.Field("version", &SaveBase::version).Field("name", &SaveBase::name);
}
// Only the class's own fields are listed. The version and name fields come from SaveBase's
// registration and are written ahead of these.
GT_DEFINE_TYPE(PlayerSave, "test.json.PlayerSave") {
    t.Field("coins", &PlayerSave::coins)
        .Field("health", &PlayerSave::health)
        .Field("home", &PlayerSave::home)
        .Field("mood", &PlayerSave::mood)
        .Field("route", &PlayerSave::route)
        .Field("tags", &PlayerSave::tags);
}
GT_DEFINE_TYPE(Slot, "test.json.Slot") {
    t.Field("index", &Slot::index).Field("label", &Slot::label).Field("save", &Slot::save);
}

namespace {

using engine::FromJson;
using engine::FromJsonOverwrite;
using engine::ToJson;

constexpr const char* kDefaultJson =
    R"({"version":1,"name":"","coins":0,"health":100,"home":{"x":0,"y":0,"z":0},)"
    R"("mood":0,"route":[],"tags":[]})";

// Each field differs from its default, so a lost or reset field shows up in the text. The values
// include quotes that need escaping, a negative number, a fraction a float cannot hold exactly and
// an empty tag.
PlayerSave Sample() {
    PlayerSave p;
    p.version = 3;
    p.name = "Ada \"the\" driver";
    p.coins = -42;
    p.health = 0.1f;
    p.home = {1, 2.5f, -3};
    p.mood = Mood::Angry;
    p.route = {{{0, 0, 0}, 1.25f}, {{4, 5, 6}, 0}};
    p.tags = {"a", ""};
    return p;
}

// The health of 0.1f appears as 0.1, a short form that reads back to the same float, not as the
// longer decimal expansion of its stored value.
constexpr const char* kSampleJson =
    R"({"version":3,"name":"Ada \"the\" driver","coins":-42,"health":0.1,"home":{"x":1,"y":2.5,"z":-3},)"
    R"("mood":2,"route":[{"position":{"x":0,"y":0,"z":0},"wait":1.25},)"
    R"({"position":{"x":4,"y":5,"z":6},"wait":0}],)"
    R"("tags":["a",""]})";

TEST(JsonRecordTest, WritesCompactTextBaseFieldsFirst) {
    EXPECT_EQ(ToJson(PlayerSave{}), kDefaultJson);
    EXPECT_EQ(ToJson(Sample()), kSampleJson);
    // Through a base reference the whole record is written, not only its base part.
    PlayerSave sample = Sample();
    const SaveBase& base = sample;
    EXPECT_EQ(ToJson(base), kSampleJson);
    EXPECT_EQ(ToJson(SaveBase{}), R"({"version":1,"name":""})");
}

TEST(JsonRecordTest, ReadsBackWhatItWrites) {
    PlayerSave read;
    std::string error;
    ASSERT_TRUE(FromJson(kSampleJson, read, &error)) << error;
    EXPECT_EQ(ToJson(read), kSampleJson);
    EXPECT_EQ(read.health, 0.1f);
    ASSERT_EQ(read.route.size(), 2u);
    EXPECT_EQ(read.route[1].position, glm::vec3(4, 5, 6));
}

TEST(JsonRecordTest, ReadIsLenient) {
    // Unknown keys (even nested) are skipped, missing ones keep the defaults, integral numbers may
    // carry a fraction, and a vector may be partial or written as an array.
    const char* text = R"({"coins":3.0,"mood":2.0,"added":{"deep":[1,{"x":2}]},"home":{"y":7,"w":1},)"
                       R"("route":[{"wait":2,"speed":9},{"position":[1,2,3]}],"version":-1.0})";
    // Starts from a filled record, so any old value that survived FromJson would be noticed.
    PlayerSave p = Sample();
    std::string error;
    ASSERT_TRUE(FromJson(text, p, &error)) << error;
    EXPECT_EQ(p.coins, 3);
    EXPECT_EQ(p.mood, Mood::Angry);
    EXPECT_EQ(p.version, -1);
    // Only y was given: x and z take the default 0 rather than the sample's 1 and -3, and the
    // unknown w is skipped.
    EXPECT_EQ(p.home, glm::vec3(0, 7, 0));
    EXPECT_EQ(p.name, "");  // FromJson starts from a new record, not from p
    EXPECT_EQ(p.health, 100);
    EXPECT_TRUE(p.tags.empty());
    ASSERT_EQ(p.route.size(), 2u);
    EXPECT_EQ(p.route[0].wait, 2);
    EXPECT_EQ(p.route[0].position, glm::vec3(0));
    EXPECT_EQ(p.route[1].position, glm::vec3(1, 2, 3));
}

TEST(JsonRecordTest, OverwriteKeepsFieldsNotInTheText) {
    PlayerSave p = Sample();
    std::string error;
    ASSERT_TRUE(FromJsonOverwrite(R"({"coins":7,"home":{"z":9},"tags":[]})", p, &error)) << error;
    EXPECT_EQ(p.coins, 7);
    // Merging goes inside the vector: only z was in the text, so (1, 2.5, -3) becomes (1, 2.5, 9).
    // An array that is present replaces the old one, so the empty tags list clears the two sample
    // tags.
    EXPECT_EQ(p.home, glm::vec3(1, 2.5f, 9));
    EXPECT_TRUE(p.tags.empty());
    EXPECT_EQ(p.name, Sample().name);
    EXPECT_EQ(p.route.size(), 2u);
}

struct BadCase {
    const char* text;
    const char* mentions;  // part of the error
};

// The rows go from text that does not parse, through roots that are not objects, to fields of the
// wrong kind. A fraction such as 3.5 is refused for an int though 3.0 is accepted, and 1e12 is
// beyond the int range of about 2.1e9. A vector written as an array needs all its parts, while an
// object may leave some out. Errors inside a list name the element, so the second waypoint gives
// "route[1].wait".
const BadCase kBadCases[] = {
    {"", ""},
    {"{\"coins\":", ""},
    {"not json", ""},
    {"[1,2]", "object"},
    {"null", "object"},
    {R"({"coins":"many"})", "coins"},
    {R"({"coins":3.5})", "coins"},
    {R"({"coins":1e12})", "coins"},
    {R"({"name":5})", "name"},
    {R"({"mood":"Angry"})", "mood"},
    {R"({"home":[1,2]})", "home"},
    {R"({"home":{"x":"left"}})", "home"},
    {R"({"route":{}})", "route"},
    {R"({"route":[{"wait":1},{"wait":"x"}]})", "route[1].wait"},
    {R"({"tags":[1]})", "tags"},
    // A good field before the bad one must not land either.
    {R"({"coins":5,"name":"Bob","health":true})", "health"},
};

TEST(JsonRecordTest, FailedReadReportsAndLeavesTheRecordUnchanged) {
    for (const auto& c : kBadCases) {
        SCOPED_TRACE(c.text);
        PlayerSave p = Sample();
        std::string error;
        EXPECT_FALSE(FromJson(c.text, p, &error));
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(ToJson(p), kSampleJson);

        // Cleared so that the message of the first call cannot pass for one from the second.
        error.clear();
        EXPECT_FALSE(FromJsonOverwrite(c.text, p, &error));
        EXPECT_NE(error, "");
        EXPECT_EQ(ToJson(p), kSampleJson);
        EXPECT_FALSE(FromJson(c.text, p));  // no error out-parameter is fine too
    }
}

// Writing through a base reference gives the whole record, but reading through one is refused when
// the object is really a derived type. The error names the actual type, and the record stays as it
// was.
TEST(JsonRecordTest, RefusesToReadADerivedRecordThroughItsBase) {
    PlayerSave p = Sample();
    SaveBase& base = p;
    std::string error;
    EXPECT_FALSE(FromJson(R"({"version":9})", base, &error));
    EXPECT_NE(error.find("test.json.PlayerSave"), std::string::npos) << error;
    EXPECT_FALSE(FromJsonOverwrite(R"({"version":9})", base, &error));
    EXPECT_EQ(ToJson(p), kSampleJson);
}

// The unchanged-on-failure rule also holds where a spare copy of the record cannot be made. In the
// first text index is valid and comes before the bad label, yet it must still be 4 afterwards.
TEST(JsonRecordTest, OverwriteOfARecordThatCannotBeCopied) {
    Slot slot;
    slot.index = 4;
    slot.label = "garage";
    std::string error;
    EXPECT_FALSE(FromJsonOverwrite(R"({"index":5,"label":6})", slot, &error));
    EXPECT_EQ(slot.index, 4);
    EXPECT_EQ(slot.label, "garage");
    ASSERT_TRUE(FromJsonOverwrite(R"({"index":5})", slot, &error)) << error;
    EXPECT_EQ(slot.index, 5);
    EXPECT_EQ(slot.label, "garage");
}

}  // namespace
}  // namespace gridtown_json_test
