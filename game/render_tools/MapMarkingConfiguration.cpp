/*
 * Registers the marking settings under their field names, first for one row per mark type and then
 * for the asset that holds the rows. It also sizes the buffer into which a view reads marks from
 * the registry.
 */
#include "game/render_tools/MapMarkingConfiguration.h"

#include "engine/core/Log.h"

using Row = MapMarkingConfiguration::MarkPoint;

GT_DEFINE_TYPE(Row, "MapMarkingConfiguration.MarkPoint") {
    t.Field("type", &Row::type);
    t.Field("generateId", &Row::generateId);
    t.Field("enableMinimap", &Row::enableMinimap);
    t.Field("minimapIcon", &Row::minimapIcon);
    t.Field("minimapShowOnBorder", &Row::minimapShowOnBorder);
    t.Field("enableHUD", &Row::enableHUD);
    t.Field("hudIcon", &Row::hudIcon);
    t.Field("hudShowOffScreen", &Row::hudShowOffScreen);
    t.Field("hudShowDistance", &Row::hudShowDistance);
    t.Field("hudScaleWithDistance", &Row::hudScaleWithDistance);
    t.Field("hudSize", &Row::hudSize);
    t.Field("hudDistance", &Row::hudDistance);
    t.Field("enable3D", &Row::enable3D);
    t.Field("object3DTemplate", &Row::object3DTemplate);
    t.Field("height3D", &Row::height3D);
}

GT_DEFINE_TYPE(MapMarkingConfiguration, "MapMarkingConfiguration") {
    // The rows are a list, not a map: a view that walks them in order and stores them by type
    // keeps the last of two rows with the same type.
    t.Field("points", &MapMarkingConfiguration::points);
    t.Field("maxTrackPoint", &MapMarkingConfiguration::maxTrackPoint);
    t.Field("detectInterval", &MapMarkingConfiguration::detectInterval);
    t.Field("maxMinimapPoint", &MapMarkingConfiguration::maxMinimapPoint);
    t.Field("minimapUIRadius", &MapMarkingConfiguration::minimapUIRadius);
    t.Field("maxHUDPoint", &MapMarkingConfiguration::maxHUDPoint);
    t.Field("max3DPoint", &MapMarkingConfiguration::max3DPoint);
}

void MapMarkingConfiguration::SizeMarkBuffer(std::vector<IMapMarking::MarkPoint>& buffer,
                                             const engine::Component& view) const {
    // Checked before the cast below, which would turn a negative count into a huge size.
    if (maxMinimapPoint <= 0) {
        GT_LOG_OBJ_AT(engine::LogLevel::Error, view, "maxMinimapPoint is " << maxMinimapPoint << "; no marks are shown");
        buffer.clear();
    } else {
        // The buffer gets real elements, not just reserved space, because the registry writes into
        // it through a span and takes the span's length as the limit. A capacity of 32 gives 32
        // blank marks with id -1.
        buffer.assign(static_cast<size_t>(maxMinimapPoint), {});
    }
}
