#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

// Typed key/value preferences (Unity's PlayerPrefs) kept in one SQLite database. All values are
// loaded at open so reads never touch the disk; writes stay in memory until Save(), which
// commits them in one transaction. Not thread-safe: use it from the main thread.
//
// Beside the database sits a last-good copy, <path>.bak, made with SQLite's backup API after a
// save that committed (at most once every BackupInterval seconds) and at quit (SaveForQuit).
// A database that is unreadable or corrupt is renamed to <path>.corrupt-<UTC time> (with its
// -wal and -shm files) and the copy is restored in its place when it passes the integrity
// check; a bad copy is moved aside the same way and a fresh database is started. When even that
// fails the store lives in memory only, so the game still runs.
class PreferenceStore {
public:
    enum class Type { String, Int, Float };

    // Never null.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);
    // prefs.db in PersistentDataPath().
    static std::unique_ptr<PreferenceStore> OpenDefault();
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    // Unsaved changes are dropped: the app calls Save() when it quits.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holding another type gives the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

    // Replaces the key's value whatever type it held before.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);

    bool HasKey(std::string_view key) const;
    std::optional<Type> TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every later Set/Delete of this run is dropped (logged once): after an erase, nothing still
    // running can store its state back before the restart.
    void StopWrites() { writesStopped_ = true; }
    bool WritesStopped() const { return writesStopped_; }

    // Writes the pending changes in one transaction. On failure logs, keeps them pending for
    // the next try and returns false. Always true for an in-memory store. A commit refreshes the
    // last-good copy when the last one is older than the backup interval.
    bool Save();
    // Save, then refresh the last-good copy if anything was committed since it was written.
    bool SaveForQuit();

    // Writes the last-good copy now (atomically: a kill leaves the old copy). False, logged, on
    // failure or for an in-memory store.
    bool WriteLastGoodCopy();
    static constexpr double kBackupIntervalSeconds = 30.0;
    void SetBackupInterval(double seconds) { backupInterval_ = seconds; }
    // <path>.bak; empty in memory.
    std::string LastGoodCopyPath() const { return path_.empty() ? std::string() : path_ + ".bak"; }
    // The key's text as the last-good copy held it when the store opened, for a caller whose
    // stored text does not parse. nullopt when there is no copy, no such key or not a text.
    std::optional<std::string> LastGoodString(std::string_view key) const;
    bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

    // False for in-memory stores, including the fallback after a failed open.
    bool IsPersistent() const { return db_ != nullptr; }
    // The database file; empty in memory.
    const std::string& Path() const { return path_; }

private:
    using Entry = std::variant<std::string, int32_t, float>;

    PreferenceStore() = default;
    void Put(std::string_view key, Entry value);

    sqlite3* db_ = nullptr;
    std::string path_;
    // The last-good copy's values as read at open: later copies of this session cannot replace
    // what a caller falls back to.
    std::map<std::string, Entry, std::less<>> lastGood_;
    double backupInterval_ = kBackupIntervalSeconds;
    double lastCopyTime_ = -1;  // steady seconds; -1: none written this session
    bool committedSinceCopy_ = false;
    std::map<std::string, Entry, std::less<>> values_;
    // Changed keys since the last save; nullopt marks a delete.
    std::map<std::string, std::optional<Entry>, std::less<>> pending_;
    bool clearAll_ = false;
    bool writesStopped_ = false;
    bool reportedStopped_ = false;
    // True (logged once) when writes are stopped.
    bool Refused(std::string_view key);

    friend class PreferenceStoreOpener;
};

// Static access to the store the app (or a test fixture) installed, so game code reads like
// PlayerPrefs.GetInt("Coins"). Without an installed store, first use installs an in-memory one.
class Prefs {
public:
    // Replaces the current store (null uninstalls) and hands back the previous one.
    static std::unique_ptr<PreferenceStore> Install(std::unique_ptr<PreferenceStore> store);
    static PreferenceStore& Current();
    static bool IsInstalled();

    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Current().GetString(key, defaultValue);
    }
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Current().GetFloat(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static void SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static void StopWrites() { Current().StopWrites(); }
    static bool Save() { return Current().Save(); }
    static std::optional<std::string> LastGoodString(std::string_view key) {
        return Current().LastGoodString(key);
    }
};

}  // namespace engine
