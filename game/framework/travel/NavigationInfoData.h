#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/ui/Sprite.h"

// One named destination of the city.
struct NavigationMapping {
    GT_RECORD(NavigationMapping)
public:
    std::string idNav;
    std::shared_ptr<engine::Sprite> TargetIcon;
    std::shared_ptr<engine::Sprite> imgIntro;
    std::string Description;
    // A non-empty first key: the destination has an intro.
    std::vector<std::string> Keys;
    std::string AddictiveScene;
    std::string idTeleport;
    // The offer's animation; empty entries are skipped.
    std::vector<std::shared_ptr<engine::Sprite>> AnimatedSprites;

    // The frames that exist, in order.
    std::vector<std::shared_ptr<engine::Sprite>> Frames() const;
};

class NavigationInfoData : public engine::Asset {
    GT_TYPE(NavigationInfoData, engine::Asset)
public:
    std::vector<NavigationMapping> Map;

    // The first entry with that id; false and null when none.
    bool TrygetNavigationNap(const std::string& id, const NavigationMapping*& nav) const;
    // The entries with at least one frame, in Map order; true when there are any.
    bool GetAnimatedNavigations(std::vector<const NavigationMapping*>& nav) const;
};
