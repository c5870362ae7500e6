/*
 * Checks the shipped JSON content for agreement between the logger tables in the city scene and
 * the ids used by the navigation, teleport, mission and mini-game data. Each test finds a logger's
 * fields by component type with FieldsOf, collects its mapped ids, and compares them with the ids
 * read from the other files. No game component is created; the files are read straight from the
 * content root. Sets and maps expose duplicates through the result of insert or emplace, or
 * through a size comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentDatabase.h"

namespace {

using nlohmann::json;

json Read(const std::string& file) {
    // A file that can't be opened records a failure and yields an empty object, so the caller goes
    // on; malformed JSON makes parse throw.
    std::ifstream in(engine::ContentDatabase::Get().Root() / file);
    EXPECT_TRUE(in) << file;
    return in ? json::parse(in) : json::object();
}

// The fields of the first component of that type anywhere in the file.
json FieldsOf(const json& node, const std::string& type) {
    // Searches depth first and stops at the first match. Objects are walked in the library's
    // sorted key order, not file order. Null means that no such component was found, while a
    // component without fields gives an empty object, so callers can tell the two apart.
    if (node.is_object()) {
        if (node.value("type", "") == type) return node.value("fields", json::object());
        for (const auto& [key, value] : node.items())
            if (json f = FieldsOf(value, type); !f.is_null()) return f;
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (json f = FieldsOf(value, type); !f.is_null()) return f;
    }
    return nullptr;
}

std::set<std::string> NavigationIds() {
    // Being a set, this drops repeated ids, so its size is the number of distinct destinations.
    std::set<std::string> ids;
    const json data = Read("data/NavigationInfoData.json");
    for (const auto& place : data["fields"]["Map"]) ids.insert(place["idNav"].get<std::string>());
    return ids;
}

class ContentMappings : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object per test, so the scene is parsed again for each one.
    json city = Read("scenes/City.json");
};

TEST_F(ContentMappings, EveryNavigationDestinationIsMappedOnceAndNothingElse) {
    // A multiset keeps repeats that the set comparison below would hide. With GYM, GYM and HIDEOUT
    // mapped against two known ids, the sets are equal but the sizes are 3 and 2.
    std::multiset<std::string> mapped;
    const json navigation = FieldsOf(city, "LogNavigation");
    for (const auto& m : navigation["mappings"]) mapped.insert(m["id"].get<std::string>());
    EXPECT_EQ(std::set<std::string>(mapped.begin(), mapped.end()), NavigationIds());
    EXPECT_EQ(mapped.size(), NavigationIds().size()) << "a destination mapped twice";
    const json phone = FieldsOf(city, "LogPhoneInteraction");
    // Checked one way: each phone key must be a known destination, but a destination may be absent
    // from the phone's table.
    for (const auto& m : phone["maps"])
        EXPECT_TRUE(NavigationIds().count(m["RawKey"].get<std::string>())) << m["RawKey"];
}

TEST_F(ContentMappings, TeleportPlacesCoverEveryLandmarkOfTheDoors) {
    std::set<int> mapped;
    const json teleports = FieldsOf(city, "LogTeleportCallback");
    for (const auto& m : teleports["maps"])
        EXPECT_TRUE(mapped.insert(m["id"].get<int>()).second);
    // Each entry in this folder is parsed as a door, so it must hold nothing but JSON files.
    for (const auto& entry : std::filesystem::directory_iterator(engine::ContentDatabase::Get().Root() / "data/teleports")) {
        // Not const on purpose: on a mutable value a missing "fields" becomes null, for which
        // contains returns false, and the door is skipped.
        json door = Read("data/teleports/" + entry.path().filename().string());
        if (!door["fields"].contains("idLandMark")) continue;
        EXPECT_TRUE(mapped.count(door["fields"]["idLandMark"].get<int>())) << entry.path();
    }
}

TEST_F(ContentMappings, EverySideMissionHasOneKindAndTheTaxiLoggerNamesTheTaxiJob) {
    std::map<std::string, std::string> kinds;  // mission id -> data type
    const json all = Read("data/missions/AllSideMissions.json");
    for (const auto& file : all["fields"]["listMissionData"]) {
        json mission = Read(file.get<std::string>());
        kinds[mission["fields"]["missionId"].get<std::string>()] = mission["type"].get<std::string>();
    }
    // The city's mission points carry their own mission assets.
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::ContentDatabase::Get().Root() / "data/missions/points")) {
        json mission = Read("data/missions/points/" + entry.path().filename().string());
        kinds[mission["fields"]["missionId"].get<std::string>()] = mission["type"].get<std::string>();
    }
    // Several raw ids can share one kind, but an id listed twice makes emplace report false and
    // fails the test.
    std::map<std::string, int> mapped;
    const json missions = FieldsOf(city, "LogGameEventMission");
    for (const auto& m : missions["maps"])
        for (const auto& id : m["RawMissionID"])
            EXPECT_TRUE(mapped.emplace(id.get<std::string>(), m["MissionID"].get<int>()).second) << id;
    // The activity's kinds: kill 0, go to 1, survival 2, taxi 3.
    const std::map<std::string, int> kindOfData = {
        {"KillTargetData", 0}, {"GotoDestinationData", 1}, {"SurvivalData", 2}, {"DestinationEscortData", 3}};
    for (const auto& [id, type] : kinds) {
        // This must stop the test before mapped[id] runs. Indexing an absent id would insert it
        // with 0, which is the value for kill missions, and would also upset the size check below.
        ASSERT_TRUE(mapped.count(id)) << id << " has no kind";
        // A data type outside the table makes at() throw, so a new kind of mission fails here
        // until it is added.
        EXPECT_EQ(mapped[id], kindOfData.at(type)) << id;
    }
    // The loop has shown that each known mission is mapped, so equal sizes leave no room for extra
    // ids.
    EXPECT_EQ(mapped.size(), kinds.size()) << "a mapped id that is no side mission";
    const std::string taxi = FieldsOf(city, "LogJobTaxiEvent")["IdMission"].get<std::string>();
    // If the taxi id belongs to no mission, indexing gives an empty string and the comparison
    // fails.
    EXPECT_EQ(kinds[taxi], "DestinationEscortData");
}

TEST_F(ContentMappings, EachPlacedMiniGameHasItsOwnIdAndItsOwnKind) {
    struct Game {
        const char* file;
        const char* type;
        const char* field;
        int kind;  // dance 0, flappy 1, plane shooter 2, push-up 3, range 4
    };
    // The id's key is spelled "ID" in some components and "id" in others, and the JSON lookup is
    // case-sensitive, so each row names its own.
    const Game games[] = {
        {"templates/minigames/dance/DanceGame.json", "DanceStageManager", "ID", 0},
        {"templates/minigames/flappy_game/FlappyGame.json", "FlappyGame.MinigameController", "id", 1},
        {"templates/minigames/plane_shooter/PlaneShooter.json", "MinigameController", "id", 2},
        {"templates/minigames/gym/PushUpRace.json", "WorkoutGameManager", "ID", 3},
        {"templates/minigames/shooting_range/ShootingRange.json", "ShootingChallengeHandler", "id", 4},
    };
    std::map<int, int> mapped;
    const json minigames = FieldsOf(city, "LogMinigameCallback");
    for (const auto& m : minigames["maps"])
        EXPECT_TRUE(mapped.emplace(m["RawMinigameId"].get<int>(), m["MapId"].get<int>()).second);
    std::set<int> ids;
    for (const Game& g : games) {
        const json fields = FieldsOf(Read(g.file), g.type);
        // A component that isn't found comes back as null, so this stops the test before the field
        // is read.
        ASSERT_TRUE(fields.is_object() && fields.contains(g.field)) << g.file;
        const int id = fields[g.field].get<int>();
        EXPECT_TRUE(ids.insert(id).second) << g.file << " shares id " << id;
        ASSERT_TRUE(mapped.count(id)) << g.file;
        EXPECT_EQ(mapped[id], g.kind) << g.file;
    }
}

}  // namespace
