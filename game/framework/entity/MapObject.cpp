/*
 * Binds the two row fields and searches a table of rows by exact id.
 */
#include "game/framework/entity/MapObject.h"

GT_DEFINE_TYPE(MapObject, "MapObject") {
    t.Field("id", &MapObject::id).Field("ObjActive", &MapObject::ObjActive);
}

// The result points into rows, so it dangles once that vector is resized or destroyed.
const MapObject* MapObject::Find(const std::vector<MapObject>& rows, const std::string& id) {
    for (const auto& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}
