#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace citygen {

// An axis-aligned rectangle on the ground plane, in metres (x east, z north).
struct Rect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;

    float CenterX() const { return (minX + maxX) * 0.5f; }
    float CenterZ() const { return (minZ + maxZ) * 0.5f; }
    float Width() const { return maxX - minX; }
    float Depth() const { return maxZ - minZ; }
    // Interiors meet by more than the tolerance; touching edges do not count.
    bool Overlaps(const Rect& o, float tolerance = 0.01f) const;
    bool Contains(const Rect& o, float tolerance = 0.01f) const;
    bool Contains(float x, float z) const { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; }
    Rect Shrunk(float by) const { return {minX + by, minZ + by, maxX - by, maxZ - by}; }
};

// The street grid every seed shares: blocks of kBlockSize with kStreetWidth streets between and
// around them, the grid centred on the origin (an intersection), a verge and the boundary beyond.
struct CityLayout {
    static constexpr int kBlocks = 8;  // along x and along z
    static constexpr float kBlockSize = 60;
    static constexpr float kStreetWidth = 14;
    static constexpr float kSidewalkWidth = 4;
    static constexpr float kKerbHeight = 0.15f;
    static constexpr float kVerge = 12;
    static constexpr int kParkBlockX = 3, kParkBlockZ = 4;

    static constexpr float Pitch() { return kBlockSize + kStreetWidth; }
    // Half the width of the street grid, outer streets included.
    static constexpr float HalfExtent() {
        return (kBlocks * kBlockSize + (kBlocks + 1) * kStreetWidth) * 0.5f;
    }
    // The centre line of street k (0..kBlocks), as x for north-south streets and z for east-west ones.
    static constexpr float StreetCenter(int k) { return -HalfExtent() + kStreetWidth * 0.5f + k * Pitch(); }
    // Block (i, j): column i along x, row j along z; the kerb is its edge.
    static Rect Block(int i, int j);
    // Where buildings may stand: the block inside its sidewalk.
    static Rect Lot(int i, int j) { return Block(i, j).Shrunk(kSidewalkWidth); }
    static bool IsPark(int i, int j) { return i == kParkBlockX && j == kParkBlockZ; }
    // The road surface as full-length strips, intersections included.
    static std::vector<Rect> Streets();
    // Inside the boundary walls.
    static Rect Bounds();
};

// A building of the generated city.
struct BuildingPlan {
    Rect footprint;
    float height = 0;
    int palette = 0;
    int blockX = 0, blockZ = 0;
    // The street sides it fronts: +x, -x, +z, -z.
    bool fronts[4] = {false, false, false, false};
};

// A named point (spawn point or spot): position and heading (degrees about y, 0 looks along +z).
struct PointPlan {
    std::string name;
    float x = 0, y = 0, z = 0, yaw = 0;
};

struct PointGroupPlan {
    std::string name;
    std::vector<PointPlan> points;
};

struct TreePlan {
    float x = 0, z = 0, height = 0, crown = 0;
};

// The places of one kind of breakable prop: position (y at its base) and heading.
struct PropGroupPlan {
    std::string comment;
    int profileId = 0;
    std::vector<PointPlan> props;
};

// Profile ids of the breakable props, as the spawner's data names them.
enum PropProfile : int { kPropHydrant = 0, kPropGlassPane = 1, kPropBin = 2, kPropSignPost = 3, kPropTree = 4, kPropCone = 5 };

// Everything random about the city, drawn from one seed; the content is written from this.
struct CityPlan {
    std::vector<BuildingPlan> buildings;
    std::vector<TreePlan> trees;
    std::vector<PointPlan> spawnPoints;
    PointPlan defaultSpawn;
    std::vector<PointGroupPlan> spots;
    // Breakable props by profile, placed by the spawner; drawn after everything above.
    std::vector<PropGroupPlan> props;
    // The road-works site's cones: scene objects shown by the view culling.
    std::vector<PointPlan> roadWorksCones;
};

CityPlan PlanCity(uint64_t seed);

// The hydrant beside the parked car across the street from the player's first spawn.
inline constexpr float kSpawnHydrantX = -66.6f, kSpawnHydrantZ = 132.0f;

}  // namespace citygen
