/*
 * Exercises preference storage against real database files in temporary folders, against an
 * in-memory store and through the static Prefs facade. Most file tests open a store, write, save,
 * drop the store so that its connection closes, then open the same path again to see what reached
 * the disk. Between those opens RawDb and WriteFile reshape or damage the file, and LogCapture
 * checks what the store reports about it. The inner scopes matter, because leaving one destroys
 * the store before the next step touches the file.
 */
#include "engine/prefs/PreferenceStore.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <variant>

#include "engine/prefs/DataFolder.h"
#include "tests/engine/prefs/PrefsTestUtil.h"

namespace engine {
namespace {

using engine::testing::LogCapture;
using engine::testing::ReadFile;
using engine::testing::TempDir;
using engine::testing::WriteFile;
namespace fs = std::filesystem;

// A second connection to the file, to shape it the way another program (or damage) would.
// The test does not link SQLite itself; engine_prefs has already loaded it into the process.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        open_ = reinterpret_cast<decltype(open_)>(dlsym(RTLD_DEFAULT, "sqlite3_open"));
        exec_ = reinterpret_cast<decltype(exec_)>(dlsym(RTLD_DEFAULT, "sqlite3_exec"));
        close_ = reinterpret_cast<decltype(close_)>(dlsym(RTLD_DEFAULT, "sqlite3_close"));
        // Opens only when the three lookups succeeded; otherwise db_ stays null, which Exec
        // reports as a test failure. A failed sqlite3_open normally still hands back a handle that
        // has to be closed, and its error then surfaces in the first Exec.
        if (open_ && exec_ && close_) open_(path.c_str(), &db_);
    }
    ~RawDb() {
        if (db_) close_(db_);
    }
    // The ASSERT macros return from Exec alone, so a refused statement marks the test as failed
    // while the caller runs on.
    void Exec(const char* sql) {
        ASSERT_NE(db_, nullptr) << "SQLite is not loaded";
        char* error = nullptr;
        int rc = exec_(db_, sql, nullptr, nullptr, &error);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    }

private:
    // The constructor casts the looked-up symbols to the types of these fields, so the signatures
    // must match SQLite's C API; the compiler cannot check them against the loaded library.
    int (*open_)(const char*, sqlite3**) = nullptr;
    int (*exec_)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**) = nullptr;
    int (*close_)(sqlite3*) = nullptr;
    sqlite3* db_ = nullptr;
};

class PreferenceStoreFileTest : public ::testing::Test {
protected:
    std::string DbPath() const { return dir_ / "prefs.db"; }
    // Uses EXPECT because ASSERT cannot return from a function with a result. A store that fell
    // back to memory therefore fails the test but is still handed to the caller.
    std::unique_ptr<PreferenceStore> Open() {
        auto store = PreferenceStore::Open(DbPath());
        EXPECT_TRUE(store->IsPersistent());
        return store;
    }

    // GoogleTest builds a new fixture for each test, so no database is shared between tests. The
    // folder goes away after the locals of the test body, stores included, are destroyed.
    TempDir dir_;
};

using Stored = std::variant<std::string, int32_t, float>;

struct TypedCase {
    const char* key;
    // ExpectTypedValues compares the index of the active alternative with the number of the enum
    // from TypeOf, so the order string (0), int32_t (1), float (2) must match that enum.
    Stored value;
};

// Values that a careless round trip would alter: text with a zero byte inside (the length 3 keeps
// the byte after it), the integer limits, negative zero, a subnormal and non-finite floats. SQLite
// turns a NaN bound as a real number into NULL, so that row needs care from the store.
const TypedCase kTypedCases[] = {
    {"name", std::string("Ada")},
    {"empty", std::string()},
    {"nul", std::string("a\0b", 3)},
    {"utf8", std::string("caf\xc3\xa9 \xe2\x9c\x93")},
    {"zero", int32_t{0}},
    {"min", std::numeric_limits<int32_t>::min()},
    {"max", std::numeric_limits<int32_t>::max()},
    {"tenth", 0.1f},
    {"negzero", -0.0f},
    {"tiny", std::numeric_limits<float>::denorm_min()},
    {"big", std::numeric_limits<float>::max()},
    {"inf", -std::numeric_limits<float>::infinity()},
    {"nan", std::numeric_limits<float>::quiet_NaN()},
};

