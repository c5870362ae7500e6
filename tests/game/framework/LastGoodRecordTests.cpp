/*
 * Checks that a damaged save still gives the player their good data. Each StoredForm pairs a good
 * text with a function that starts its reader and returns the object to destroy and a check to
 * run. Prepare writes the text to disk, damages the file and installs the store; only then may the
 * reader start, so that it meets the damage on its first read. The second test covers the case
 * where the copy is as unreadable as the record, and a new profile has to begin.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs/JsonRecord.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/framework/util/GameConstant.h"
#include "game/framework/SettingManager.h"
#include "tests/engine/prefs/PrefsTestUtil.h"
#include "tests/game/framework/SavedStateTestUtil.h"

namespace {

using engine::testing::LogCapture;
using engine::testing::ReadFile;
using engine::testing::TempDir;
using engine::testing::WriteFile;

// One stored form: its key, a good text, how the game starts reading it, and what the game holds
// once it read the good text.
struct StoredForm {
    const char* name;
    const char* key;
    std::string good;
    // Adds the reader; gives the object to destroy afterwards and the check.
    std::function<std::pair<engine::GameObject*, std::function<bool()>>()> start;
};

// TextByte leaves a database that opens but holds a record that does not parse, so the recovery is
// per key. DatabasePage breaks the file itself, so the whole database has to come back from the
// copy.
enum class Damage { TextByte, DatabasePage };

class LastGoodRecord : public SavedStateTest {
protected:
    // Writes the good text into a database with a last-good copy, damages it, installs the store.
    void Prepare(const StoredForm& form, Damage damage) {
        {
            auto store = engine::PreferenceStore::Open(Path());
            store->SetString(form.key, form.good);
            ASSERT_TRUE(store->Save());  // the session's first commit also makes the copy
        }  // closing folds the WAL into the database file
        // The raw bytes are read only after the block above has closed the store; before that, the
        // newest text could still be in the WAL and not in this file.
        std::string bytes = ReadFile(Path());
        if (damage == Damage::TextByte) {
            // '{' becomes '[': the database is sound, the record is not.
            const size_t at = bytes.find(form.good);
            // The search works only while the text lies in the file as one unbroken run of bytes.
            ASSERT_NE(at, std::string::npos);
            // 0x7b ^ 0x20 is 0x5b, so one character changes and the length does not; the sizes the
            // database keeps for the row stay right.
            bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        } else {
            ASSERT_GT(bytes.size(), 4096u);
            // Flipping all eight bits changes the byte whatever its value was.
            bytes[4096] = static_cast<char>(bytes[4096] ^ 0xff);  // the b-tree page's type
        }
        WriteFile(Path(), bytes);
        engine::Prefs::Install(engine::PreferenceStore::Open(Path()));
    }
    std::string Path() const { return dir_ / "prefs.db"; }
    TempDir dir_;
};

// shirt_02 and the 777 coins are what the check looks for, because a newly started profile holds
// neither and so cannot pass for the recovered one.
PlayerProfile GoodProfile() {
    PlayerProfile p;
    p.inventories = {"hair_01", "shirt_01", "shirt_02"};
    p.playerCurrencies = {{"COIN_TYPE", 777}, {"GEM_TYPE", 3}};
    return p;
}

TEST_F(LastGoodRecord, ADamagedRecordOrDatabaseIsReadFromTheLastGoodCopy) {
    MissionTutorialProgress tutorial;
    tutorial.FinishMainMenuTutorial = true;
    tutorial.FinishMissions = {"m1"};
    const StoredForm forms[] = {
        {"profile", ProgressManager::PLAYER_DATA, engine::ToJson(GoodProfile()),
         [this] {
             auto* pm = AddProgressManager();
             return std::pair{managers, std::function<bool()>([pm] {
                                  return pm->IsHaveItem("shirt_02") &&
                                         pm->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount == 777;
                              })};
         }},
        {"tutorial progress", "TUTORIAL_PROGRESS", engine::ToJson(tutorial),
         [this] {
             engine::GameObject* go = CreateObject("Store");
             auto* store = go->AddComponent<AchievementRewardManager>();
             store->bridgeKey = "TUTORIAL_PROGRESS";
             return std::pair{go, std::function<bool()>([store] {
                                  const MissionTutorialProgress* p = store->SubMissionTutorialProgress();
                                  return p && p->FinishMainMenuTutorial &&
                                         p->FinishMissions == std::vector<std::string>{"m1"};
                              })};
         }},
        {"settings", GameConstant::SettingKey, engine::ToJson(SettingPreset::All(2)),
         [this] {
             engine::GameObject* go = CreateObject("Settings");
             auto* m = go->AddComponent<SettingManager>();
             return std::pair{go, std::function<bool()>([m] {
                                  // Comparing the written texts covers each field that is stored,
                                  // without needing an equality operator on the preset.
                                  return engine::ToJson(m->CurrentPreset()) == engine::ToJson(SettingPreset::All(2));
                              })};
         }},
    };
    for (const StoredForm& form : forms) {
        for (Damage damage : {Damage::TextByte, Damage::DatabasePage}) {
            SCOPED_TRACE(std::string(form.name) + (damage == Damage::TextByte ? ", text byte" : ", page byte"));
            // Without this, a database or last-good copy from the round before could supply the
            // good record and hide a failed recovery.
            for (const auto& f : std::filesystem::directory_iterator(dir_.Path())) std::filesystem::remove(f.path());
            LogCapture log;
            Prepare(form, damage);
            auto [object, holdsTheGoodRecord] = form.start();
            StepFrames(2);
            EXPECT_TRUE(holdsTheGoodRecord()) << engine::Prefs::GetString(form.key);
            EXPECT_EQ(engine::Prefs::GetString(form.key).substr(0, 1), "{") << "the damaged text is left under the key";
            if (damage == Damage::TextByte) {
                // The unreadable text is kept as it was found.
                std::string kept = engine::Prefs::GetString(std::string(form.key) + ".unreadable");
                // Only the first character may differ from the good text, which shows that the
                // damaged text was set aside unaltered.
                EXPECT_EQ(kept.substr(1), form.good.substr(1));
                EXPECT_EQ(kept[0], '[');
                EXPECT_NE(log.Find(engine::LogLevel::Warning, {form.key, "last-good copy"}), "");
            } else {
                EXPECT_NE(log.Find(engine::LogLevel::Error, {"restored the last-good copy"}), "");
            }
            engine::World::DestroyImmediate(object);
            // In the profile rounds this pointer refers to the object just destroyed, and the next
            // round must not reuse it.
            managers = nullptr;
        }
    }
}

TEST_F(LastGoodRecord, WhenTheCopyDoesNotParseEitherANewProfileStarts) {
    {
        auto store = engine::PreferenceStore::Open(Path());
        // The bracket is not closed, so this is not JSON. It goes in with the session's first
        // commit, which also makes the copy, so both hold the same bad text.
        store->SetString(ProgressManager::PLAYER_DATA, "[not a profile");
        ASSERT_TRUE(store->Save());
    }
    engine::Prefs::Install(engine::PreferenceStore::Open(Path()));
    auto* pm = AddProgressManager();
    StepFrames(1);
    EXPECT_TRUE(pm->IsLoaded());
    EXPECT_FALSE(pm->IsHaveItem("shirt_02"));
    EXPECT_EQ(engine::Prefs::GetString("PLAYER_DATA.unreadable"), "[not a profile");
    EXPECT_TRUE(Logged("no last-good copy of it reads either"));
}

}  // namespace
