#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Unique per process and call, so two writers of one target never share a temporary.
std::string TemporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + std::string(kTemporaryMark) + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

bool SyncPath(const std::string& path, int flags, std::string& error) {
    int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        error = Errno("cannot open " + path + " to sync it");
        return false;
    }
    bool ok = fsync(fd) == 0;
    if (!ok) error = Errno("cannot sync " + path);
    close(fd);
    return ok;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const FillTemporaryFile& fill, std::string* error) {
    std::string why;
    const std::string temporary = TemporaryPathFor(path);
    auto fail = [&] {
        std::error_code ec;
        fs::remove(temporary, ec);
        if (error) *error = why;
        return false;
    };
    if (!fill(temporary, why)) return fail();
    if (!SyncPath(temporary, O_RDONLY, why)) return fail();
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        why = Errno("cannot rename " + temporary + " to " + path);
        return fail();
    }
    // The rename is only durable once the folder's entry is on disk.
    fs::path folder = fs::path(path).parent_path();
    if (!SyncPath(folder.empty() ? "." : folder.string(), O_RDONLY | O_DIRECTORY, why)) {
        // The new file is in place; only its durability across a power cut is in doubt.
        if (error) *error = why;
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    return WriteFileAtomically(
        path,
        [bytes](const std::string& temporary, std::string& why) {
            int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) {
                why = Errno("cannot create " + temporary);
                return false;
            }
            bool ok = WriteAll(fd, bytes);
            if (!ok) why = Errno("cannot write " + temporary);
            if (close(fd) != 0 && ok) {
                why = Errno("cannot write " + temporary);
                ok = false;
            }
            return ok;
        },
        error);
}

void RemoveLeftoverTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        // Only names of our own shape: <target>.tmp-<pid>-<n>, perhaps with a writer's own
        // side file (SQLite's -journal) after it.
        std::string_view rest = std::string_view(name).substr(prefix.size());
        for (std::string_view side : {"-journal", "-wal", "-shm"})
            if (rest.ends_with(side)) rest.remove_suffix(side.size());
        if (rest.empty() || rest.find_first_not_of("0123456789-") != std::string_view::npos) continue;
        // A writer that is still running (another copy of the game) keeps its file.
        const long pid = std::strtol(std::string(rest).c_str(), nullptr, 10);
        if (pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) == 0) continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

}  // namespace engine