// Compares bits first, because == would accept 0.0f for -0.0f. A NaN is unequal even to itself and
// its payload bits may change on the way, so two NaNs count as the same.
bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Each key gives its own value through the getter of its type and the default through the others.
void ExpectTypedValues(const PreferenceStore& store) {
    // None of these defaults occurs in the table, which tells a default apart from a stored value:
    // for "zero", GetInt must give 0 and not -77, while GetString must give "default".
    const std::string kDefString = "default";
    const int32_t kDefInt = -77;
    const float kDefFloat = 7.5f;
    for (const auto& c : kTypedCases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store.HasKey(c.key));
        // Must stop here when there is no type, since the next line dereferences the result.
        ASSERT_TRUE(store.TypeOf(c.key));
        EXPECT_EQ(static_cast<size_t>(*store.TypeOf(c.key)), c.value.index());
        // Exactly one of the three pointers is non-null, and it selects the getter that has to
        // return the stored value.
        const auto* s = std::get_if<std::string>(&c.value);
        const auto* i = std::get_if<int32_t>(&c.value);
        const auto* f = std::get_if<float>(&c.value);
        EXPECT_EQ(store.GetString(c.key, kDefString), s ? *s : kDefString);
        EXPECT_EQ(store.GetInt(c.key, kDefInt), i ? *i : kDefInt);
        EXPECT_TRUE(SameFloat(store.GetFloat(c.key, kDefFloat), f ? *f : kDefFloat));
    }
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_FALSE(store.TypeOf("missing"));
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing", kDefString), kDefString);
}

// The last write of a key decides both value and type: "tenth" goes from the integer 1 to the
// string "x" and ends as the float 0.1f.
void SetTypedValues(PreferenceStore& store) {
    for (const auto& c : kTypedCases) {
        // Start each key as another type: a set replaces the type too.
        store.SetInt(c.key, 1);
        store.SetString(c.key, "x");
        if (auto* s = std::get_if<std::string>(&c.value)) store.SetString(c.key, *s);
        if (auto* i = std::get_if<int32_t>(&c.value)) store.SetInt(c.key, *i);
        if (auto* f = std::get_if<float>(&c.value)) store.SetFloat(c.key, *f);
    }
}

TEST(PreferenceStoreTest, InMemoryTypedValuesAndDefaults) {
    auto store = PreferenceStore::OpenInMemory();
    EXPECT_FALSE(store->IsPersistent());
    SetTypedValues(*store);
    ExpectTypedValues(*store);
    // Saving a store without a file still succeeds and clears the unsaved mark, and the values
    // must stay readable afterwards.
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    ExpectTypedValues(*store);
}

TEST_F(PreferenceStoreFileTest, TypedValuesSurviveReopenWithTheirTypes) {
    {
        auto store = Open();
        SetTypedValues(*store);
        ExpectTypedValues(*store);  // unsaved writes are read back
        ASSERT_TRUE(store->Save());
    }
    // The temporary store lives until the end of this statement, so the reference stays valid
    // through the checks.
    ExpectTypedValues(*Open());
}

// An erase followed by StopWrites survives whatever the rest of the run still writes.
TEST_F(PreferenceStoreFileTest, AfterStopWritesNothingComesBackOnReopen) {
    {
        auto store = Open();
        store->SetString("PLAYER_DATA", "{}");
        store->SetInt("coins", 10);
        ASSERT_TRUE(store->Save());
        store->DeleteAll();
        // The erase is saved before writes stop, because changes made after StopWrites are
        // dropped.
        ASSERT_TRUE(store->Save());
        store->StopWrites();
        // Capture begins after StopWrites, so the single expected line stands for the three
        // dropped calls below.
        LogCapture log(LogLevel::Info);
        store->SetString("PLAYER_DATA", "{\"old\":1}");
        store->SetInt("coins", 10);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("PLAYER_DATA"));
        EXPECT_FALSE(store->HasUnsavedChanges());
        EXPECT_EQ(log.lines.size(), 1u) << "the dropped writes are reported once";
        // With nothing pending, the save at quit must report success even though writes are
        // stopped.
        EXPECT_TRUE(store->SaveForQuit());
    }
    auto reopened = Open();
    EXPECT_FALSE(reopened->HasKey("PLAYER_DATA"));
    EXPECT_FALSE(reopened->HasKey("coins"));
    EXPECT_FALSE(reopened->WritesStopped()) << "a new run writes again";
}

