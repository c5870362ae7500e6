#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// One walking polyline: its points in walking order.
struct PedestrianPath {
    GT_RECORD(PedestrianPath)
public:
    std::vector<glm::vec3> Positions;
};

// The city's walking paths, shared by every pedestrian system that names no points of its own.
class PedestrianPathConfig : public engine::Asset {
    GT_TYPE(PedestrianPathConfig, engine::Asset)
public:
    std::vector<PedestrianPath> Paths;
    // Descriptive only.
    std::string PathName;
    engine::TemplateRef Template;

    // The points of entry `index`; empty when there is no such entry.
    const std::vector<glm::vec3>& GetPath(int index) const;
    bool HasPath(int index) const { return index >= 0 && index < static_cast<int>(Paths.size()); }
    void SetUpPath() {}
};
