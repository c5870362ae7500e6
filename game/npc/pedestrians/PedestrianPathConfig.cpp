/*
 * Registers the walking paths and looks one up by index.
 */
#include "game/npc/pedestrians/PedestrianPathConfig.h"

GT_DEFINE_TYPE(PedestrianPath, "PedestrianPath") {
    t.Field("Positions", &PedestrianPath::Positions);
}

GT_DEFINE_TYPE(PedestrianPathConfig, "PedestrianPathConfig") {
    t.Field("Paths", &PedestrianPathConfig::Paths)
        .Field("PathName", &PedestrianPathConfig::PathName)
        .Field("Template", &PedestrianPathConfig::Template);
}

const std::vector<glm::vec3>& PedestrianPathConfig::GetPath(int index) const {
    // Static because the method returns a reference: a local empty vector would be gone before the
    // caller could read it.
    static const std::vector<glm::vec3> kNone;
    return HasPath(index) ? Paths[static_cast<size_t>(index)].Positions : kNone;
}
