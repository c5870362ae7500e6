#pragma once
#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace engine {

// How a walkable mesh is baked into a navigation mesh. The defaults fit a car: its half width is
// the agent radius, and a kerb is a step it can take.
class NavMeshBakeSettings : public Asset {
    GT_TYPE(NavMeshBakeSettings, Asset)
public:
    float cellSize = 0.3f;
    float cellHeight = 0.1f;
    float agentRadius = 1.0f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.3f;
    float agentMaxSlope = 45.0f;
    // Cells along a tile's side.
    int tileSize = 128;
    // Walkable triangles lying wholly above this height become the raised area (sidewalks), which
    // a surface may price higher so cars keep to the streets.
    float raisedAbove = 0.05f;

    // Of the fields that shape the bake, in order; part of a baked file's hash.
    uint64_t Hash(uint64_t seed) const;
};

}  // namespace engine
