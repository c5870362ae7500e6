/*
 * Wires the marking system together at creation: it publishes the registry, then hands it and the
 * configuration to each view that is set.
 */
#include "game/render_tools/MapMarkingInit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/render_tools/MapMarkingConfiguration.h"
#include "game/render_tools/MapMarking3D.h"
#include "game/render_tools/MapMarkingHUD.h"
#include "game/render_tools/MapMarkingMinimapv2.h"
#include "game/render_tools/MapMarkingSystem.h"

GT_DEFINE_TYPE(MapMarkingInit, "MapMarkingInit") {
    t.Field("configuration", &MapMarkingInit::configuration);
    t.Field("mapMarkingSystem", &MapMarkingInit::mapMarkingSystem);
    t.Field("minimapv2", &MapMarkingInit::minimapv2);
    t.Field("markHud", &MapMarkingInit::markHud);
    t.Field("mark3D", &MapMarkingInit::mark3D);
}

void MapMarkingInit::Awake() {
    MapMarkingSystem* system = mapMarkingSystem.Get();
    GT_CFAIL_IF(!system, "no mapMarkingSystem");
    // Done before the configuration check, so IMapMarking::I() finds the registry even when there
    // is nothing to fill it with.
    IMapMarking::SetI(system);
    if (!configuration) {
        GT_LOG_ERROR("MapMarkingInit '" << GetGameObject().GetName()
                                        << "': no configuration; the registry and views stay empty");
        return;
    }
    // The configuration is passed by reference to the registry first and then to the views, which
    // also receive the registry they will query. Views left empty are skipped without a log line.
    system->Init(*configuration);
    if (minimapv2) minimapv2->Init(system, *configuration);
    if (markHud) markHud->Init(system, *configuration);
    if (mark3D) mark3D->Init(system, *configuration);
}
