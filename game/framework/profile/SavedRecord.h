#pragma once
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"

// Saved records under preference keys: read leniently, written whole and committed at once.
namespace SavedRecord {

enum class ReadResult { Absent, Read, Unreadable };

// Stores the text and commits the store in one transaction.
bool Write(std::string_view key, std::string_view text);

// Copies the text stored under key to the first free "<key>.unreadable[-N]" key and commits it;
// returns that key, or "" when there is nothing to copy.
std::string BackUp(std::string_view key);

// Absent (no key, or an empty text), Read (out replaced), or Unreadable (logged; out untouched).
template <class T>
ReadResult Read(std::string_view key, T& out, std::string* error = nullptr) {
    if (!engine::Prefs::HasKey(key)) return ReadResult::Absent;
    const auto type = engine::Prefs::Current().TypeOf(key);
    if (type != engine::PreferenceStore::Type::String) {
        if (error) *error = "not a text";
        return ReadResult::Unreadable;
    }
    const std::string text = engine::Prefs::GetString(key);
    if (text.empty()) return ReadResult::Absent;
    std::string why;
    if (!engine::FromJson(text, out, &why)) {
        if (error) *error = why;
        return ReadResult::Unreadable;
    }
    return ReadResult::Read;
}

}  // namespace SavedRecord
