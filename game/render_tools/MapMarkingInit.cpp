#include "game/render_tools/MapMarkingInit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/render_tools/MapMarkingConfiguration.h"
#include "game/render_tools/MapMarkingSystem.h"

GT_DEFINE_TYPE(MapMarkingInit, "MapMarkingInit") {
    t.Field("configuration", &MapMarkingInit::configuration);
    t.Field("mapMarkingSystem", &MapMarkingInit::mapMarkingSystem);
}

void MapMarkingInit::Awake() {
    MapMarkingSystem* system = mapMarkingSystem.Get();
    GT_CFAIL_IF(!system, "no mapMarkingSystem");
    IMapMarking::SetI(system);
    if (configuration) {
        system->Init(*configuration);
    } else {
        GT_LOG_ERROR("MapMarkingInit '" << GetGameObject().GetName()
                                        << "': no configuration; the registry stays empty");
    }
}
