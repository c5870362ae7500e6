#include "tools/citygen/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace citygen {

namespace {

// splitmix64: the same numbers on every platform, unlike the standard distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 24 random bits, exactly representable as a float.
    float Unit() { return static_cast<float>(Next() >> 40) / 16777216.0f; }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool Chance(float p) { return Unit() < p; }
    template <typename T>
    void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Next() % i]);
    }

private:
    uint64_t state_;
};

float Round(float v, float step) {
    return std::round(v / step) * step;
}

std::string Numbered(const char* prefix, size_t i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s_%02zu", prefix, i);
    return buf;
}

// Outward normals of a block's or building's sides, in BuildingPlan::fronts order.
constexpr float kSideX[4] = {1, -1, 0, 0};
constexpr float kSideZ[4] = {0, 0, 1, -1};
constexpr float kSideYaw[4] = {90, 270, 0, 180};

// A point on the sidewalk of block side `side`, `inward` metres in from the kerb, `along` metres
// from the side's middle, facing along the kerb.
PointPlan SidewalkPoint(const Rect& block, int side, float inward, float along) {
    PointPlan p;
    const float kerbX = kSideX[side] > 0 ? block.maxX : block.minX;
    const float kerbZ = kSideZ[side] > 0 ? block.maxZ : block.minZ;
    if (kSideX[side] != 0) {
        p.x = kerbX - kSideX[side] * inward;
        p.z = block.CenterZ() + along;
        p.yaw = 0;
    } else {
        p.x = block.CenterX() + along;
        p.z = kerbZ - kSideZ[side] * inward;
        p.yaw = 90;
    }
    p.y = CityLayout::kKerbHeight;
    return p;
}

// A point on the road beside block side `side`, `out` metres past the kerb.
PointPlan KerbsidePoint(const Rect& block, int side, float out, float along) {
    PointPlan p = SidewalkPoint(block, side, -out, along);
    p.y = 0;
    return p;
}

// A point in front of a building's street face: `out` metres from the facade, facing `facing`.
PointPlan FacadePoint(const BuildingPlan& b, int side, float out, float along, bool faceOut) {
    PointPlan p;
    const Rect& f = b.footprint;
    if (kSideX[side] != 0) {
        p.x = (kSideX[side] > 0 ? f.maxX : f.minX) + kSideX[side] * out;
        p.z = f.CenterZ() + along;
    } else {
        p.x = f.CenterX() + along;
        p.z = (kSideZ[side] > 0 ? f.maxZ : f.minZ) + kSideZ[side] * out;
    }
    p.y = CityLayout::kKerbHeight;
    p.yaw = faceOut ? kSideYaw[side] : std::fmod(kSideYaw[side] + 180, 360);
    return p;
}

int PickCount(Rng& rng) {
    const float r = rng.Unit();
    return r < 0.15f ? 1 : r < 0.65f ? 2 : 3;
}

// Cuts [lo, hi] into n spans of nearly equal length, on a half-metre grid.
std::vector<float> Cuts(Rng& rng, float lo, float hi, int n) {
    std::vector<float> c{lo};
    const float span = (hi - lo) / n;
    for (int a = 1; a < n; ++a) c.push_back(Round(lo + span * a + rng.Uniform(-0.15f, 0.15f) * span, 0.5f));
    c.push_back(hi);
    return c;
}

void PlanBlock(Rng& rng, int i, int j, CityPlan& plan) {
    const Rect lot = CityLayout::Lot(i, j);
    const int nx = PickCount(rng), nz = PickCount(rng);
    const std::vector<float> cx = Cuts(rng, lot.minX, lot.maxX, nx);
    const std::vector<float> cz = Cuts(rng, lot.minZ, lot.maxZ, nz);
    // Now and then one street-side cell stays open as a small plaza.
    const int cells = nx * nz;
    const int plaza = cells > 1 && rng.Chance(0.12f) ? rng.Range(0, cells - 1) : -1;
    // Taller towards the middle of the city.
    const float d = std::max(std::fabs(lot.CenterX()), std::fabs(lot.CenterZ())) / CityLayout::HalfExtent();
    const float base = 46 - 34 * d;
    constexpr float kGap = 1;  // half the passage between neighbours
    for (int b = 0; b < nz; ++b)
        for (int a = 0; a < nx; ++a) {
            const bool inner = a > 0 && a < nx - 1 && b > 0 && b < nz - 1;
            if (inner || b * nx + a == plaza) continue;
            BuildingPlan bp;
            bp.blockX = i;
            bp.blockZ = j;
            bp.footprint = {cx[a] + (a > 0 ? kGap : 0), cz[b] + (b > 0 ? kGap : 0),
                            cx[a + 1] - (a < nx - 1 ? kGap : 0), cz[b + 1] - (b < nz - 1 ? kGap : 0)};
            const float small = std::min(bp.footprint.Width(), bp.footprint.Depth());
            const float h = base * rng.Uniform(0.45f, 1.35f) * std::min(1.0f, 0.5f + small / 30);
            bp.height = Round(std::clamp(h, 6.0f, 80.0f), 0.5f);
            bp.palette = rng.Range(0, 5);
            bp.fronts[0] = a == nx - 1;
            bp.fronts[1] = a == 0;
            bp.fronts[2] = b == nz - 1;
            bp.fronts[3] = b == 0;
            plan.buildings.push_back(bp);
        }
}

