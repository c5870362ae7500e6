/*
 * Keeps typed key-value preferences in memory and mirrors them to an SQLite file. Opening loads
 * the whole table into values_; getters read that map, while setters change it at once and queue
 * the change in pending_ or clearAll_ for Save to write in one transaction. A second file, the
 * path plus .bak, is a whole copy refreshed after saves; opening reads it first and restores it
 * when the database is missing or judged corrupt. Without a usable database, db_ stays null and
 * values last for the session only. Prefs holds the store shared by the process.
 */
#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x47545046;  // "GTPF": marks the file as ours
// Only a second copy of the game contends for the file; waiting longer would stall a frame.
constexpr int kBusyTimeoutMs = 500;

// value has no declared type, so SQLite converts nothing and keeps the storage class that was
// bound: text "5" comes back as TEXT and the integer 5 as INTEGER. LoadValues checks that class
// against the type column.
const char* const kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('string', 'int', 'float')),"
    " value"
    ") WITHOUT ROWID";

// Owns one prepared statement and the result code of its last prepare, step or text bind. It must
// go out of scope before the connection is closed, because sqlite3_close refuses while a statement
// is left.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK; }
    int Rc() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return rc_ = sqlite3_step(stmt_); }
    // sqlite3_reset alone keeps the old bindings, so a reused statement would carry values over
    // from the previous row.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so s may go away after the call. The explicit
    // length keeps embedded zero bytes.
    bool BindText(int i, std::string_view s) {
        return (rc_ = sqlite3_bind_text64(stmt_, i, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8)) ==
               SQLITE_OK;
    }
    std::string_view Text(int col) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        int n = sqlite3_column_bytes(stmt_, col);
        return p ? std::string_view(p, static_cast<size_t>(n)) : std::string_view();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

std::string ErrorText(sqlite3* db, int rc) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // sqlite3_errmsg describes the connection's latest call. If that one succeeded while rc holds
    // an earlier error, the text for rc is used instead.
    if (db && std::string_view(s) == "not an error") s = sqlite3_errstr(rc);
    return s;
}