TEST_F(PreferenceStoreFileTest, OnlySavedChangesSurviveReopen) {
    {
        auto store = Open();
        store->SetInt("coins", 10);
        ASSERT_TRUE(store->Save());
        // SQLite removes the -wal file when the last connection closes cleanly, so this check has
        // to run while the store is open.
        EXPECT_TRUE(fs::exists(DbPath() + "-wal"));  // runs in WAL mode
        store->SetInt("coins", 20);
        store->SetString("name", "Ada");
        EXPECT_TRUE(store->HasUnsavedChanges());
        EXPECT_EQ(store->GetInt("coins"), 20);
    }  // dropped without Save
    {
        auto store = Open();
        // Destroying a store does not save: the 10 was saved, while the later 20 and the name
        // existed in memory alone.
        EXPECT_EQ(store->GetInt("coins"), 10);
        EXPECT_FALSE(store->HasKey("name"));
        EXPECT_FALSE(store->HasUnsavedChanges());
        store->SetInt("coins", 30);
        store->SetString("name", "Ada");
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 30);
    EXPECT_EQ(store->GetString("name"), "Ada");
}

TEST_F(PreferenceStoreFileTest, DeletesArePersistedBySave) {
    {
        auto store = Open();
        for (const char* k : {"a", "b", "c"}) store->SetInt(k, 1);
        ASSERT_TRUE(store->Save());
        store->DeleteKey("b");
        // Set and deleted between two saves, so this key must leave no row behind.
        store->SetInt("never-saved", 1);
        store->DeleteKey("never-saved");
        EXPECT_FALSE(store->HasKey("b"));
        ASSERT_TRUE(store->Save());
        // Deleting a key that does not exist is not a change and must not mark the store as
        // unsaved.
        store->DeleteKey("no-such-key");
        EXPECT_FALSE(store->HasUnsavedChanges());
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("c"));
        EXPECT_FALSE(store->HasKey("never-saved"));
        store->SetInt("dropped", 1);
        store->DeleteAll();  // also drops the unsaved write
        // Written after DeleteAll in the same batch, so the save has to apply the clearing first
        // or this value would be lost with the rest.
        store->SetInt("after", 2);
        EXPECT_FALSE(store->HasKey("a"));
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("c"));
        EXPECT_FALSE(store->HasKey("dropped"));
        EXPECT_EQ(store->GetInt("after"), 2);
        store->DeleteAll();
        ASSERT_TRUE(store->Save());
    }
    EXPECT_FALSE(Open()->HasKey("after"));
}

TEST_F(PreferenceStoreFileTest, SqlLookingKeysAndValuesAreStoredLiterally) {
    // Quotes, comment marks, wildcards and parameter markers come back unchanged only if they are
    // handled as data. The last entry gives its length, 10, so the zero byte and the text after it
    // belong to the key.
    const std::string nasty[] = {
        "'); DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "x'; DELETE FROM prefs WHERE '1'='1",
        "%_*?",
        "?1 ?2 :k @k $k",
        std::string("nul\0inside", 10),
    };
    {
        auto store = Open();
        for (const auto& s : nasty) store->SetString(s, s + "!");
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    for (const auto& s : nasty) EXPECT_EQ(store->GetString(s), s + "!") << s;
    // The key with the zero byte must not have been cut down to its first three characters.
    EXPECT_FALSE(store->HasKey("nul"));
}

TEST_F(PreferenceStoreFileTest, FailedSaveRollsBackWholeAndKeepsChangesForTheNextTry) {
    auto store = Open();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());
    {
        // Another writer makes one row of the batch fail half way through it.
        RawDb raw(DbPath());
        // ABORT undoes just the failing insert and leaves the transaction open with the earlier
        // rows in it, so the store itself has to roll those back.
        raw.Exec(
            "CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'm' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    // The key "a" has a pending write that its delete then replaces, while "m" sits among other
    // rows so that the failure comes with more than one change in the batch.
    store->SetInt("a", 2);
    store->SetInt("b", 2);
    store->SetInt("m", 2);
    store->SetInt("z", 2);
    store->DeleteKey("a");
    {
        LogCapture log(LogLevel::Debug);
        EXPECT_FALSE(store->Save());
        EXPECT_NE(log.Find(LogLevel::Error, {"cannot save preferences", DbPath(), "refused"}), "");
    }
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("b"), 2);
    {
        // A second store reads what was committed, which is still the state of the first save with
        // "a" at 1.
        auto other = Open();
        EXPECT_EQ(other->GetInt("a"), 1);  // neither the delete nor the earlier rows landed
        EXPECT_FALSE(other->HasKey("b"));
    }
    RawDb(DbPath()).Exec("DROP TRIGGER poison");
    // Nothing is set again here: the batch kept from the failed save has to be enough.
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    auto other = Open();
    EXPECT_FALSE(other->HasKey("a"));
    for (const char* k : {"b", "m", "z"}) EXPECT_EQ(other->GetInt(k), 2) << k;
}

TEST_F(PreferenceStoreFileTest, MalformedRowsAreSkippedAndTheRestLoads) {
    // Opening creates the prefs table that the raw inserts below need.
    Open()->Save();
    {
        RawDb raw(DbPath());
        // SQLite lets a column hold a value of another type, which makes these rows possible.
        // 4294967296 is 2^32: it does not fit an int32_t, and plain truncation would turn it into
        // 0. The whole number 2 in a float row is acceptable and reads as 2.0f.
        raw.Exec(
            "INSERT INTO prefs VALUES ('good', 'int', 5), ('text-int', 'int', 'five'), "
            "('wide-int', 'int', 4294967296), ('blob-float', 'float', x'00'), ('int-string', 'string', 3), "
            "('int-float', 'float', 2)");
    }
    LogCapture log(LogLevel::Debug);
    auto store = Open();
    EXPECT_EQ(store->GetInt("good"), 5);
    EXPECT_EQ(store->GetFloat("int-float"), 2.0f);
    // A skipped row must look like a missing key and leave a warning that names it.
    for (const char* k : {"text-int", "wide-int", "blob-float", "int-string"}) {
        EXPECT_FALSE(store->HasKey(k)) << k;
        EXPECT_NE(log.Find(LogLevel::Warning, {k}), "") << k;
    }
}

TEST_F(PreferenceStoreFileTest, EmptyFileIsANewDatabase) {
    // SQLite treats a file of zero length as an empty database, so it must be used in place and
    // not moved aside as damaged.
    WriteFile(DbPath(), "");
    LogCapture log(LogLevel::Debug);
    auto store = Open();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(dir_.Find("prefs.db.corrupt").empty());
    store->SetInt("k", 1);
    EXPECT_TRUE(store->Save());
}

struct CorruptCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // path as their argument.
    void (*make)(const std::string& path);
    // True when make puts a folder at the path; the test then checks the file inside it instead of
    // comparing bytes.
    bool isFolder = false;
};

