/*
 * Finds mini-games by id in list order and logs faulty entries at load without removing them.
 */
#include "game/minigames/host/MiniGameLibrary.h"

#include <set>

#include "engine/core/Log.h"

GT_DEFINE_TYPE(MiniGameLibrary, "MiniGameLibrary") {
    t.Field("datas", &MiniGameLibrary::datas);
}

bool MiniGameLibrary::TryGetMiniGame(const std::string& id, MiniGameData*& data) const {
    // Cleared first, so a failed search does not leave the caller with an old pointer.
    data = nullptr;
    for (const auto& d : datas)
        if (d && d->ID == id) {
            // The library keeps ownership; the pointer is good only while the entry stays in
            // datas.
            data = d.get();
            return true;
        }
    return false;
}

void MiniGameLibrary::OnLoaded() {
    std::set<std::string> seen;
    for (size_t i = 0; i < datas.size(); ++i) {
        const auto& d = datas[i];
        if (!d) {
            GT_LOG_ERROR("MiniGameLibrary '" << Address() << "': datas[" << i << "]: no entry");
            continue;
        }
        if (d->gameData.Empty())
            GT_LOG_ERROR("MiniGameLibrary '" << Address() << "': datas[" << i << "].gameData: '" << d->ID
                                             << "' has no template; it cannot launch");
        // insert reports false for an id already seen: ids a, b, a log index 2.
        if (!seen.insert(d->ID).second)
            GT_LOG_ERROR("MiniGameLibrary '" << Address() << "': datas[" << i << "].ID: duplicate '" << d->ID
                                             << "'; the first entry wins");
    }
}
