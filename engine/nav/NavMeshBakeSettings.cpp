/*
 * Names the bake settings as fields and folds the same eight values into a hash, which
 * NavMesh::BakeHash extends into the key of a baked file.
 */
#include "engine/nav/NavMeshBakeSettings.h"

#include "engine/nav/NavHash.h"

namespace engine {

GT_DEFINE_TYPE(NavMeshBakeSettings, "NavMeshBakeSettings") {
    t.Field("cellSize", &NavMeshBakeSettings::cellSize)
        .Field("cellHeight", &NavMeshBakeSettings::cellHeight)
        .Field("agentRadius", &NavMeshBakeSettings::agentRadius)
        .Field("agentHeight", &NavMeshBakeSettings::agentHeight)
        .Field("agentMaxClimb", &NavMeshBakeSettings::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshBakeSettings::agentMaxSlope)
        .Field("tileSize", &NavMeshBakeSettings::tileSize)
        .Field("raisedAbove", &NavMeshBakeSettings::raisedAbove);
}

uint64_t NavMeshBakeSettings::Hash(uint64_t seed) const {
    NavHash h(seed);
    // The order of the Add calls and each value's width shape the result, so changing either makes
    // existing bakes stale.
    h.Add(cellSize).Add(cellHeight).Add(agentRadius).Add(agentHeight).Add(agentMaxClimb).Add(agentMaxSlope);
    h.Add(static_cast<int32_t>(tileSize)).Add(raisedAbove);
    return h.value;
}

}  // namespace engine
