/*
 * Does the untemplated work behind Read in the header: commits texts and keeps aside values that
 * do not parse. Read asks StoredText first, calls BackUp on failure, and reaches LogRestored only
 * once the last-good copy has parsed. BackUp itself goes through Write, so the copy has been
 * written before Read puts the good text back under the key.
 */
#include "game/framework/profile/SavedRecord.h"

namespace SavedRecord {

bool Write(std::string_view key, std::string_view text) {
    engine::Prefs::SetString(key, text);
    if (engine::Prefs::Save()) return true;
    GT_LOG_ERROR("Saving '" << key << "' failed; it stays pending for the next save");
    return false;
}

namespace detail {

std::optional<std::string> StoredText(std::string_view key, std::string& why) {
    if (engine::Prefs::Current().TypeOf(key) != engine::PreferenceStore::Type::String) {
        why = "not a text";
        return std::nullopt;
    }
    return engine::Prefs::GetString(key);
}

void LogRestored(std::string_view key, std::string_view why, std::string_view keptAs) {
    GT_LOG_WARNING("SavedRecord: the stored \"" << key << "\" does not parse (" << why << "); kept under \""
                                                 << keptAs << "\" and read from the last-good copy instead");
}

}  // namespace detail

std::string BackUp(std::string_view key) {
    if (!engine::Prefs::HasKey(key)) return {};
    auto& store = engine::Prefs::Current();
    std::string text;
    // Numbers are turned into text here because Write stores strings only.
    switch (*store.TypeOf(key)) {
        case engine::PreferenceStore::Type::String:
            text = store.GetString(key);
            break;
        case engine::PreferenceStore::Type::Int:
            text = std::to_string(store.GetInt(key));
            break;
        case engine::PreferenceStore::Type::Float:
            text = std::to_string(store.GetFloat(key));
            break;
    }
    std::string backup = std::string(key) + ".unreadable";
    // With "K.unreadable" taken, "K.unreadable-2" is tried, then "K.unreadable-3", so an earlier
    // copy is not overwritten.
    for (int n = 2; engine::Prefs::HasKey(backup); ++n)
        backup = std::string(key) + ".unreadable-" + std::to_string(n);
    // An empty result can therefore also mean that the commit failed.
    if (!Write(backup, text)) return {};
    return backup;
}

}  // namespace SavedRecord