// The text at the start is not an SQLite header. The bytes after it follow a fixed formula (i = 1
// gives 7919 & 0xff = 239), so a test can build the same content again for comparison.
std::string Garbage() {
    std::string g = "this is not a database\n";
    for (int i = 0; i < 4000; ++i) g += static_cast<char>((i * 7919) & 0xff);
    return g;
}

const CorruptCase kCorruptCases[] = {
    {"garbage",
     [](const std::string& p) {
         WriteFile(p, Garbage());
         WriteFile(p + "-wal", "stale wal");
     }},
    {"foreign schema",
     [](const std::string& p) {
         // A healthy database with someone else's table counts as unusable too, and its data must
         // be kept.
         RawDb raw(p);
         raw.Exec("CREATE TABLE scores (player TEXT, points INTEGER)");
     }},
    {"prefs table of another shape",
     [](const std::string& p) {
         RawDb raw(p);
         // The name matches, but there are two columns where the store's own table takes three.
         raw.Exec("CREATE TABLE prefs (key TEXT, value TEXT)");
     }},
    {"damaged pages",
     [](const std::string& p) {
         {
             auto store = PreferenceStore::Open(p);
             // 400 values of 100 bytes make at least 40,000 bytes, well above the six pages of
             // 4096 (24,576) required below.
             for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
             store->Save();
         }  // closing the last connection folds the WAL into the main file
         fs::remove(p + ".bak");  // restoring the last-good copy has its own tests
         std::string bytes = ReadFile(p);
         ASSERT_GT(bytes.size(), 6 * 4096u);
         // Overwrites bytes 8192 to 20479, the third to fifth pages. The first page with the
         // header stays intact, so the file still looks like a database until its contents are
         // read.
         for (size_t i = 2 * 4096; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(i * 31);
         WriteFile(p, bytes);
     }},
    {"folder in the way",
     [](const std::string& p) {
         fs::create_directory(p);
         WriteFile(p + "/inside", "kept");
     },
     true},
};

TEST_F(PreferenceStoreFileTest, UnusableDatabaseIsMovedAsideKeptAndReplaced) {
    for (const auto& c : kCorruptCases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so the search below finds the copy from this case
        // alone.
        TempDir dir;
        std::string path = dir / "prefs.db";
        c.make(path);
        // Taken before Open, which moves the file away and puts a new database at the same path.
        std::string original = c.isFolder ? std::string() : ReadFile(path);
        std::string originalWal = fs::exists(path + "-wal") ? ReadFile(path + "-wal") : std::string();

        LogCapture log(LogLevel::Debug);
        auto store = PreferenceStore::Open(path);
        EXPECT_TRUE(store->IsPersistent());
        // The damaged-pages case had saved this key; rows from a damaged file must not leak into
        // the new store.
        EXPECT_FALSE(store->HasKey("key1"));

        auto aside = dir.Find("prefs.db.corrupt-");
        // The side files are moved along with the database under the same new name, so they are
        // left out to count the databases themselves.
        std::erase_if(aside, [](const std::string& f) { return f.ends_with("-wal") || f.ends_with("-shm"); });
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(log.Find(LogLevel::Error, {path, aside[0]}), "");
        if (c.isFolder) {
            EXPECT_EQ(ReadFile(aside[0] + "/inside"), "kept");
        } else {
            // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of the failure
            // message.
            EXPECT_TRUE(ReadFile(aside[0]) == original) << "the kept file was changed";
        }
        if (!originalWal.empty()) {
            EXPECT_TRUE(ReadFile(aside[0] + "-wal") == originalWal) << "the kept -wal was changed";
        }

        store->SetInt("fresh", 1);
        ASSERT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(PreferenceStore::Open(path)->GetInt("fresh"), 1);
    }
}

TEST_F(PreferenceStoreFileTest, RepeatedCorruptionKeepsEveryCopy) {
    for (int i = 0; i < 3; ++i) {
        // Replaces the fresh database from the previous round with new garbage. The number at the
        // end makes the three copies distinguishable.
        WriteFile(DbPath(), Garbage() + std::to_string(i));
        EXPECT_TRUE(PreferenceStore::Open(DbPath())->IsPersistent());
    }
    std::vector<std::string> kept;
    for (const auto& f : dir_.Find("prefs.db.corrupt-")) kept.push_back(ReadFile(f));
    // The contents differ only in their last digit, so sorting them restores the order of the
    // rounds.
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(kept[i] == Garbage() + std::to_string(i)) << i;
}

TEST_F(PreferenceStoreFileTest, UnopenablePathFallsBackToMemory) {
    WriteFile(dir_ / "file", "a file, not a folder");
    // A regular file stands where a parent folder is needed, so the folders for this path cannot
    // be created.
    std::string path = dir_ / "file/sub/prefs.db";
    LogCapture log(LogLevel::Debug);
    auto store = PreferenceStore::Open(path);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_NE(log.Find(LogLevel::Error, {path, "memory"}), "");
    store->SetFloat("volume", 0.5f);
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(ReadFile(dir_ / "file"), "a file, not a folder");
}

TEST_F(PreferenceStoreFileTest, OpenDefaultUsesTheDataFolder) {
    SetPersistentDataPath(dir_ / "data");
    auto store = PreferenceStore::OpenDefault();
    // Cleared before the checks, which also shows that the opened store keeps the path it started
    // with.
    SetPersistentDataPath("");
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Path(), dir_ / "data/prefs.db");
    EXPECT_TRUE(fs::exists(dir_ / "data/prefs.db"));
}

