#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"

// Saved records under preference keys: read leniently, written whole and committed at once.
namespace SavedRecord {

enum class ReadResult { Absent, Read, Restored, Unreadable };

// Stores the text and commits the store in one transaction.
bool Write(std::string_view key, std::string_view text);

// Copies the text stored under key to the first free "<key>.unreadable[-N]" key and commits it;
// returns that key, or "" when there is nothing to copy.
std::string BackUp(std::string_view key);

namespace detail {
// The stored value as a text, or why it is not one.
std::optional<std::string> StoredText(std::string_view key, std::string& why);
void LogRestored(std::string_view key, std::string_view why, std::string_view keptAs);
}  // namespace detail

// Absent: no key, or an empty text. Read: out replaced.
// A stored value that does not parse is kept aside (BackUp) and the key's text in the store's
// last-good copy is tried instead: Restored (out replaced from the copy, which is stored under key
// again; logged) or Unreadable
// (out untouched; the caller logs what it does instead). *error says why the stored value did not
// parse, *keptAs where it was kept.
template <class T>
ReadResult Read(std::string_view key, T& out, std::string* error = nullptr, std::string* keptAs = nullptr) {
    if (!engine::Prefs::HasKey(key)) return ReadResult::Absent;
    std::string why;
    std::optional<std::string> text = detail::StoredText(key, why);
    if (text && text->empty()) return ReadResult::Absent;
    if (text && engine::FromJson(*text, out, &why)) return ReadResult::Read;
    if (error) *error = why;
    const std::string kept = BackUp(key);
    if (keptAs) *keptAs = kept;
    if (std::optional<std::string> good = engine::Prefs::LastGoodString(key);
        good && !good->empty() && engine::FromJson(*good, out)) {
        detail::LogRestored(key, why, kept);
        Write(key, *good);
        return ReadResult::Restored;
    }
    return ReadResult::Unreadable;
}

}  // namespace SavedRecord
