/*
 * Pairs one detail level with the renderers that belong to it, so they can be enabled or disabled
 * as a group; the level defaults to LOD0.
 */
#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

// The culling system's bands -1, 0 and 1 read as these values.
enum class CustomLODGroup : int { INVISIBLE = -1, LOD0 = 0, LOD1 = 1, LOD2 = 2, LOD3 = 3 };

struct LODProfile {
    GT_RECORD(LODProfile)
public:
    CustomLODGroup LODGroup = CustomLODGroup::LOD0;
    std::vector<engine::Ref<engine::Renderer>> renderers;

    CustomLODGroup LODType() const { return LODGroup; }
    void SetActive(bool isActive);
};
