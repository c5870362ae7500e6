/*
 * Gives the preference tests disposable folders and whole-file reads and writes in binary. A
 * TempDir owns its folder: paths built from it are valid until it is destroyed, so stores and
 * files inside it should be closed first.
 */
#pragma once
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace engine::testing {

// A fresh folder under the system temp dir, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "gridtown-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable buffer. On failure path_
        // stays empty and the destructor removes nothing.
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder a second time, under its other owner.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

    // Entries whose name starts with prefix.
    std::vector<std::string> Find(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            std::string name = e.path().filename().string();
            if (name.starts_with(prefix)) out.push_back(e.path().string());
        }
        // Directory iteration has no defined order; sorting makes results repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

using gridtown::testing::LogCapture;

}  // namespace engine::testing