bool IsCorruption(int rc) {
    // Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Corrupt makes the opener move the file aside and try once more, and it also covers files that
// are not ours. Failed leaves the file where it is and the store in memory only.
enum class OpenResult { Ok, Corrupt, Failed };

// Has no destructor: whoever holds it closes db, even after a failed open, since sqlite3_open_v2
// usually hands out a handle along with the error.
struct Opened {
    sqlite3* db = nullptr;
    std::string why;
};

// Call it before anything else touches the connection, or the message may describe the later call.
OpenResult Fail(Opened& o, int rc) {
    o.why = ErrorText(o.db, rc);
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
}

bool Exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

// Reads a one-row pragma as text.
bool Pragma(sqlite3* db, const char* sql, std::string& out, int& rc) {
    Statement st(db, sql);
    if (!st.Ok()) {
        rc = st.Rc();
        return false;
    }
    rc = st.Step();
    if (rc == SQLITE_ROW) {
        out = std::string(st.Text(0));
        rc = SQLITE_OK;
        return true;
    }
    if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
        return true;
    }
    return false;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool PathExists(const std::string& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as something in the
    // way.
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames the database and its -wal/-shm files to a free .corrupt-<time> name. The side files go
// first: a stale -wal left next to a new database would be replayed into it.
bool MoveAside(const std::string& path, std::string& aside, std::string& why) {
    std::string base = path + ".corrupt-" + UtcStamp();
    aside = base;
    // Goes from base to base-2, base-3 and so on until the name and both of its side names are
    // free, so an earlier file moved aside is not overwritten.
    for (int n = 2; PathExists(aside) || PathExists(aside + "-wal") || PathExists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    for (const char* suffix : {"-wal", "-shm", ""}) {
        std::string from = path + suffix;
        if (!PathExists(from)) continue;
        std::error_code ec;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            why = "cannot rename " + from + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Reads only: a file that turns out not to be ours must be kept exactly as it was found.
OpenResult CheckSchema(Opened& o, bool& isNew) {
    sqlite3* db = o.db;
    int rc = SQLITE_OK;
    std::vector<std::string> tables;
    {
        Statement st(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        if (!st.Ok()) return Fail(o, st.Rc());
        while ((rc = st.Step()) == SQLITE_ROW) tables.emplace_back(st.Text(0));
        if (rc != SQLITE_DONE) return Fail(o, rc);
    }
    std::string appId, version;
    if (!Pragma(db, "PRAGMA application_id", appId, rc) || !Pragma(db, "PRAGMA user_version", version, rc))
        return Fail(o, rc);
    // A file SQLite has just created, or an empty one, has no tables and application id 0. It is
    // left to CreateSchema.
    isNew = tables.empty() && appId == "0";
    if (isNew) return OpenResult::Ok;

    auto wrong = [&](std::string why) {
        o.why = "not a preference database: " + why;
        return OpenResult::Corrupt;
    };
    // Id 0 with tables present is let through here; the version and column tests below decide
    // about it.
    if (appId != std::to_string(kApplicationId) && appId != "0") return wrong("application id " + appId);
    // With kSchemaVersion at 1, versions 0 and 1 pass and 2 is refused, so a file of a newer
    // layout is not read or written under the old rules.
    if (version.empty() || std::strtoll(version.c_str(), nullptr, 10) > kSchemaVersion)
        return wrong("schema version " + version);
    std::vector<std::string> columns;
    {
        Statement st(db, "PRAGMA table_info(prefs)");
        if (!st.Ok()) return Fail(o, st.Rc());
        while ((rc = st.Step()) == SQLITE_ROW) columns.emplace_back(st.Text(1));
        if (rc != SQLITE_DONE) return Fail(o, rc);
    }
    // Names and order must both match. A missing prefs table yields no rows, so the empty list
    // fails here too.
    if (columns != std::vector<std::string>{"key", "type", "value"})
        return wrong("no prefs table of the expected shape");
    return OpenResult::Ok;
}

OpenResult CreateSchema(Opened& o) {
    // IF NOT EXISTS: another copy of the game may have just made it.
    int rc = SQLITE_OK;
    std::string setId = "PRAGMA application_id = " + std::to_string(kApplicationId);
    std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    if (Exec(o.db, "BEGIN IMMEDIATE", rc) && Exec(o.db, kCreateSchema, rc) && Exec(o.db, setId.c_str(), rc) &&
        Exec(o.db, setVersion.c_str(), rc) && Exec(o.db, "COMMIT", rc))
        return OpenResult::Ok;
    // The message is taken before ROLLBACK, which would replace it.
    OpenResult r = Fail(o, rc);
    sqlite3_exec(o.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return r;
}

// SQLite rewrites a -wal it cannot use when it opens the file, so a foreign file is caught by its
// header before SQLite sees it.
bool HasForeignHeader(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;  // a folder or unreadable: the open reports it
    char header[16] = {};
    f.read(header, sizeof header);
    std::streamsize n = f.gcount();
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    // An empty file is not foreign, as SQLite treats it as a new database. A file of 1 to 15 bytes
    // is, since it cannot hold the 16-byte header.
    return n > 0 && (n < 16 || std::memcmp(header, kMagic, sizeof kMagic) != 0);
}

// Skips a row whose stored class does not fit its type column and logs it, so one bad row does not
// cost the player the others. Only an SQLite error fails the load, and values may then hold the
// rows read so far.
template <class Values>
OpenResult LoadValues(Opened& o, Values& values) {
    Statement st(o.db, "SELECT key, type, value FROM prefs");
    if (!st.Ok()) return Fail(o, st.Rc());
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        std::string key(st.Text(0));
        std::string_view type = st.Text(1);
        int valueType = sqlite3_column_type(st.Get(), 2);
        if (type == "string" && (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB)) {
            values.insert_or_assign(std::move(key), std::string(st.Text(2)));
        } else if (type == "int" && valueType == SQLITE_INTEGER) {
            sqlite3_int64 i = sqlite3_column_int64(st.Get(), 2);
            // SQLite integers have 64 bits. 2147483648, one above the int32_t maximum, is skipped
            // rather than wrapped to a negative number.
            if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
                GT_LOG_WARNING("preference '" << key << "' holds " << i << ", out of int range; ignored");
                continue;
            }
            values.insert_or_assign(std::move(key), static_cast<int32_t>(i));
        } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(st.Get(), 2)));
        } else if (type == "float" && valueType == SQLITE_NULL) {
            // SQLite stores NaN as NULL.
            values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
        } else {
            GT_LOG_WARNING("preference '" << key << "' has a stored value that does not match its type '"
                                          << type << "'; ignored");
        }
    }
    if (rc != SQLITE_DONE) return Fail(o, rc);
    return OpenResult::Ok;
}

// Checks header, integrity and schema before journal_mode = WAL, which marks the file itself, so a
// file that is not ours is turned away before that. Whatever the result, o.db may be open and is
// the caller's to close.
template <class Values>
OpenResult TryOpen(const std::string& path, Opened& o, Values& values) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up as the open failing
    bool existed = PathExists(path);
    if (existed && fs::is_regular_file(path, ec) && HasForeignHeader(path)) {
        o.why = "file is not a database";
        return OpenResult::Corrupt;
    }

    int rc = sqlite3_open_v2(path.c_str(), &o.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // Called only for the message it leaves in o.why; the result is chosen separately below.
        Fail(o, rc);
        // Something is in the way (a folder, a device...): move it aside like a corrupt file.
        return existed && (rc & 0xff) == SQLITE_CANTOPEN ? OpenResult::Corrupt : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(o.db, 1);
    sqlite3_busy_timeout(o.db, kBusyTimeoutMs);

    std::string check;
    // quick_check leaves out the comparison of indexes with their tables that integrity_check
    // makes, which keeps startup shorter. A sound file gives the single row "ok"; otherwise the
    // first row describes a problem.
    if (!Pragma(o.db, "PRAGMA quick_check", check, rc)) return Fail(o, rc);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        o.why = "integrity check failed: " + check;
        return OpenResult::Corrupt;
    }
    bool isNew = false;
    if (OpenResult r = CheckSchema(o, isNew); r != OpenResult::Ok) return r;

    // WAL with synchronous=FULL: every Save() is fsynced before it returns, so a committed value
    // survives a killed process and a power cut alike. Saves are rare (settings, checkpoints), so
    // the sync cost does not matter; NORMAL would only guard against a killed process.
    std::string mode;
    if (!Pragma(o.db, "PRAGMA journal_mode = WAL", mode, rc)) return Fail(o, rc);
    if (mode != "wal") GT_LOG_WARNING("preference database " << path << " runs in journal mode " << mode);
    if (!Exec(o.db, "PRAGMA synchronous = FULL", rc)) return Fail(o, rc);
    if (isNew) return CreateSchema(o);
    return LoadValues(o, values);
}


double SteadySeconds() {
    // The steady clock keeps the copy interval right when the system time is changed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string ModifiedStamp(const std::string& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return "at an unknown time";
    std::tm tm{};
    gmtime_r(&st.st_mtime, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

// A file: URI that opens the file as it is, read-only, with no lock, -wal or -shm beside it.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        // In a URI, ? starts the query and # the fragment, so a path holding them would be cut
        // short, and a plain % would be read as an escape. For example ? is 0x3F and becomes %3F.
        if (c == '%' || c == '?' || c == '#') {
            static const char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Reads a last-good copy whole, after a full integrity check. False with the reason when it
// cannot stand in for the database.
template <class Values>
bool ReadCopy(const std::string& path, Values& values, std::string& why) {
    Opened o;
    int rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &o.db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    // Each exit below passes through here, which closes the handle and drops partly loaded values
    // on failure. why has to be set beforehand, as the error text belongs to the connection.
    auto done = [&](bool ok) {
        sqlite3_close(o.db);
        if (!ok) values.clear();
        return ok;
    };
    if (rc != SQLITE_OK) {
        Fail(o, rc);
        why = o.why;
        return done(false);
    }
    sqlite3_extended_result_codes(o.db, 1);
    std::string check;
    if (!Pragma(o.db, "PRAGMA integrity_check", check, rc)) {
        Fail(o, rc);
        why = o.why;
        return done(false);
    }
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        why = "integrity check failed: " + check;
        return done(false);
    }
    bool isNew = false;
    // An empty database passes CheckSchema as new, but restoring it would replace lost settings
    // with nothing, so it is refused. o.why is not set in that case, hence the separate text.
    if (CheckSchema(o, isNew) != OpenResult::Ok || isNew || LoadValues(o, values) != OpenResult::Ok) {
        why = isNew ? std::string("an empty database") : o.why;
        return done(false);
    }
    return done(true);
}

// Fills path (which does not exist yet) with a consistent copy of db as one self-contained file.
bool WriteCopy(sqlite3* db, const std::string& path, std::string& why) {
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
        if (!backup) {
            // sqlite3_backup_init leaves its error on the destination connection, not on the
            // source.
            rc = sqlite3_errcode(copy);
            ok = false;
        } else {
            // -1 copies all pages in a single step, so the backup does not have to be resumed or
            // restarted between writes.
            rc = sqlite3_backup_step(backup, -1);
            // Needed after a failed step too: it releases the backup, and until then the copy
            // cannot be closed.
            int finish = sqlite3_backup_finish(backup);
            ok = rc == SQLITE_DONE && finish == SQLITE_OK;
            // A failed step keeps its own code; after a complete one the code of finish takes
            // over, so the message below names the call that went wrong.
            if (rc == SQLITE_DONE) rc = finish;
        }
    }
    // The copy keeps the source's WAL mark; a rollback-journal file needs nothing beside it.
    std::string mode;
    if (ok && !Pragma(copy, "PRAGMA journal_mode = DELETE", mode, rc)) ok = false;
    // Built before sqlite3_close, which frees the handle the text comes from. The close itself
    // runs on failure as well.
    if (!ok) why = "cannot copy the database to " + path + ": " + ErrorText(copy, rc);
    int closed = sqlite3_close(copy);
    if (ok && closed != SQLITE_OK) {
        why = "cannot close the copy " + path + ": " + sqlite3_errstr(closed);
        ok = false;
    }
    return ok;
}

bool IsEmptyOrMissing(const std::string& path) {
    std::error_code ec;
    auto st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) return true;
    return fs::is_regular_file(st) && fs::file_size(path, ec) == 0 && !ec;
}

std::string ReadBytes(const std::string& path, bool& ok) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream failed without eof, so ok is false. An empty
    // file gives ok with no bytes.
    ok = static_cast<bool>(f) || f.eof();
    return bytes;
}

}  // namespace

