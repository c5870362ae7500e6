/*
 * Looks an icon up among the loaded sprites first and loads it on the spot only when it is not
 * there.
 */
#include "game/world/rewards/RewardIcon.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"

std::shared_ptr<engine::Sprite> LoadRewardIcon(const std::string& address) {
    if (address.empty()) return nullptr;
    engine::ContentDatabase& db = engine::ContentDatabase::Get();
    if (std::shared_ptr<engine::Sprite> loaded = db.GetLoaded<engine::Sprite>(address)) return loaded;
    std::string error;
    // An asset of another type at this address also ends as null, through the cast.
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(db.LoadAsset(address, engine::Sprite::StaticType(), error));
    if (!sprite) GT_LOG_ERROR("LoadRewardIcon: sprite '" << address << "' did not load: " << error);
    return sprite;
}
