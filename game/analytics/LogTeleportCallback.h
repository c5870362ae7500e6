#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/activity/GameActivityTracker.h"
#include "game/analytics/MapID.h"
#include "game/framework/TeleportManager.h"

// Reports each landmark entered or left through a teleport door, by the place its table names.
class LogTeleportCallback : public engine::Component {
    GT_TYPE(LogTeleportCallback, engine::Component)
public:
    struct TeleportMapping {
        GT_RECORD(TeleportMapping)
    public:
        MapID id = MapID::HIDEOUT;
        Activity_GameEvent_Teleport::Id mapId = Activity_GameEvent_Teleport::HIDEOUT;
    };
    std::vector<TeleportMapping> maps;

    // The first entry's place; the hideout when the landmark has none.
    Activity_GameEvent_Teleport::Id GetId(MapID id) const;

    void TeleportCallback(const OnTeleportEvt& evt);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine AttachWhenReady();
    engine::Ref<TeleportManager> manager_;
};