void PlanPark(Rng& rng, CityPlan& plan) {
    const Rect lot = CityLayout::Lot(CityLayout::kParkBlockX, CityLayout::kParkBlockZ);
    constexpr int kGrid = 6;
    const float cell = lot.Width() / kGrid;
    for (int b = 0; b < kGrid; ++b)
        for (int a = 0; a < kGrid; ++a) {
            TreePlan t;
            t.x = Round(lot.minX + cell * (a + 0.5f) + rng.Uniform(-1.8f, 1.8f), 0.1f);
            t.z = Round(lot.minZ + cell * (b + 0.5f) + rng.Uniform(-1.8f, 1.8f), 0.1f);
            t.height = Round(rng.Uniform(4.5f, 7.5f), 0.1f);
            t.crown = Round(rng.Uniform(3.2f, 5.0f), 0.1f);
            const bool skip = rng.Chance(0.2f);
            // Off the cross paths and the fountain.
            if (skip || std::fabs(t.x - lot.CenterX()) < 4.5f || std::fabs(t.z - lot.CenterZ()) < 4.5f)
                continue;
            plan.trees.push_back(t);
        }
}

// Breakable props, from their own random stream so everything planned before keeps its place.
void PlanProps(uint64_t seed, CityPlan& plan) {
    Rng rng(seed * 0x2545F4914F6CDD1Dull + 0x50524F50ull);
    plan.props = {{"Hydrants along the kerbs", kPropHydrant, {}}, {"Bus-stop and shop-front glass", kPropGlassPane, {}},
                  {"Bins", kPropBin, {}},                          {"Sign posts", kPropSignPost, {}},
                  {"Street and park trees", kPropTree, {}},        {"Kerbside cones", kPropCone, {}}};
    auto add = [&](int profile, PointPlan p) { plan.props[static_cast<size_t>(profile)].props.push_back(p); };
    auto kerb = [](const Rect& block, int side, float inward, float along) {
        PointPlan p = SidewalkPoint(block, side, inward, along);
        p.yaw = kSideYaw[side];
        return p;
    };
    // Seven slots along each block side, clear of the corner lights and the crossings.
    for (int j = 0; j < CityLayout::kBlocks; ++j)
        for (int i = 0; i < CityLayout::kBlocks; ++i) {
            if (CityLayout::IsPark(i, j)) continue;
            const Rect block = CityLayout::Block(i, j);
            for (int side = 0; side < 4; ++side) {
                std::vector<int> kinds = {kPropHydrant, kPropSignPost, kPropSignPost, kPropBin, kPropBin, kPropTree, -1};
                rng.Shuffle(kinds);
                for (int slot = 0; slot < 7; ++slot) {
                    const float along = Round(-24 + 8.0f * slot + rng.Uniform(-1.5f, 1.5f), 0.1f);
                    const int kind = kinds[static_cast<size_t>(slot)];
                    if (kind == kPropTree) {
                        add(kind, kerb(block, side, 1.0f, along));
                    } else if (kind >= 0) {
                        add(kind, kerb(block, side, 0.5f, along));
                    } else if (rng.Chance(0.25f)) {
                        add(kPropCone, kerb(block, side, 0.4f, along - 0.6f));
                        add(kPropCone, kerb(block, side, 0.4f, along + 0.6f));
                    }
                }
            }
        }
    // Bus stops: two panes and a bin, set back on the sidewalk of a random block side.
    std::vector<std::pair<int, int>> sides;
    for (int b = 0; b < CityLayout::kBlocks * CityLayout::kBlocks; ++b)
        if (!CityLayout::IsPark(b % CityLayout::kBlocks, b / CityLayout::kBlocks))
            for (int s = 0; s < 4; ++s) sides.push_back({b, s});
    rng.Shuffle(sides);
    for (size_t n = 0; n < 32; ++n) {
        const auto [b, side] = sides[n];
        const Rect block = CityLayout::Block(b % CityLayout::kBlocks, b / CityLayout::kBlocks);
        const float along = rng.Chance(0.5f) ? -11.5f : 11.5f;
        add(kPropGlassPane, kerb(block, side, 3.0f, along - 1.05f));
        add(kPropGlassPane, kerb(block, side, 3.0f, along + 1.05f));
        add(kPropBin, kerb(block, side, 2.2f, along + 2.6f));
    }
    // Shop windows either side of every shop front.
    for (const PointPlan& shop : plan.spots[1].points) {
        const float rad = shop.yaw * 3.14159265f / 180;
        // The shop point faces the facade; the window stands just in front of it.
        const float fx = std::sin(rad), fz = std::cos(rad);
        for (float offset : {-2.5f, 2.5f}) {
            PointPlan p;
            p.x = shop.x + fx * 1.35f + fz * offset;
            p.z = shop.z + fz * 1.35f - fx * offset;
            p.y = CityLayout::kKerbHeight;
            p.yaw = std::fmod(shop.yaw + 180, 360);
            add(kPropGlassPane, p);
        }
    }
    // The park's trees.
    for (const TreePlan& t : plan.trees) {
        PointPlan p;
        p.x = t.x;
        p.z = t.z;
        p.y = CityLayout::kKerbHeight;
        add(kPropTree, p);
    }
    // Across the street from the first spawn, where the parked car stands.
    PointPlan hydrant;
    hydrant.x = kSpawnHydrantX;
    hydrant.z = kSpawnHydrantZ;
    hydrant.y = CityLayout::kKerbHeight;
    hydrant.yaw = 270;
    add(kPropHydrant, hydrant);
    for (auto& g : plan.props)
        for (auto& p : g.props) {
            p.x = Round(p.x, 0.01f);
            p.z = Round(p.z, 0.01f);
        }
    // Road works in the southbound lane south of the parked car: a ring of cones.
    const float cx = CityLayout::StreetCenter(3) - 3.5f, cz = 95;
    for (int k = 0; k < 12; ++k) {
        PointPlan c;
        c.name = Numbered("RoadWorksCone", static_cast<size_t>(k));
        const float a = 6.2831853f * k / 12;
        c.x = Round(cx + 2.2f * std::sin(a), 0.01f);
        c.z = Round(cz + 5.0f * std::cos(a), 0.01f);
        plan.roadWorksCones.push_back(c);
    }
}

}  // namespace

