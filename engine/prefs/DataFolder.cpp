/*
 * Works out the save folder afresh on each call: an override set by the app wins, otherwise the
 * environment is read again, and the folder is created before its path is returned. The override
 * and the last reported failure share one mutex-guarded state, so calls from several threads take
 * turns.
 */
#include "engine/prefs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct FolderState {
    std::mutex mutex;
    std::string overridePath;
    std::string lastFailed;  // so a missing folder is reported once, not on every save
};

FolderState& State() {
    static FolderState s;
    return s;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeDir() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // 16384 bytes serve when sysconf gives no size. An empty result means that neither HOME nor
    // the password entry named a folder.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string ResolveFromEnvironment() {
    std::string dir = Env("GRIDTOWN_DATA_DIR");
    if (!dir.empty()) return dir;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/gridtown";
    std::string home = HomeDir();
    if (!home.empty()) return home + "/.local/share/gridtown";
    GT_LOG_WARNING("no home folder found; saving into ./gridtown-data");
    return "gridtown-data";
}

}  // namespace

std::string PersistentDataPath() {
    FolderState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::string dir = s.overridePath.empty() ? ResolveFromEnvironment() : s.overridePath;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Also catches a path that exists but is not a folder; ec then may hold no error, hence the
    // fallback text below.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        if (s.lastFailed != dir) {
            GT_LOG_ERROR("cannot create the data folder " << dir << ": "
                                                          << (ec ? ec.message() : "not a directory"));
            s.lastFailed = dir;
        }
    } else if (s.lastFailed == dir) {
        // A success clears the mark, so a later failure of the same folder is logged again.
        s.lastFailed.clear();
    }
    return dir;
}

void SetPersistentDataPath(std::string dir) {
    FolderState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.overridePath = std::move(dir);
}

}  // namespace engine
