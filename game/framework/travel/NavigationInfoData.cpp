/*
 * Registers the destination records and answers two queries over Map: one entry by id, and the
 * entries that can be animated. Both hand out pointers into Map, so their results must not be kept
 * across a change to that vector.
 */
#include "game/framework/travel/NavigationInfoData.h"

GT_DEFINE_TYPE(NavigationMapping, "NavigationMapping") {
    t.Field("idNav", &NavigationMapping::idNav)
        .Field("TargetIcon", &NavigationMapping::TargetIcon)
        .Field("imgIntro", &NavigationMapping::imgIntro)
        .Field("Description", &NavigationMapping::Description)
        .Field("Keys", &NavigationMapping::Keys)
        .Field("AddictiveScene", &NavigationMapping::AddictiveScene)
        .Field("idTeleport", &NavigationMapping::idTeleport)
        .Field("AnimatedSprites", &NavigationMapping::AnimatedSprites);
}

GT_DEFINE_TYPE(NavigationInfoData, "NavigationInfoData") {
    t.Field("Map", &NavigationInfoData::Map);
}

std::vector<std::shared_ptr<engine::Sprite>> NavigationMapping::Frames() const {
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    // Sprites A, null, B give A, B, so a position in the result is not a position in
    // AnimatedSprites.
    for (const auto& s : AnimatedSprites)
        if (s) frames.push_back(s);
    return frames;
}

bool NavigationInfoData::TrygetNavigationNap(const std::string& id, const NavigationMapping*& nav) const {
    for (const NavigationMapping& m : Map)
        if (m.idNav == id) {
            nav = &m;
            return true;
        }
    nav = nullptr;
    return false;
}

bool NavigationInfoData::GetAnimatedNavigations(std::vector<const NavigationMapping*>& nav) const {
    nav.clear();
    // Tests Frames() and not AnimatedSprites itself, because a list holding only null sprites has
    // nothing to show.
    for (const NavigationMapping& m : Map)
        if (!m.Frames().empty()) nav.push_back(&m);
    return !nav.empty();
}