bool Rect::Overlaps(const Rect& o, float tolerance) const {
    return minX < o.maxX - tolerance && o.minX < maxX - tolerance && minZ < o.maxZ - tolerance &&
           o.minZ < maxZ - tolerance;
}

bool Rect::Contains(const Rect& o, float tolerance) const {
    return o.minX >= minX - tolerance && o.maxX <= maxX + tolerance && o.minZ >= minZ - tolerance &&
           o.maxZ <= maxZ + tolerance;
}

Rect CityLayout::Block(int i, int j) {
    const float x = -HalfExtent() + kStreetWidth + i * Pitch();
    const float z = -HalfExtent() + kStreetWidth + j * Pitch();
    return {x, z, x + kBlockSize, z + kBlockSize};
}

std::vector<Rect> CityLayout::Streets() {
    std::vector<Rect> out;
    const float h = HalfExtent(), w = kStreetWidth * 0.5f;
    for (int k = 0; k <= kBlocks; ++k) {
        const float c = StreetCenter(k);
        out.push_back({c - w, -h, c + w, h});
        out.push_back({-h, c - w, h, c + w});
    }
    return out;
}

Rect CityLayout::Bounds() {
    const float h = HalfExtent() + kVerge;
    return {-h, -h, h, h};
}

namespace {

// An arrival spot before each fast-travel place: the nearest sidewalk point a step away from the
// place's spot (behind it first), facing the spot. Draws nothing from the generator.
void PlanArrivalSpots(CityPlan& plan) {
    auto find = [&](const std::string& group, const std::string& name) -> const PointPlan* {
        for (const PointGroupPlan& g : plan.spots)
            if (g.name == group)
                for (const PointPlan& p : g.points)
                    if (p.name == name) return &p;
        return nullptr;
    };
    auto onSidewalk = [&](float x, float z) {
        for (int j = 0; j < CityLayout::kBlocks; ++j)
            for (int i = 0; i < CityLayout::kBlocks; ++i) {
                const Rect lot = CityLayout::Lot(i, j).Shrunk(-0.3f);
                if (CityLayout::Block(i, j).Shrunk(0.3f).Contains(x, z) && !lot.Contains(x, z)) {
                    for (const BuildingPlan& b : plan.buildings)
                        if (b.footprint.Shrunk(-0.5f).Contains(x, z)) return false;
                    return true;
                }
            }
        return false;
    };
    const struct {
        const char* group;
        const char* spot;
        const char* name;
    } places[] = {{"GymSpots", "GymSpot_00", "Arrival_Gym"},
                  {"ArcadeSpots", "ArcadeSpot_00", "Arrival_Arcade"},
                  {"TaxiStands", "TaxiStand_00", "Arrival_TaxiStand"},
                  {"ShopFronts", "ShopFront_00", "Arrival_ShopClothes"},
                  {"ShopFronts", "ShopFront_01", "Arrival_ShopWeapon"},
                  {"MissionPoints", "MissionPoint_00", "Arrival_MissionPoint"}};
    PointGroupPlan arrivals{"ArrivalSpots", {}};
    for (const auto& place : places) {
        const PointPlan* spot = find(place.group, place.spot);
        if (!spot) continue;
        const float yaw = spot->yaw * 3.14159265f / 180;
        const float fx = std::sin(yaw), fz = std::cos(yaw);
        const float dirs[4][2] = {{-fx, -fz}, {fz, -fx}, {-fz, fx}, {fx, fz}};
        bool placed = false;
        for (float d : {1.5f, 2.5f, 3.5f}) {
            for (const auto& dir : dirs) {
                const float x = spot->x + dir[0] * d, z = spot->z + dir[1] * d;
                if (!onSidewalk(x, z)) continue;
                float facing = std::atan2(spot->x - x, spot->z - z) * 180 / 3.14159265f;
                if (facing < 0) facing += 360;
                arrivals.points.push_back({place.name, Round(x, 0.01f), CityLayout::kKerbHeight, Round(z, 0.01f),
                                           Round(facing, 1)});
                placed = true;
                break;
            }
            if (placed) break;
        }
    }
    plan.spots.push_back(arrivals);
}

// Two guards flank the shop front nearest the first start, facing the sidewalk. Planned last and
// from the plan alone, so nothing placed before moves.
void PlanGuardPosts(CityPlan& plan) {
    const PointGroupPlan* shops = nullptr;
    for (const PointGroupPlan& g : plan.spots)
        if (g.name == "ShopFronts") shops = &g;
    if (!shops || shops->points.empty()) return;
    const PointPlan& start = plan.defaultSpawn;
    const PointPlan* nearest = &shops->points[0];
    for (const PointPlan& p : shops->points)
        if (std::hypot(p.x - start.x, p.z - start.z) < std::hypot(nearest->x - start.x, nearest->z - start.z))
            nearest = &p;
    const float yaw = std::fmod(nearest->yaw + 180, 360);
    const float rad = yaw * 3.14159265f / 180;
    // Along the facade: the guards' right-hand side.
    const float rightX = std::cos(rad), rightZ = -std::sin(rad);
    PointGroupPlan posts{"GuardPosts", {}};
    for (int n = 0; n < 2; ++n) {
        const float side = n == 0 ? -1.8f : 1.8f;
        PointPlan p{Numbered("Guard", static_cast<size_t>(n)), Round(nearest->x + rightX * side, 0.01f), nearest->y,
                    Round(nearest->z + rightZ * side, 0.01f), yaw};
        posts.points.push_back(p);
    }
    plan.spots.push_back(posts);
}


// The dance floor: the open 12 m square of the park nearest the first spawn, clear of the park's
// props, pickups and fountain; a free-standing third arcade cabinet stands beside it. Planned
// last, from nothing random, so every earlier spot keeps its place.
void PlanMiniGameSpots(CityPlan& plan) {
    constexpr float kHalf = 6;
    constexpr float kCabinet = kHalf + 1.5f;
    const Rect park = CityLayout::Lot(CityLayout::kParkBlockX, CityLayout::kParkBlockZ);
    std::vector<std::pair<float, float>> blockers;  // x, z of what must stay off the floor
    std::vector<float> radii;
    for (const PropGroupPlan& g : plan.props)
        for (const PointPlan& p : g.props)
            if (park.Shrunk(-4).Contains(p.x, p.z)) {
                blockers.push_back({p.x, p.z});
                radii.push_back(g.profileId == kPropTree ? 3.5f : 1.0f);
            }
    for (const PointGroupPlan& g : plan.spots)
        if (g.name == "ParkPickups" || g.name == "AmbientSpots")
            for (const PointPlan& p : g.points) {
                blockers.push_back({p.x, p.z});
                radii.push_back(p.name == "Fountain" ? 6.0f : 1.5f);
            }
    const PointPlan& start = plan.defaultSpawn;
    bool found = false;
    float bestX = 0, bestZ = 0, bestD = 0;
    Rect inner = park.Shrunk(kHalf + 1);
    inner.maxZ -= kCabinet;
    for (float x = inner.minX; x <= inner.maxX; x += 0.5f)
        for (float z = inner.minZ; z <= inner.maxZ; z += 0.5f) {
            bool clear = true;
            for (size_t i = 0; i < blockers.size() && clear; ++i) {
                const float dx = std::fabs(blockers[i].first - x), dz = std::fabs(blockers[i].second - z);
                clear = dx >= kHalf + radii[i] || dz >= kHalf + radii[i];
                // The cabinet's 3 m behind the floor's north edge.
                const float cz = std::fabs(blockers[i].second - (z + kCabinet));
                clear = clear && (dx >= 1.5f + radii[i] || cz >= 1.5f + radii[i]);
            }
            const float d = std::hypot(x - start.x, z - start.z);
            if (clear && (!found || d < bestD)) found = true, bestX = x, bestZ = z, bestD = d;
        }
    if (!found) return;
    plan.spots.push_back({"DanceStageSpots", {{"DanceStage_00", Round(bestX, 0.01f), CityLayout::kKerbHeight, Round(bestZ, 0.01f), 0}}});
    for (PointGroupPlan& g : plan.spots)
        if (g.name == "ArcadeSpots")
            g.points.push_back({"ArcadeSpot_02", Round(bestX, 0.01f), CityLayout::kKerbHeight, Round(bestZ + kCabinet, 0.01f), 180});
}

// The shooting range: a booth with a clear lane 25 m long (and 3 m either side) running north
// from it, in the park, nearest the first spawn. Planned after everything else, from nothing
// random, so every earlier spot keeps its place.
void PlanRangeSpots(CityPlan& plan) {
    constexpr float kLane = 25, kHalfWidth = 2, kBehind = 2;
    const Rect park = CityLayout::Lot(CityLayout::kParkBlockX, CityLayout::kParkBlockZ);
    std::vector<std::pair<float, float>> blockers;
    std::vector<float> radii;
    for (const PropGroupPlan& g : plan.props)
        for (const PointPlan& p : g.props)
            if (park.Shrunk(-4).Contains(p.x, p.z)) {
                blockers.push_back({p.x, p.z});
                radii.push_back(g.profileId == kPropTree ? 3.5f : 1.0f);
            }
    // Trunks only: the crowns stand above the line of fire.
    for (const TreePlan& t : plan.trees) {
        blockers.push_back({t.x, t.z});
        radii.push_back(0.8f);
    }
    for (const PointGroupPlan& g : plan.spots)
        for (const PointPlan& p : g.points)
            if (park.Shrunk(-2).Contains(p.x, p.z)) {
                blockers.push_back({p.x, p.z});
                radii.push_back(p.name == "Fountain" ? 5.0f : p.name.rfind("DanceStage", 0) == 0 ? 8.0f : 2.0f);
            }
    const PointPlan& start = plan.defaultSpawn;
    bool found = false;
    float bestX = 0, bestZ = 0, bestD = 0;
    for (float x = park.minX + kHalfWidth + 1; x <= park.maxX - kHalfWidth - 1; x += 0.5f)
        for (float z = park.minZ + kBehind + 1; z + kLane + 1 <= park.maxZ; z += 0.5f) {
            bool clear = true;
            for (size_t i = 0; i < blockers.size() && clear; ++i) {
                const float bx = blockers[i].first, bz = blockers[i].second, r = radii[i];
                clear = bx < x - kHalfWidth - r || bx > x + kHalfWidth + r || bz < z - kBehind - r || bz > z + kLane + r;
            }
            const float d = std::hypot(x - start.x, z - start.z);
            if (clear && (!found || d < bestD)) found = true, bestX = x, bestZ = z, bestD = d;
        }
    if (!found) return;
    plan.spots.push_back({"RangeSpots", {{"RangeSpot_00", Round(bestX, 0.01f), CityLayout::kKerbHeight, Round(bestZ, 0.01f), 0}}});
}

// The destinations that hold authored crowds, named by their navigation place ids, at the gym's,
// the arcade's and the clothes shop's fronts; and a few more shop fronts where the city's own
// crowd slots stand (the free ones nearest the first start: no arrival, guards or salon there).
// Planned last and from the plan alone, so nothing placed before moves.
void PlanCrowdSpots(CityPlan& plan) {
    auto find = [&](const std::string& group) -> const PointGroupPlan* {
        for (const PointGroupPlan& g : plan.spots)
            if (g.name == group) return &g;
        return nullptr;
    };
    PointGroupPlan destinations{"Destinations", {}};
    const struct {
        const char* group;
        size_t index;
        const char* id;
    } places[] = {{"GymSpots", 0, "GYM"}, {"ArcadeSpots", 0, "ARCADE"}, {"ShopFronts", 0, "SHOP_CLOTHES"}};
    for (const auto& place : places)
        if (const PointGroupPlan* g = find(place.group); g && place.index < g->points.size()) {
            PointPlan p = g->points[place.index];
            p.name = place.id;
            destinations.points.push_back(p);
        }
    PointGroupPlan slots{"CrowdFronts", {}};
    const PointGroupPlan* shops = find("ShopFronts");
    if (shops) {
        std::vector<const PointPlan*> taken;
        for (const char* group : {"GuardPosts", "CustomisationSpots", "Destinations"})
            if (const PointGroupPlan* g = group == std::string("Destinations") ? &destinations : find(group))
                for (const PointPlan& p : g->points) taken.push_back(&p);
        const PointPlan& start = plan.defaultSpawn;
        std::vector<const PointPlan*> free;
        for (size_t i = 2; i < shops->points.size(); ++i) {
            const PointPlan& shop = shops->points[i];
            bool clear = true;
            for (const PointPlan* t : taken)
                if (std::hypot(t->x - shop.x, t->z - shop.z) < 8) clear = false;
            if (clear) free.push_back(&shop);
        }
        std::stable_sort(free.begin(), free.end(), [&](const PointPlan* a, const PointPlan* b) {
            return std::hypot(a->x - start.x, a->z - start.z) < std::hypot(b->x - start.x, b->z - start.z);
        });
        for (size_t n = 0; n < 3 && n < free.size(); ++n) {
            PointPlan p = *free[n];
            p.name = Numbered("CrowdFront", n);
            slots.points.push_back(p);
        }
    }
    plan.spots.push_back(destinations);
    plan.spots.push_back(slots);
}

}  // namespace

