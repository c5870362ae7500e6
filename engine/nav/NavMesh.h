#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class NavMeshBakeSettings;
struct WalkableGeometry;

enum class NavPathStatus : int { None = 0, Partial = 1, Complete = 2 };

// Area ids of a baked mesh's polygons.
enum class NavArea : unsigned char { Ground = 1, Raised = 2 };

// A baked, tiled navigation mesh over Detour, with its own query (main thread only; the query's
// node pool is bounded, so a very long search ends as a partial path).
class NavMesh {
public:
    static constexpr uint32_t kFormatVersion = 1;
    static constexpr int kMaxNodes = 4096;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The key a baked file carries: the geometry, the settings and the format.
    static uint64_t BakeHash(const WalkableGeometry& geometry, const NavMeshBakeSettings& settings);
    // Same geometry and settings, same bytes. Null with a reason when Detour refuses the layout.
    static std::unique_ptr<NavMesh> Bake(const WalkableGeometry& geometry, const NavMeshBakeSettings& settings,
                                         std::string& error);
    // Refuses (with a reason) a file of another format or whose hash is not expectedHash.
    static std::unique_ptr<NavMesh> FromBytes(std::string_view bytes, uint64_t expectedHash, std::string& error);
    // The hash a baked file carries, or false when it is not one.
    static bool PeekHash(std::string_view bytes, uint64_t& hash);

    std::string ToBytes() const;
    uint64_t Hash() const { return hash_; }
    int TileCount() const;
    int PolygonCount() const;
    bool Empty() const { return PolygonCount() == 0; }

    // The nearest point on the mesh inside the box of half size extents around point.
    bool NearestPoint(const glm::vec3& point, const glm::vec3& extents, glm::vec3& out) const;
    // Corners from the start's snapped point to the end's (or, partial, to the nearest reachable
    // point); empty with None when an end is off the mesh or not finite.
    NavPathStatus FindPath(const glm::vec3& start, const glm::vec3& end, const glm::vec3& extents, float raisedCost,
                           std::vector<glm::vec3>& corners) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint64_t hash_ = 0;
};

}  // namespace engine
