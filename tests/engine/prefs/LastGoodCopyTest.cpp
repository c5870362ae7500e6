/*
 * Tests the last-good copy, the ".bak" file kept beside the preference database: when it is
 * refreshed, when opening restores it, and that a killed writer never leaves half of one.
 * SaveProfiles builds a database whose copy is either current or one commit behind, and the table
 * test then damages files before reopening. The crash test forks a child that saves without pause,
 * kills it, ruins the database and checks what comes back from the copy. The file replacement
 * helper is tested on its own as well.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsTestUtil.h"

namespace engine {
namespace {

using engine::testing::LogCapture;
using engine::testing::ReadFile;
using engine::testing::TempDir;
using engine::testing::WriteFile;
namespace fs = std::filesystem;

constexpr const char* kProfileKey = "PLAYER_DATA";

// The coin count shows which commit a value came from: 1 for the first save, 2 for the second.
std::string Profile(int coins) {
    return "{\"coins\":" + std::to_string(coins) + "}";
}

// Saves the profile with 1 coin, then with 2 inside the copy interval, so the copy made by the
// first commit is older than the database unless copyTheLast refreshes it.
void SaveProfiles(const std::string& path, bool copyTheLast) {
    auto store = PreferenceStore::Open(path);
    // Has to be set before the saves, so that the second one surely falls inside the interval.
    store->SetBackupInterval(1e9);
    // Filler, so the table spans several pages and page 2 is an inner b-tree page.
    for (int i = 0; i < 200; ++i) store->SetString("filler" + std::to_string(i), std::string(100, 'f'));
    store->SetString(kProfileKey, Profile(1));
    ASSERT_TRUE(store->Save());
    store->SetString(kProfileKey, Profile(2));
    ASSERT_TRUE(store->Save());
    if (copyTheLast) {
        ASSERT_TRUE(store->WriteLastGoodCopy());
    }
}  // closing folds the WAL into the main file

// One flipped byte in the b-tree of page 2: the page type no longer means anything.
void FlipPageTwo(const std::string& path) {
    std::string bytes = ReadFile(path);
    // Page 2 spans bytes 4096 to 8191, so the file must be longer than two pages for the flip to
    // hit a real page.
    ASSERT_GT(bytes.size(), 2 * 4096u);
    // The first byte of a b-tree page is its type. SQLite knows 2, 5, 10 and 13; flipping all bits
    // turns these into 253, 250, 245 and 242, none of them a type.
    bytes[4096] = static_cast<char>(bytes[4096] ^ 0xff);
    WriteFile(path, bytes);
}

TEST(LastGoodCopyTest, OpenRestoresTheCopyOnlyWhenTheDatabaseIsUnusable) {
    struct Case {
        const char* name;
        bool mainBad;
        // Current holds the second save and Older only the first. Bad is overwritten with junk,
        // and Missing is deleted.
        enum { Current, Older, Bad, Missing } copy;
        int wantCoins;  // 0: a new, empty store
        // Whether a damaged file is kept under a ".corrupt-" name instead of being lost, and
        // whether a copy is still at its usual path after opening.
        bool mainKeptAside, copyKeptAside, copyInPlace;
        const char* logged;
    };
    const Case cases[] = {
        {"main good", false, Case::Current, 2, false, false, true, ""},
        {"main bad, copy good", true, Case::Current, 2, true, false, true, "restored the last-good copy"},
        {"both bad", true, Case::Bad, 0, true, true, false, "is unusable too"},
        {"copy missing", true, Case::Missing, 0, true, false, false, "no last-good copy"},
        {"copy older than the last save", true, Case::Older, 1, true, false, true, "restored the last-good copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "prefs.db", copy = path + ".bak";
        SaveProfiles(path, c.copy != Case::Older);
        if (c.copy == Case::Bad) WriteFile(copy, std::string(5000, 'x'));
        if (c.copy == Case::Missing) fs::remove(copy);
        // The damage comes after SaveProfiles has closed its store. With a WAL still in place,
        // SQLite could read the page from there and never see the flipped byte.
        if (c.mainBad) FlipPageTwo(path);
        // Taken after the copy itself was damaged or removed, so it is the state that opening
        // finds.
        const std::string copyBefore = fs::exists(copy) ? ReadFile(copy) : std::string();

        // Starts only now, so the counts below cover messages from opening and not from preparing
        // the files.
        LogCapture log;
        auto store = PreferenceStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetString(kProfileKey), c.wantCoins ? Profile(c.wantCoins) : "");
        // A filler key shows that the whole table came back, not just the profile.
        EXPECT_EQ(store->HasKey("filler7"), c.wantCoins != 0);
        auto mainAside = dir.Find("prefs.db.corrupt-");
        // WAL and shared-memory files set aside with the database match the same prefix; only
        // databases are to be counted.
        std::erase_if(mainAside, [](const std::string& f) { return f.ends_with("-wal") || f.ends_with("-shm"); });
        EXPECT_EQ(mainAside.size(), c.mainKeptAside ? 1u : 0u);
        const auto copiesAside = dir.Find("prefs.db.bak.corrupt-");
        ASSERT_EQ(copiesAside.size(), c.copyKeptAside ? 1u : 0u);
        if (c.copyKeptAside) {
            // The damaged copy must be kept byte for byte.
            EXPECT_EQ(ReadFile(copiesAside[0]), std::string(5000, 'x'));
        }
        EXPECT_EQ(fs::exists(copy), c.copyInPlace);
        if (c.copyInPlace) {
            // Compared inside EXPECT_TRUE, so a failure does not print two whole databases.
            EXPECT_TRUE(ReadFile(copy) == copyBefore) << "opening changed the copy";
        }
        if (*c.logged) {
            EXPECT_NE(log.Find(LogLevel::Error, {path, c.logged}), "");
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        }
        // After a restore the log also names the copy and when it was written, which tells the
        // reader how old the recovered values are.
        if (c.copyInPlace && c.mainBad) {
            EXPECT_NE(log.Find(LogLevel::Error, {copy, "written", "UTC"}), "");
        }

        // The restored (or new) database takes saves as usual.
        store->SetInt("after", 1);
        ASSERT_TRUE(store->Save());
        // Closes the store first, so the value read next must come from disk.
        store.reset();
        EXPECT_EQ(PreferenceStore::Open(path)->GetInt("after"), 1);
    }
}

// A database that is gone, unlike a damaged one, leaves nothing to set aside, and the restore is
// logged as a warning rather than an error.
TEST(LastGoodCopyTest, AMissingDatabaseComesBackFromTheCopy) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    SaveProfiles(path, true);
    fs::remove(path);
    LogCapture log;
    EXPECT_EQ(PreferenceStore::Open(path)->GetString(kProfileKey), Profile(2));
    EXPECT_NE(log.Find(LogLevel::Warning, {"missing", "restored"}), "");
}

// Runs on the default interval until it is set to 0, and relies on the first two saves falling
// within it.
TEST(LastGoodCopyTest, CopiesFollowCommitsAtMostOncePerIntervalAndAtQuit) {
    TempDir dir;
    const std::string path = dir / "prefs.db", copy = path + ".bak";
    auto store = PreferenceStore::Open(path);
    store->SetInt("n", 1);
    EXPECT_FALSE(fs::exists(copy)) << "nothing committed yet";
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(fs::exists(copy)) << "the first commit makes a copy";
    store->SetInt("n", 2);
    ASSERT_TRUE(store->Save());
    // Reads n from a duplicate, because opening a store on the copy itself could change the file
    // under test.
    auto Copied = [&] {
        fs::copy_file(copy, dir / "probe.db", fs::copy_options::overwrite_existing);
        return PreferenceStore::Open(dir / "probe.db")->GetInt("n");
    };
    EXPECT_EQ(Copied(), 1) << "within the interval the copy keeps the first commit";
    store->SetInt("n", 3);
    // Unlike Save, this refreshes the copy even though the interval has not passed.
    ASSERT_TRUE(store->SaveForQuit());
    EXPECT_EQ(Copied(), 3) << "quitting refreshes the copy";
    // The key a caller cannot parse falls back on the copy as the store found it at open.
    EXPECT_EQ(store->LastGoodString("n"), std::nullopt) << "not a text";
    store->SetString("s", "copy");
    // With no interval the next commit copies at once, so the file on disk holds "s".
    // LastGoodString still finds nothing, because it answers from the copy as it was when this
    // store opened.
    store->SetBackupInterval(0);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(store->LastGoodString("s"), std::nullopt) << "written after this store opened";
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(path)->LastGoodString("s"), "copy");
    EXPECT_EQ(PreferenceStore::OpenInMemory()->LastGoodString("s"), std::nullopt);
}

TEST(AtomicFileTest, ReplacesWholeOrLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir / "car.png";
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    EXPECT_EQ(ReadFile(path), "old");
    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadFile(path), "new");

    std::string error;
    // This form hands the callback a temporary path to fill. When it returns false the target
    // stays untouched, the temporary is removed and the callback's reason reaches the caller.
    EXPECT_FALSE(WriteFileAtomically(
        path,
        [](const std::string& temporary, std::string& why) {
            WriteFile(temporary, "half");
            why = "disk full";
            return false;
        },
        &error));
    EXPECT_EQ(error, "disk full");
    // Missing parent folders are not created; the write fails and the error names the path.
    EXPECT_FALSE(WriteFileAtomically(dir / "no/such/folder/file", "x", &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), "new");
    // Find matches by prefix, so a leftover temporary such as "car.png.tmp-..." would make the
    // count 2.
    EXPECT_EQ(dir.Find("car.png").size(), 1u) << "no temporary is left behind";

    // A temporary a killed writer left behind goes; other names beside it stay.
    WriteFile(path + ".tmp-999999999-1", "left over");
    // Shares the ".tmp-" prefix but has no numbers after it, so the cleanup must leave it alone.
    WriteFile(path + ".tmp-notes", "someone's");
    RemoveLeftoverTemporaries(path);
    EXPECT_EQ(dir.Find("car.png.tmp-"), std::vector<std::string>{path + ".tmp-notes"});
}

// Saves n and s = "value-<n>" with a copy after every commit and acknowledges each on the pipe.
[[noreturn]] void SaveAndCopyForever(const std::string& path, int ackFd) {
    auto store = PreferenceStore::Open(path);
    if (!store->IsPersistent()) _exit(2);
    // Makes a copy after each commit, so a kill at a random moment has a good chance of landing in
    // the middle of one.
    store->SetBackupInterval(0);
    // Ends the child by itself if the parent never gets to kill it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int32_t i = 1; std::chrono::steady_clock::now() < deadline; ++i) {
        store->SetInt("n", i);
        // Number and text carry the same counter, so a mix of two saves shows, and the long tail
        // exposes a cut-off value.
        store->SetString("s", "value-" + std::to_string(i) + std::string(3000, '.'));
        if (!store->Save()) _exit(3);
        // Sent only after Save has returned, so a number the parent reads stands for a finished
        // commit and copy.
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
    // Leaves with _exit, so the forked child does not run the test program's own cleanup. The
    // codes 2 to 5 tell the parent what went wrong.
    _exit(5);
}

TEST(LastGoodCopyCrashTest, AKillWhileTheCopyIsWrittenNeverLeavesAHalfCopyToRestore) {
    // The fixed seed repeats the same waits in each run, though the exact point of the kill still
    // depends on scheduling.
    std::mt19937 rng(20241227);
    int restored = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const std::string path = dir / "prefs.db";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveAndCopyForever(path, fds[1]);
        }
        // With its own write end closed, the parent's read ends instead of blocking if the child
        // dies early.
        close(fds[1]);
        int32_t lastAck = 0;
        // At least one acknowledgement is needed, or there might be no copy yet to restore.
        const int wantAcks = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int i = 0; i < wantAcks; ++i) ASSERT_EQ(read(fds[0], &lastAck, sizeof lastAck), sizeof lastAck);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 5000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that exited by itself, for example because a save failed, fails the round here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << status;
        close(fds[0]);

        // Lose the database: whatever copy the kill left is all there is.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
        // Junk instead of a missing file makes opening treat the database as damaged, which logs
        // the error counted below; a missing one would only give a warning.
        WriteFile(path, "not a database any more");
        LogCapture log;
        auto store = PreferenceStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        // The trailing dot matches temporaries and set-aside copies but not "prefs.db.bak" itself.
        EXPECT_TRUE(dir.Find("prefs.db.bak.").empty()) << "no temporary or damaged copy is left";
        ASSERT_TRUE(store->HasKey("n")) << "an acknowledged save had made a copy";
        const int32_t n = store->GetInt("n");
        // Can be higher, as the child may have finished more saves than the parent read: after
        // reading 3, finding 5 is fine.
        EXPECT_GE(n, lastAck) << "every acknowledged save had refreshed the copy";
        EXPECT_EQ(store->GetString("s"), "value-" + std::to_string(n) + std::string(3000, '.'));
        restored += log.Find(LogLevel::Error, {"restored the last-good copy"}) != "";
    }
    // Each round adds 1 only if the restore was logged, so 20 means that no round got its values
    // another way.
    EXPECT_EQ(restored, 20);
}

}  // namespace
}  // namespace engine