// The hair salon at the free shop front nearest the first start (the first two shop fronts
// have arrivals and the nearest its guards), and the wardrobe's spot 2.5 m left of the first
// hinged door, where the wardrobe stands. Planned last, so nothing placed before moves.
// The job centre on the street north of the first start, two blocks down, with its cab's spawn
// and return points at its kerb, and the taxi job's fares: pick-ups (kerb stop, waiting point on
// the sidewalk) and drop-offs (kerb stop, where the passenger walks to). The first pick-up and
// drop-off lie ahead of the cab on its own street; every pick-up to drop-off run is 100 to 450 m.
// Fixed places, nothing drawn from the generator.
void PlanJobCentreSpots(CityPlan& plan) {
    constexpr float kLane = 3.5f;  // the cab's lane: clear of cars parked at the kerb
    const Rect centre = CityLayout::Block(4, 2);
    PointGroupPlan spots{"JobCentreSpots", {}};
    PointPlan door = SidewalkPoint(centre, 1, 2.5f, 0);
    door.name = "JobCentreSpot_00";
    door.yaw = 90;  // facing the facade
    spots.points.push_back(door);
    PointPlan start = SidewalkPoint(centre, 1, 1.5f, -13);
    start.name = "JobStart_00";
    spots.points.push_back(start);
    PointPlan cab = KerbsidePoint(centre, 1, kLane, -13);
    cab.name = "TaxiCabSpawn_00";
    spots.points.push_back(cab);
    PointPlan back = KerbsidePoint(centre, 1, kLane, 7);
    back.name = "TaxiReturn_00";
    spots.points.push_back(back);
    plan.spots.push_back(spots);

    struct Stop {
        int i, j, side;
        float along;
    };
    const Stop pickups[] = {{4, 3, 1, -3}, {0, 7, 2, 0}, {0, 0, 2, 0}, {0, 4, 1, 0},
                            {3, 6, 2, 0},  {5, 5, 3, 0}, {1, 2, 2, 0}, {2, 1, 3, 0}};
    const Stop drops[] = {{4, 5, 1, -21}, {0, 2, 1, 0}, {0, 6, 1, 0}, {2, 2, 0, 0},
                          {1, 4, 0, 0},   {2, 6, 1, 0}, {1, 5, 1, 0}, {2, 5, 0, 0}};
    auto fill = [&](const Stop (&stops)[8], const char* kerbName, const char* walkName, PointGroupPlan& g) {
        for (size_t n = 0; n < 8; ++n) {
            const Stop& s = stops[n];
            const Rect block = CityLayout::Block(s.i, s.j);
            PointPlan kerb = KerbsidePoint(block, s.side, kLane, s.along);
            kerb.name = Numbered(kerbName, n);
            PointPlan walk = SidewalkPoint(block, s.side, 2, s.along);
            walk.name = Numbered(walkName, n);
            g.points.push_back(kerb);
            g.points.push_back(walk);
        }
    };
    PointGroupPlan pick{"TaxiPickups", {}};
    fill(pickups, "TaxiPickup", "TaxiWait", pick);
    plan.spots.push_back(pick);
    PointGroupPlan drop{"TaxiDrops", {}};
    fill(drops, "TaxiDrop", "TaxiDestination", drop);
    plan.spots.push_back(drop);
}

