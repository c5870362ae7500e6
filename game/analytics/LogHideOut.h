#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/activity/GameActivityTracker.h"
#include "game/analytics/MapID.h"

// Kept across loads, one copy for the whole run: leaving the gameplay scene counts as entering
// the hideout, leaving the main menu as leaving it.
class LogHideOut : public engine::Component {
    GT_TYPE(LogHideOut, engine::Component)
public:
    struct TeleportMapping {
        GT_RECORD(TeleportMapping)
    public:
        MapID id = MapID::HIDEOUT;
        Activity_GameEvent_Teleport::Id mapId = Activity_GameEvent_Teleport::HIDEOUT;
    };
    std::vector<TeleportMapping> maps;
    std::string mainMenuScene;
    std::string IngameScene;

    // The copy that reports; null before the first one wakes and after it is gone.
    static LogHideOut* Instance() { return _instance.Get(); }

    void SceneUnloadCallback(const std::string& scene);
    void LogHideOutCallback(bool isEnter);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<LogHideOut> _instance;
    bool listening_ = false;
};
