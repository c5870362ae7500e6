#include "game/framework/profile/SavedRecord.h"

namespace SavedRecord {

bool Write(std::string_view key, std::string_view text) {
    engine::Prefs::SetString(key, text);
    if (engine::Prefs::Save()) return true;
    GT_LOG_ERROR("Saving '" << key << "' failed; it stays pending for the next save");
    return false;
}

std::string BackUp(std::string_view key) {
    if (!engine::Prefs::HasKey(key)) return {};
    auto& store = engine::Prefs::Current();
    std::string text;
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
    for (int n = 2; engine::Prefs::HasKey(backup); ++n)
        backup = std::string(key) + ".unreadable-" + std::to_string(n);
    if (!Write(backup, text)) return {};
    return backup;
}

}  // namespace SavedRecord
