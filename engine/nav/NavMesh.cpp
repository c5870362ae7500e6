/*
 * Turns walkable triangles into a tiled Detour mesh, saves and reloads it as one byte string, and
 * answers nearest-point and path queries on it. Bake checks the settings, marks the triangles'
 * areas, splits the bounds into a grid and runs Recast tile by tile; FromBytes reads finished
 * tiles back instead. Both end in Impl::Build, which makes the Detour mesh and its query from the
 * stored tiles. A mesh without tiles is valid: it has no query, and lookups on it find nothing.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "engine/nav/NavHash.h"
#include "engine/nav/NavMeshBakeSettings.h"
#include "engine/nav/WalkableGeometry.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'G', 'T', 'N', 'V'};
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 512;

struct TileBlob {
    int x = 0, y = 0;
    std::vector<unsigned char> bytes;
};

// Recast's objects by owner, so every early return frees them.
struct RecastTile {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~RecastTile() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

struct Writer {
    std::string out;
    template <class T>
    void Put(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out.append(b, sizeof(T));
    }
};

struct Reader {
    std::string_view in;
    size_t at = 0;
    template <class T>
    bool Get(T& v) {
        if (in.size() - at < sizeof(T)) return false;
        std::memcpy(&v, in.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

// Smallest number of bits whose power of two reaches v: 5 gives 3, since 4 is too few and 8 is
// enough; 0 and 1 give 0.
int BitsFor(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The tile's polygons as Detour data, or empty when the tile holds no walkable area.
std::vector<unsigned char> BuildTile(const WalkableGeometry& g, const std::vector<unsigned char>& areas,
                                     const rcConfig& base, const float* tileMin, const float* tileMax, int tx, int ty,
                                     const NavMeshBakeSettings& s) {
    rcConfig cfg = base;
    rcVcopy(cfg.bmin, tileMin);
    rcVcopy(cfg.bmax, tileMax);
    // The box grows by borderSize cells on each side in x and z, so that erosion and regions at
    // the tile's edge see the neighbours' geometry. Without it, tiles would shrink away from their
    // shared edges.
    cfg.bmin[0] -= static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] -= static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] += static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] += static_cast<float>(cfg.borderSize) * cfg.cs;

    rcContext ctx(false);
    RecastTile t;
    if (!rcCreateHeightfield(&ctx, *t.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
    const float* verts = &g.vertices[0].x;
    if (!rcRasterizeTriangles(&ctx, verts, static_cast<int>(g.vertices.size()), g.triangles.data(), areas.data(),
                              g.TriangleCount(), *t.solid, cfg.walkableClimb))
        return {};
    // The order matters: this filter makes low steps walkable again, and run after the ledge
    // filter it could undo that filter's rejections.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid, *t.chf)) return {};
    if (t.chf->spanCount == 0) return {};
    // Pulls the walkable area back from walls and drops by the agent's radius, so a path can treat
    // the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) return {};
    if (!rcBuildDistanceField(&ctx, *t.chf)) return {};
    if (!rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
    if (!rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) return {};
    if (t.cset->nconts == 0) return {};
    if (!rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return {};
    if (t.pmesh->nverts == 0 || t.pmesh->npolys == 0) return {};
    if (!rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh))
        return {};
    // Recast leaves the flags at zero, and a Detour filter passes only polygons that share a bit
    // with its include flags.
    for (int i = 0; i < t.pmesh->npolys; ++i) t.pmesh->flags[i] = t.pmesh->areas[i] != RC_NULL_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = t.pmesh->verts;
    p.vertCount = t.pmesh->nverts;
    p.polys = t.pmesh->polys;
    p.polyAreas = t.pmesh->areas;
    p.polyFlags = t.pmesh->flags;
    p.polyCount = t.pmesh->npolys;
    p.nvp = t.pmesh->nvp;
    p.detailMeshes = t.dmesh->meshes;
    p.detailVerts = t.dmesh->verts;
    p.detailVertsCount = t.dmesh->nverts;
    p.detailTris = t.dmesh->tris;
    p.detailTriCount = t.dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // Recast has already taken the border off these bounds, unlike those in cfg, and the vertices
    // are offsets from them.
    rcVcopy(p.bmin, t.pmesh->bmin);
    rcVcopy(p.bmax, t.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return {};
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

}  // namespace

// params and tiles are what gets saved; Build derives nav, query and polygons from them. nav and
// query stay null for a mesh without tiles.
struct NavMesh::Impl {
    dtNavMeshParams params{};
    std::vector<TileBlob> tiles;
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    int polygons = 0;

    ~Impl() {
        // The query points into the mesh, so it goes first; both calls accept null.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }

    // Detour links the tiles in its own copy of their bytes; ours stay as baked, for saving.
    bool Build(std::string& error) {
        if (tiles.empty()) return true;
        // Build is meant for one call on a fresh Impl: a second would overwrite nav and count the
        // polygons twice.
        nav = dtAllocNavMesh();
        if (!nav || dtStatusFailed(nav->init(&params))) {
            error = "Detour refused the mesh layout";
            return false;
        }
        for (const TileBlob& t : tiles) {
            auto* copy = static_cast<unsigned char*>(dtAlloc(t.bytes.size(), DT_ALLOC_PERM));
            std::memcpy(copy, t.bytes.data(), t.bytes.size());
            // DT_TILE_FREE_DATA makes Detour the owner, which is why the copy comes from dtAlloc.
            // Ownership passes only when the tile is accepted; a refused copy is still ours to
            // free.
            if (dtStatusFailed(nav->addTile(copy, static_cast<int>(t.bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(copy);
                error = "tile " + std::to_string(t.x) + "," + std::to_string(t.y) + " does not load";
                return false;
            }
        }
        // The loop runs over the mesh's capacity, so unused slots have no header and are passed
        // over. The cast picks the const getTile, the public overload.
        for (int i = 0; i < nav->getMaxTiles(); ++i)
            if (const dtMeshTile* tile = static_cast<const dtNavMesh*>(nav)->getTile(i); tile && tile->header)
                polygons += tile->header->polyCount;
        query = dtAllocNavMeshQuery();
        if (!query || dtStatusFailed(query->init(nav, kMaxNodes))) {
            error = "no query for the mesh";
            return false;
        }
        return true;
    }

    // Returns 0 and leaves out alone when there is no query, an input is not finite or the box
    // holds no matching polygon. Detour reports that last case as success with ref 0, hence the
    // second test.
    dtPolyRef Nearest(const glm::vec3& p, const glm::vec3& extents, const dtQueryFilter& filter, glm::vec3& out) const {
        if (!query || !Finite(p) || !Finite(extents)) return 0;
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, pt))) return 0;
        if (ref) out = {pt[0], pt[1], pt[2]};
        return ref;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

uint64_t NavMesh::BakeHash(const WalkableGeometry& geometry, const NavMeshBakeSettings& settings) {
    NavHash h(settings.Hash(geometry.Hash()));
    h.Add(kFormatVersion);
    return h.value;
}

std::unique_ptr<NavMesh> NavMesh::Bake(const WalkableGeometry& g, const NavMeshBakeSettings& s, std::string& error) {
    auto mesh = std::make_unique<NavMesh>();
    mesh->hash_ = BakeHash(g, s);
    // No triangles make a valid empty mesh, returned before the settings are checked and before
    // vertices[0] is touched.
    if (g.TriangleCount() == 0) return mesh;
    const auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    // NaN fails these comparisons, so within rejects it; the slope test is a negated range for the
    // same reason.
    if (!within(s.cellSize, 0.01f, 10) || !within(s.cellHeight, 0.01f, 10) || s.tileSize < 16 || s.tileSize > 2048 ||
        !(s.agentMaxSlope > 0 && s.agentMaxSlope < 90) || !within(s.agentRadius, 0, 100) ||
        !within(s.agentHeight, 0, 100) || !within(s.agentMaxClimb, 0, 100) || !std::isfinite(s.raisedAbove)) {
        error = "bake settings out of range (cell sizes 0.01 to 10, tileSize 16 to 2048, slope between 0 and 90, "
                "agent sizes 0 to 100)";
        return nullptr;
    }

    float bmin[3], bmax[3];
    rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), bmin, bmax);
    // Double-sided, so either winding of a walkable face counts.
    const float cosSlope = std::cos(s.agentMaxSlope / 180.0f * static_cast<float>(M_PI));
    std::vector<unsigned char> areas(static_cast<size_t>(g.TriangleCount()), RC_NULL_AREA);
    for (int t = 0; t < g.TriangleCount(); ++t) {
        const glm::vec3& a = g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3)])];
        const glm::vec3& b = g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3 + 1)])];
        const glm::vec3& c = g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3 + 2)])];
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // A face is walkable when its unit normal is close enough to vertical: at 45 degrees the
        // limit is about 0.707, so an n.y of 0.8 or -0.8 passes and 0.6 keeps RC_NULL_AREA.
        if (std::fabs(n.y) <= cosSlope) continue;
        // The lowest corner decides: with raisedAbove at 0.05, heights 0, 0.15 and 0.15 stay
        // Ground.
        const bool raised = std::min({a.y, b.y, c.y}) > s.raisedAbove;
        areas[static_cast<size_t>(t)] = static_cast<unsigned char>(raised ? NavArea::Raised : NavArea::Ground);
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes become whole cells, height and radius rounded up and climb rounded down, which errs
    // towards a larger, less agile agent. The defaults give 2.0 / 0.1 = 20, 0.3 / 0.1 = 3, and 1.0
    // / 0.3 = 3.33, so 4. The 1e-4 absorbs float error where a quotient should be whole.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch + 1e-4f));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The border must cover the erosion radius, with 3 cells of margin. Defaults: 4 + 3 = 7, so a
    // tile rasterizes 128 + 14 = 142 cells a side.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize, th = (gh + cfg.tileSize - 1) / cfg.tileSize;
    const int tileBits = BitsFor(static_cast<unsigned>(tw * th));
    // Tile and polygon indices share 22 bits, because a 32-bit Detour reference must keep at least
    // 10 for its salt. Six tiles take 3 bits, giving 8 tile slots and 1 << 19 polygons per tile;
    // 14 bits still leave 1 << 8 = 256 polygons.
    if (tileBits > 14) {
        error = "too many tiles (" + std::to_string(tw * th) + "); raise tileSize";
        return nullptr;
    }
    const float tcs = static_cast<float>(cfg.tileSize) * cfg.cs;
    Impl& m = *mesh->impl_;
    rcVcopy(m.params.orig, bmin);
    m.params.tileWidth = tcs;
    m.params.tileHeight = tcs;
    m.params.maxTiles = 1 << tileBits;
    m.params.maxPolys = 1 << (22 - tileBits);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const float tileMin[3] = {bmin[0] + static_cast<float>(x) * tcs, bmin[1], bmin[2] + static_cast<float>(y) * tcs};
            const float tileMax[3] = {bmin[0] + static_cast<float>(x + 1) * tcs, bmax[1],
                                      bmin[2] + static_cast<float>(y + 1) * tcs};
            std::vector<unsigned char> bytes = BuildTile(g, areas, cfg, tileMin, tileMax, x, y, s);
            if (!bytes.empty()) m.tiles.push_back({x, y, std::move(bytes)});
        }
    if (!m.Build(error)) return nullptr;
    return mesh;
}

std::string NavMesh::ToBytes() const {
    const Impl& m = *impl_;
    Writer w;
    // A 48-byte header (magic 4, version 4, hash 8, origin 12, tile size 8, limits 8, tile count
    // 4) comes first, then 12 bytes plus the data for each tile. FromBytes reads in this order, so
    // the two must change together, with a new kFormatVersion.
    w.out.append(kMagic, 4);
    w.Put(kFormatVersion);
    w.Put(hash_);
    for (float f : m.params.orig) w.Put(f);
    w.Put(m.params.tileWidth);
    w.Put(m.params.tileHeight);
    w.Put(static_cast<int32_t>(m.params.maxTiles));
    w.Put(static_cast<int32_t>(m.params.maxPolys));
    w.Put(static_cast<uint32_t>(m.tiles.size()));
    for (const TileBlob& t : m.tiles) {
        w.Put(static_cast<int32_t>(t.x));
        w.Put(static_cast<int32_t>(t.y));
        w.Put(static_cast<uint32_t>(t.bytes.size()));
        w.out.append(reinterpret_cast<const char*>(t.bytes.data()), t.bytes.size());
    }
    return std::move(w.out);
}

bool NavMesh::PeekHash(std::string_view bytes, uint64_t& hash) {
    Reader r{bytes};
    uint32_t version = 0;
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return false;
    r.at = 4;
    // The version must match before the hash is read, so a mismatch leaves hash alone.
    return r.Get(version) && version == kFormatVersion && r.Get(hash);
}

std::unique_ptr<NavMesh> NavMesh::FromBytes(std::string_view bytes, uint64_t expectedHash, std::string& error) {
    uint64_t hash = 0;
    if (!PeekHash(bytes, hash)) {
        error = "not a navigation mesh of format " + std::to_string(kFormatVersion);
        return nullptr;
    }
    if (hash != expectedHash) {
        error = "stale: baked from another mesh or other settings";
        return nullptr;
    }
    auto mesh = std::make_unique<NavMesh>();
    mesh->hash_ = hash;
    Impl& m = *mesh->impl_;
    // 16 skips the magic, version and hash (4 + 4 + 8) that PeekHash has already read.
    Reader r{bytes, 16};
    int32_t maxTiles = 0, maxPolys = 0;
    uint32_t count = 0;
    bool ok = r.Get(m.params.orig[0]) && r.Get(m.params.orig[1]) && r.Get(m.params.orig[2]) &&
              r.Get(m.params.tileWidth) && r.Get(m.params.tileHeight) && r.Get(maxTiles) && r.Get(maxPolys) &&
              r.Get(count);
    m.params.maxTiles = maxTiles;
    m.params.maxPolys = maxPolys;
    for (uint32_t i = 0; ok && i < count; ++i) {
        TileBlob t;
        int32_t x = 0, y = 0;
        uint32_t size = 0;
        // size comes from the file, so it is held against the bytes left before anything is
        // copied; r.at is at most bytes.size(), so the subtraction cannot wrap.
        ok = r.Get(x) && r.Get(y) && r.Get(size) && size <= bytes.size() - r.at;
        if (!ok) break;
        t.x = x;
        t.y = y;
        t.bytes.assign(bytes.data() + r.at, bytes.data() + r.at + size);
        r.at += size;
        m.tiles.push_back(std::move(t));
    }
    if (!ok || r.at != bytes.size()) {
        error = "truncated or padded";
        return nullptr;
    }
    if (!m.Build(error)) return nullptr;
    return mesh;
}

int NavMesh::TileCount() const {
    return static_cast<int>(impl_->tiles.size());
}

int NavMesh::PolygonCount() const {
    return impl_->polygons;
}

bool NavMesh::NearestPoint(const glm::vec3& point, const glm::vec3& extents, glm::vec3& out) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(kWalkFlag);
    return impl_->Nearest(point, extents, filter, out) != 0;
}

NavPathStatus NavMesh::FindPath(const glm::vec3& start, const glm::vec3& end, const glm::vec3& extents,
                                float raisedCost, std::vector<glm::vec3>& corners) const {
    corners.clear();
    const Impl& m = *impl_;
    if (!m.query || !Finite(end)) return NavPathStatus::None;
    dtQueryFilter filter;
    filter.setIncludeFlags(kWalkFlag);
    // Detour estimates the remaining cost from straight distance, so an area cost under 1 could
    // spoil the search. The argument order also turns NaN into 1. At cost 3, 10 units of raised
    // area weigh as much as 30 of ground.
    filter.setAreaCost(static_cast<int>(NavArea::Raised), std::max(1.0f, raisedCost));
    glm::vec3 s, e;
    const dtPolyRef startRef = m.Nearest(start, extents, filter, s);
    const dtPolyRef endRef = m.Nearest(end, extents, filter, e);
    if (!startRef || !endRef) return NavPathStatus::None;
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    const dtStatus st = m.query->findPath(startRef, endRef, &s.x, &e.x, &filter, polys, &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return NavPathStatus::None;
    // A corridor cut off at kMaxPathPolys need not carry the partial flag, so the last polygon is
    // compared as well.
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[n - 1] != endRef;
    glm::vec3 goal = e;
    // The corridor stops short of e, so the goal moves to the point of its last polygon closest to
    // e.
    if (partial) m.query->closestPointOnPoly(polys[n - 1], &e.x, &goal.x, nullptr);
    float straight[kMaxCorners * 3];
    int count = 0;
    if (dtStatusFailed(m.query->findStraightPath(&s.x, &goal.x, polys, n, straight, nullptr, nullptr, &count,
                                                 kMaxCorners)) ||
        count == 0)
        return NavPathStatus::None;
    corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace engine