// Carries out the recovery behind PreferenceStore::Open. It reads the copy, puts it in place of a
// missing database, tries to open, and on a corrupt result moves the file aside, restores the copy
// and tries again. A store is returned on every path; callers learn of trouble from the log, not
// from a null pointer.
class PreferenceStoreOpener {
public:
    static std::unique_ptr<PreferenceStore> Open(const std::string& path) {
        std::unique_ptr<PreferenceStore> store(new PreferenceStore());
        const std::string copyPath = path + ".bak";
        // Both files are targets of WriteFileAtomically, the copy in WriteLastGoodCopy and the
        // database in Restore. Their temporaries begin with different names, so each needs its own
        // sweep.
        RemoveLeftoverTemporaries(copyPath);
        RemoveLeftoverTemporaries(path);
        // The copy as it stands before anything here writes: what callers fall back to.
        std::string copyWhy;
        const bool copyExists = PathExists(copyPath);
        const bool copyGood = copyExists && ReadCopy(copyPath, store->lastGood_, copyWhy);

        // The database file is gone (and no -wal that would be replayed into a stand-in).
        if (copyGood && !PathExists(path) && !PathExists(path + "-wal") && !PathExists(path + "-shm")) {
            std::string why;
            if (Restore(path, copyPath, why))
                GT_LOG_WARNING("preference database " << path << " is missing; restored the last-good copy "
                                                      << copyPath << " written " << ModifiedStamp(copyPath));
            else
                GT_LOG_ERROR("preference database " << path << " is missing and the last-good copy cannot be "
                                                    << "restored (" << why << "); starting a new one");
        }

        Opened o;
        OpenResult r = TryOpen(path, o, store->values_);
        if (r == OpenResult::Corrupt) {
            // Closing would fold the WAL into the damaged file: keep both as they were found.
            if (o.db) sqlite3_db_config(o.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_close(o.db);
            o.db = nullptr;
            // LoadValues may have stored some rows before it met the damage; they must not mix
            // with those of the restored copy.
            store->values_.clear();
            std::string aside, why;
            // If the bad file cannot be moved, nothing may be written over it, so the store is
            // returned without a database.
            if (!MoveAside(path, aside, why)) {
                GT_LOG_ERROR("preference database " << path << " is unusable (" << o.why << ") and " << why
                                                    << "; preferences are kept in memory only this session");
                return store;
            }
            std::string outcome;
            if (copyGood) {
                std::string restoreWhy;
                if (Restore(path, copyPath, restoreWhy))
                    outcome = "restored the last-good copy " + copyPath + " written " + ModifiedStamp(copyPath);
                else
                    outcome = "cannot restore the last-good copy " + copyPath + " (" + restoreWhy +
                              "), so started a new one";
            } else if (copyExists) {
                // Both are bad: keep both for whoever looks into it, and start afresh.
                std::string copyAside, moveWhy;
                outcome = "the last-good copy " + copyPath + " is unusable too (" + copyWhy + ")";
                if (MoveAside(copyPath, copyAside, moveWhy))
                    outcome += ", moved it to " + copyAside;
                else
                    outcome += " and " + moveWhy;
                outcome += "; started a new one";
            } else {
                outcome = "started a new one (there is no last-good copy)";
            }
            GT_LOG_ERROR("preference database " << path << " is unusable (" << o.why << "); moved it to "
                                                << aside << " and " << outcome);
            // Second and last attempt, on the restored copy or on no file at all, where SQLite
            // creates one. Another corrupt result is not moved aside but ends in the memory-only
            // branch below.
            o = Opened{};
            r = TryOpen(path, o, store->values_);
        }
        if (r != OpenResult::Ok) {
            GT_LOG_ERROR("cannot open preference database "
                         << path << " (" << o.why << "); preferences are kept in memory only this session");
            sqlite3_close(o.db);
            // Partly loaded values go too, so callers see their defaults rather than a random part
            // of the settings.
            store->values_.clear();
            return store;
        }
        // From here on the store owns the handle and its destructor closes it.
        store->db_ = o.db;
        store->path_ = path;
        // Without a good copy the first chance (a save, or quitting) makes one.
        store->committedSinceCopy_ = !copyGood;
        return store;
    }

private:
    // Copying the bytes is enough because WriteCopy leaves the copy in rollback-journal mode,
    // complete without side files. Callers make sure that no database or -wal is left at path
    // first.
    static bool Restore(const std::string& path, const std::string& copyPath, std::string& why) {
        bool read = false;
        const std::string bytes = ReadBytes(copyPath, read);
        if (!read) {
            why = "cannot read " + copyPath;
            return false;
        }
        return WriteFileAtomically(path, bytes, &why);
    }
};

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    return PreferenceStoreOpener::Open(path);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenDefault() {
    return Open(PersistentDataPath() + "/prefs.db");
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

// Closes without saving: changes still queued in pending_ are lost. For a memory-only store db_ is
// null, which sqlite3_close accepts.
PreferenceStore::~PreferenceStore() {
    sqlite3_close(db_);
}

// A key held under another type gives the default, with no conversion: after SetInt("a", 5),
// GetString("a", "x") returns "x". GetInt and GetFloat follow the same rule.
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

// Gate that the setters and deletes pass first. A refused change does not reach values_ either, so
// memory does not drift from what can be saved. Only the first refusal is logged.
bool PreferenceStore::Refused(std::string_view key) {
    if (!writesStopped_) return false;
    if (!reportedStopped_) {
        reportedStopped_ = true;
        GT_LOG_INFO("prefs: writes are stopped until the game restarts; dropped '" << key << "' and any later ones");
    }
    return true;
}

void PreferenceStore::Put(std::string_view key, Entry value) {
    if (Refused(key)) return;
    // Copies here and moves on the next line; the other way round would store a moved-from value.
    // pending_ keeps one entry per key, so a key set twice between saves is written once, with the
    // later value.
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}
void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PreferenceStore::Type> PreferenceStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Relies on Type listing its members in the same order as the alternatives of the variant.
    return static_cast<Type>(it->second.index());
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (Refused(key)) return;
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // An empty optional marks a deletion and replaces any value still queued for the key.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    if (Refused("*")) return;
    values_.clear();
    // Changes queued earlier no longer matter. Save runs the full delete before the queue, so keys
    // set after this call survive it.
    pending_.clear();
    clearAll_ = true;
}

// Writes the queued changes in one transaction. The queue is emptied only after COMMIT, so after a
// failure the next call tries the same changes again together with newer ones.
bool PreferenceStore::Save() {
    if (!HasUnsavedChanges()) return true;
    // With no database the queue is dropped so that it does not grow all session, and the call
    // counts as a success. values_ keeps the data.
    if (!db_) {
        pending_.clear();
        clearAll_ = false;
        return true;
    }
    int rc = SQLITE_OK;
    auto fail = [&](const char* what) {
        GT_LOG_ERROR("cannot save preferences to " << path_ << " (" << what << ": " << ErrorText(db_, rc)
                                                   << "); will retry on the next save");
        // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is off
        // only while the transaction is still open, so ROLLBACK is sent just then.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!Exec(db_, "BEGIN IMMEDIATE", rc)) return fail("begin");
    if (clearAll_ && !Exec(db_, "DELETE FROM prefs", rc)) return fail("delete all");
    {
        Statement put(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
        Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
        if (!put.Ok() || !del.Ok()) {
            rc = put.Ok() ? del.Rc() : put.Rc();
            return fail("prepare");
        }
        // Indexed by the variant's index: 0 is string, 1 int, 2 float. The names must match the
        // CHECK in kCreateSchema and the tests in LoadValues.
        static const char* const kTypeNames[] = {"string", "int", "float"};
        for (const auto& [key, entry] : pending_) {
            Statement& st = entry ? put : del;
            st.Reset();
            bool bound = st.BindText(1, key);
            if (bound && entry) {
                sqlite3_stmt* s = st.Get();
                bound = sqlite3_bind_text(s, 2, kTypeNames[entry->index()], -1, SQLITE_STATIC) == SQLITE_OK;
                if (auto* str = std::get_if<std::string>(&*entry)) {
                    bound = bound && st.BindText(3, *str);
                } else if (auto* i = std::get_if<int32_t>(&*entry)) {
                    bound = bound && sqlite3_bind_int(s, 3, *i) == SQLITE_OK;
                } else {
                    // Each float fits a double exactly, so the value survives the round trip. NaN
                    // is stored as NULL and LoadValues turns it back.
                    bound = bound && sqlite3_bind_double(s, 3, std::get<float>(*entry)) == SQLITE_OK;
                }
            }
            if (!bound) {
                rc = sqlite3_errcode(db_);
                return fail("bind");
            }
            if ((rc = st.Step()) != SQLITE_DONE) return fail(entry ? "write" : "delete");
        }
    }
    if (!Exec(db_, "COMMIT", rc)) return fail("commit");
    pending_.clear();
    clearAll_ = false;
    committedSinceCopy_ = true;
    // A negative lastCopyTime_ makes a copy due at once. Otherwise, with an interval of 60 and the
    // last attempt at 100, a save at 130 makes none and one at 160 does. A failed copy does not
    // fail the save.
    if (lastCopyTime_ < 0 || SteadySeconds() - lastCopyTime_ >= backupInterval_) WriteLastGoodCopy();
    return true;
}

bool PreferenceStore::SaveForQuit() {
    const bool saved = Save();
    // Ignores the interval, since there may be no later save to make the copy. If Save has just
    // written one, committedSinceCopy_ is already false and the work is not repeated.
    if (db_ && committedSinceCopy_) WriteLastGoodCopy();
    return saved;
}

bool PreferenceStore::WriteLastGoodCopy() {
    if (!db_) return false;
    // A failing copy is retried after the interval, not on every save.
    lastCopyTime_ = SteadySeconds();
    std::string why;
    const std::string copyPath = LastGoodCopyPath();
    // WriteCopy only fills the temporary file; syncing it and renaming it over the old copy is
    // left to WriteFileAtomically, so a broken attempt does not damage the copy in place.
    if (!WriteFileAtomically(
            copyPath, [this](const std::string& temporary, std::string& e) { return WriteCopy(db_, temporary, e); },
            &why)) {
        GT_LOG_WARNING("cannot write the last-good copy " << copyPath << " (" << why
                                                           << "); the previous copy is kept");
        return false;
    }
    committedSinceCopy_ = false;
    return true;
}

// Answers from the copy as it was read in Open, so later changes and saves do not show here. A key
// of another type gives nullopt, like a missing one.
std::optional<std::string> PreferenceStore::LastGoodString(std::string_view key) const {
    auto it = lastGood_.find(key);
    if (it == lastGood_.end()) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}

// ---- Prefs ------------------------------------------------------------------------------------

namespace {
std::unique_ptr<PreferenceStore>& CurrentStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
}  // namespace

// The swap hands the previous store back, so the caller decides when it is closed. Installing null
// leaves no store until Current makes one.
std::unique_ptr<PreferenceStore> Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    std::swap(CurrentStore(), store);
    return store;
}

PreferenceStore& Prefs::Current() {
    auto& store = CurrentStore();
    if (!store) {
        GT_LOG_WARNING("no preference store installed; using an in-memory one that is not saved");
        store = PreferenceStore::OpenInMemory();
    }
    return *store;
}

bool Prefs::IsInstalled() {
    return CurrentStore() != nullptr;
}

}  // namespace engine
