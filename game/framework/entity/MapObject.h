#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

// An id-to-object row of a switchable-object table.
struct MapObject {
    GT_RECORD(MapObject)
public:
    std::string id;
    engine::Ref<engine::GameObject> ObjActive;

    // The first row with that id, or null.
    static const MapObject* Find(const std::vector<MapObject>& rows, const std::string& id);
};
