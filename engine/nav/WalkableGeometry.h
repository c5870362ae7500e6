#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Value;

// The triangles a navigation mesh is baked from, read from a mesh file ({"vertices": [[x, y, z],
// ...], "triangles": [i, j, k, ...]}; other members are ignored).
struct WalkableGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    uint64_t Hash() const;

    // A document that does not parse, an index out of range or a degenerate triangle fails with
    // the name and the JSON path of the fault in error; out is left empty.
    static bool FromValue(const Value& doc, std::string_view name, WalkableGeometry& out, std::string& error);
    static bool FromText(std::string_view text, std::string_view name, WalkableGeometry& out, std::string& error);
    // By content address.
    static bool Load(std::string_view address, WalkableGeometry& out, std::string& error);
};

}  // namespace engine