void PlanCustomisationSpots(CityPlan& plan) {
    const PointGroupPlan* shops = nullptr;
    const PointGroupPlan* doors = nullptr;
    for (const PointGroupPlan& g : plan.spots) {
        if (g.name == "ShopFronts") shops = &g;
        if (g.name == "HingedDoors") doors = &g;
    }
    PointGroupPlan spots{"CustomisationSpots", {}};
    if (shops && shops->points.size() > 3) {
        const PointPlan& start = plan.defaultSpawn;
        auto dist = [&](const PointPlan& p) { return std::hypot(p.x - start.x, p.z - start.z); };
        const PointPlan* nearest = &shops->points[0];
        for (const PointPlan& p : shops->points)
            if (dist(p) < dist(*nearest)) nearest = &p;
        const PointPlan* salon = nullptr;
        for (size_t i = 2; i < shops->points.size(); ++i) {
            const PointPlan& p = shops->points[i];
            if (&p == nearest) continue;
            if (!salon || dist(p) < dist(*salon)) salon = &p;
        }
        if (salon) {
            PointPlan p = *salon;
            p.name = "HairSalon";
            spots.points.push_back(p);
        }
    }
    if (doors && !doors->points.empty()) {
        PointPlan w = doors->points[0];
        const double yaw = w.yaw * 3.14159265358979 / 180;
        w.name = "Wardrobe";
        w.x = Round(static_cast<float>(w.x - std::cos(yaw) * 2.5 + std::sin(yaw) * 0.3), 0.01f);
        w.z = Round(static_cast<float>(w.z + std::sin(yaw) * 2.5 + std::cos(yaw) * 0.3), 0.01f);
        spots.points.push_back(w);
    }
    plan.spots.push_back(spots);
}