TEST(PrefsTest, FacadeUsesTheInstalledStoreAndFallsBackToMemory) {
    // Prefs is shared by the whole process, so the installed store is taken out here and put back
    // at the end.
    auto saved = Prefs::Install(nullptr);
    {
        LogCapture log(LogLevel::Debug);
        EXPECT_FALSE(Prefs::IsInstalled());
        // The first write without a store installs an in-memory one and logs a warning.
        Prefs::SetInt("coins", 3);
        EXPECT_TRUE(Prefs::IsInstalled());
        EXPECT_NE(log.Find(LogLevel::Warning, {"no preference store"}), "");
        EXPECT_EQ(Prefs::GetInt("coins"), 3);
    }
    auto store = PreferenceStore::OpenInMemory();
    // Ownership moves into Prefs on the next line; this pointer just observes the store and is
    // valid while it stays installed.
    PreferenceStore* raw = store.get();
    auto previous = Prefs::Install(std::move(store));
    // Install hands the replaced store back to the caller, here the fallback that received the
    // coins.
    EXPECT_EQ(previous->GetInt("coins"), 3);
    EXPECT_EQ(&Prefs::Current(), raw);
    Prefs::SetString("name", "Ada");
    Prefs::SetFloat("volume", 0.25f);
    EXPECT_EQ(raw->GetString("name"), "Ada");
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("volume", "d"), "d");
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::DeleteKey("name");
    EXPECT_FALSE(raw->HasKey("name"));
    Prefs::DeleteAll();
    EXPECT_FALSE(raw->HasKey("volume"));
    EXPECT_TRUE(Prefs::Save());
    // Ends the life of the test's store, so raw must not be used after this line.
    Prefs::Install(std::move(saved));
}

}  // namespace
}  // namespace engine
