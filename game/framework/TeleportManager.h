#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class TeleportData;
class TeleportInteractive;
class TeleportLibrary;

// A landmark entered or left.
struct OnTeleportEvt {
    enum class MapID : int { HIDEOUT = 0, NIGHT_CLUB = 1, GYM_CENTER = 2, JOB_CENTER = 3, BARBER_SHOP = 4 };
    MapID id = MapID::HIDEOUT;
    bool isEnter = false;
};

// The gameplay scene's teleport entries: one door per entry that loads a scene, lookups by id
// for fast travel, and the interior scenes loaded so far.
class TeleportManager : public engine::Component {
    GT_TYPE(TeleportManager, engine::Component)
public:
    static TeleportManager* Instance();

    std::shared_ptr<TeleportLibrary> teleportLibrary;
    // Interior scenes loaded additively and not yet unloaded.
    std::vector<std::string> scenesAddLoading;
    std::vector<std::shared_ptr<TeleportData>> datas;
    // The door template; its root carries a TeleportInteractive.
    engine::TemplateRef teleportInteractive;
    std::vector<engine::Ref<TeleportInteractive>> listTeleports;

    // Nothing connects it to the doors (see TeleportInteractive::ShowTele).
    engine::Event<> OnCompleteTutorial;
    engine::Event<const ::OnTeleportEvt&> OnTeleportEvt;

    // The first entry with that id.
    bool TryGetTeleprortDataById(const std::string& id, std::shared_ptr<TeleportData>& teleport) const;
    void AddSceneLoading(const std::string& scene);
    void RemoveSceneLoading(const std::string& scene);
    // The scenes themselves stay loaded.
    void ClearSceneLoading() { scenesAddLoading.clear(); }

protected:
    void Start() override;
    void OnDestroy() override { OnCompleteTutorial.Clear(); }
};
