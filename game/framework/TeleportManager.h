#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// A landmark entered or left.
struct OnTeleportEvt {
    enum class MapID : int { HIDEOUT = 0, NIGHT_CLUB = 1, GYM_CENTER = 2, JOB_CENTER = 3, BARBER_SHOP = 4 };
    MapID id = MapID::HIDEOUT;
    bool isEnter = false;
};

// The gameplay scene's teleport manager. Only the loaded-scene list and the landmark event so far;
// the doors and the teleport library come with door travel.
class TeleportManager : public engine::Component {
    GT_TYPE(TeleportManager, engine::Component)
public:
    static TeleportManager* Instance();

    // Interior scenes loaded additively and not yet unloaded.
    std::vector<std::string> scenesAddLoading;
    engine::Event<const ::OnTeleportEvt&> OnTeleportEvt;

    void AddSceneLoading(const std::string& scene);
    void RemoveSceneLoading(const std::string& scene);
    // The scenes themselves stay loaded.
    void ClearSceneLoading() { scenesAddLoading.clear(); }
};
