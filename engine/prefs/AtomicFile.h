#pragma once
// Files that are replaced whole or not at all: a reader (or the next start after a crash or a
// power cut) finds the old file or the complete new one, never a mix.
//
//   if (!engine::WriteFileAtomically(dir + "/car.png", bytes, &error)) ...  // the old file stays
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Writes bytes to a temporary file beside path, syncs it, renames it over path and syncs the
// folder. On failure returns false with the reason and leaves path as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// As above, but fill writes the temporary file itself (it does not exist yet when fill runs), for
// writers that only take a path, such as SQLite's backup. fill returns false with a reason.
using FillTemporaryFile = std::function<bool(const std::string& temporaryPath, std::string& error)>;
bool WriteFileAtomically(const std::string& path, const FillTemporaryFile& fill, std::string* error = nullptr);

// Deletes temporaries of path that a killed writer left behind; the target is never touched.
void RemoveLeftoverTemporaries(const std::string& path);

}  // namespace engine