// Four hideouts, each standing 6 m west of a start point (the hideout's own spawn point is 6 m
// east of it, so a player spawned there stands on the start point): the first start's spawn
// point and three spread over the south and east.
void PlanHideoutSpots(CityPlan& plan) {
    PointGroupPlan spots{"HideoutSpots", {}};
    constexpr float kSpawnOffset = 6;
    for (size_t index : {size_t(9), size_t(2), size_t(6), size_t(11)}) {
        if (index >= plan.spawnPoints.size()) continue;
        const PointPlan& s = plan.spawnPoints[index];
        spots.points.push_back({Numbered("Hideout", spots.points.size()), s.x - kSpawnOffset, 0, s.z, 0});
    }
    plan.spots.push_back(spots);
}

CityPlan PlanCity(uint64_t seed) {
    Rng rng(seed);
    CityPlan plan;
    for (int j = 0; j < CityLayout::kBlocks; ++j)
        for (int i = 0; i < CityLayout::kBlocks; ++i)
            if (!CityLayout::IsPark(i, j)) PlanBlock(rng, i, j, plan);
    PlanPark(rng, plan);

    // Spawn points on sidewalks spread over the city, clear of the corner street lights.
    const int spread[4] = {0, 2, 5, 7};
    for (int j : spread)
        for (int i : spread) {
            const int side = rng.Range(0, 3);
            PointPlan p = SidewalkPoint(CityLayout::Block(i, j), side, 2, Round(rng.Uniform(-16, 16), 0.5f));
            p.name = Numbered("SpawnPoint", plan.spawnPoints.size());
            plan.spawnPoints.push_back(p);
        }
    // The first start: the west sidewalk of the block north-east of the central crossing.
    plan.defaultSpawn = SidewalkPoint(CityLayout::Block(4, 4), 1, 2, -12);
    plan.defaultSpawn.name = "DefaultSpawnPoint";

    // Block sides in random order, for the spots along kerbs and sidewalks.
    std::vector<std::pair<int, int>> sides;  // block index, side
    for (int b = 0; b < CityLayout::kBlocks * CityLayout::kBlocks; ++b)
        for (int s = 0; s < 4; ++s) sides.push_back({b, s});
    rng.Shuffle(sides);
    size_t nextSide = 0;
    auto kerbside = [&](const char* prefix, size_t count, PointGroupPlan& group) {
        for (size_t n = 0; n < count; ++n, ++nextSide) {
            const auto [b, s] = sides[nextSide];
            const Rect block = CityLayout::Block(b % CityLayout::kBlocks, b / CityLayout::kBlocks);
            PointPlan p = KerbsidePoint(block, s, 1.3f, Round(rng.Uniform(-18, 18), 0.5f));
            p.name = Numbered(prefix, n);
            group.points.push_back(p);
        }
    };
    auto sidewalk = [&](const char* prefix, size_t count, PointGroupPlan& group) {
        for (size_t n = 0; n < count; ++n, ++nextSide) {
            const auto [b, s] = sides[nextSide];
            const Rect block = CityLayout::Block(b % CityLayout::kBlocks, b / CityLayout::kBlocks);
            PointPlan p = SidewalkPoint(block, s, 2, Round(rng.Uniform(-16, 16), 0.5f));
            p.name = Numbered(prefix, n);
            group.points.push_back(p);
        }
    };

    // Street-facing building faces wide enough for a shop or a door, in random order.
    std::vector<std::pair<size_t, int>> faces;
    for (size_t b = 0; b < plan.buildings.size(); ++b)
        for (int s = 0; s < 4; ++s) {
            const Rect& f = plan.buildings[b].footprint;
            if (plan.buildings[b].fronts[s] && (kSideX[s] != 0 ? f.Depth() : f.Width()) >= 10)
                faces.push_back({b, s});
        }
    rng.Shuffle(faces);
    size_t nextFace = 0;
    // Shops and doors face the facade from the sidewalk (shops) or step out of it (doors).
    auto facade = [&](const char* prefix, size_t count, float out, bool faceOut, PointGroupPlan& group) {
        for (size_t n = 0; n < count && nextFace < faces.size(); ++n, ++nextFace) {
            const auto [b, s] = faces[nextFace];
            PointPlan p = FacadePoint(plan.buildings[b], s, out, 0, faceOut);
            p.name = Numbered(prefix, n);
            group.points.push_back(p);
        }
    };

    plan.spots = {{"ParkingPlaces", {}}, {"ShopFronts", {}},  {"Doors", {}},   {"MissionPoints", {}},
                  {"TaxiStands", {}},    {"ArcadeSpots", {}}, {"GymSpots", {}}};
    kerbside("ParkingPlace", 24, plan.spots[0]);
    facade("ShopFront", 16, 1.5f, false, plan.spots[1]);
    facade("Door", 24, 0.4f, true, plan.spots[2]);
    sidewalk("MissionPoint", 8, plan.spots[3]);
    kerbside("TaxiStand", 4, plan.spots[4]);
    facade("ArcadeSpot", 2, 1.5f, false, plan.spots[5]);
    facade("GymSpot", 2, 1.5f, false, plan.spots[6]);
    // Hinged doors and a shop window on the unused facades nearest the first start, pickups along
    // the park's east-west path, ambient spots at the big crossings, in the park and at its
    // fountain. Nothing here draws from the generator, so the spots above keep their places.
    {
        const PointPlan& start = plan.defaultSpawn;
        std::vector<std::pair<size_t, int>> left(faces.begin() + static_cast<long>(nextFace), faces.end());
        auto away = [&](const std::pair<size_t, int>& f) {
            const PointPlan p = FacadePoint(plan.buildings[f.first], f.second, 0, 0, true);
            return std::hypot(p.x - start.x, p.z - start.z);
        };
        std::stable_sort(left.begin(), left.end(), [&](const auto& a, const auto& b) { return away(a) < away(b); });
        PointGroupPlan doors{"HingedDoors", {}};
        for (size_t n = 0; n < 5 && n < left.size(); ++n) {
            PointPlan p = FacadePoint(plan.buildings[left[n].first], left[n].second, 0.06f, n == 1 ? 4 : 0, true);
            p.name = n == 1 ? "ShopWindow_00" : Numbered("HingedDoor", n == 0 ? 0 : n - 1);
            doors.points.push_back(p);
        }
        plan.spots.push_back(doors);

        const Rect park = CityLayout::Lot(CityLayout::kParkBlockX, CityLayout::kParkBlockZ);
        PointGroupPlan pickups{"ParkPickups", {}};
        const struct {
            const char* name;
            float fromEastEdge;
        } items[] = {{"Coins_00", 3}, {"Coins_01", 6}, {"Coins_02", 9}, {"HealthPack_00", 12}, {"Weapon_00", 16}};
        for (const auto& item : items)
            pickups.points.push_back({item.name, park.maxX - item.fromEastEdge, CityLayout::kKerbHeight, park.CenterZ(), 0});
        plan.spots.push_back(pickups);

        PointGroupPlan ambient{"AmbientSpots", {}};
        const float mid = CityLayout::StreetCenter(CityLayout::kBlocks / 2);
        const float quarter = CityLayout::StreetCenter(CityLayout::kBlocks / 4);
        const float threeQuarter = CityLayout::StreetCenter(3 * CityLayout::kBlocks / 4);
        const float crossings[5][2] = {{mid, mid}, {quarter, quarter}, {threeQuarter, quarter},
                                       {quarter, threeQuarter}, {threeQuarter, threeQuarter}};
        for (size_t n = 0; n < 5; ++n)
            ambient.points.push_back({Numbered("Traffic", n), crossings[n][0], 1, crossings[n][1], 0});
        ambient.points.push_back({"ParkCrowd", park.CenterX(), 1, park.CenterZ() + 13, 0});
        ambient.points.push_back({"Fountain", park.CenterX(), 1, park.CenterZ(), 0});
        plan.spots.push_back(ambient);
    }
    for (auto& g : plan.spots)
        for (auto& p : g.points) {
            p.x = Round(p.x, 0.01f);
            p.z = Round(p.z, 0.01f);
        }
    PlanProps(seed, plan);
    PlanArrivalSpots(plan);
    PlanGuardPosts(plan);
    PlanMiniGameSpots(plan);
    PlanRangeSpots(plan);
    PlanCustomisationSpots(plan);
    PlanCrowdSpots(plan);
    PlanHideoutSpots(plan);
    PlanJobCentreSpots(plan);
    return plan;
}

}  // namespace citygen
