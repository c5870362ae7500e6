/*
 * Builds the city's walking and driving networks as plain data from the fixed block and street
 * layout. One graph links sidewalk corners and street crossings for walkers, and another links
 * directed lanes through the intersections for cars. Two further builders return closed point
 * paths for walkers: a coarse loop per block, and a denser set that reads the crossings back out
 * of the walking graph. Nothing is kept between calls, but within a graph the links refer to nodes
 * by index, so the order in which nodes are added matters.
 */
#include "tools/citygen/CityGraphs.h"

#include <algorithm>
#include <cmath>

namespace citygen {

namespace {

using L = CityLayout;
using G = CityGraphs;

// The order runs round the block, so (c + 1) % 4 is the neighbouring corner and the four links
// made that way close the ring. The values also serve as offsets in CornerNode.
enum Corner { kSW, kSE, kNE, kNW };

// Computes the index instead of looking it up, which holds only while Pedestrian() adds the
// corners first, row by row and in enum order. Block (1, 0), corner kNE gives (0 + 1) * 4 + 2 = 6.
int CornerNode(int i, int j, Corner c) {
    return (j * L::kBlocks + i) * 4 + c;
}

GraphPoint CornerPoint(int i, int j, Corner c) {
    const Rect b = L::Block(i, j);
    const float in = G::kWalkInset;
    const float x = c == kSW || c == kNW ? b.minX + in : b.maxX - in;
    const float z = c == kSW || c == kSE ? b.minZ + in : b.maxZ - in;
    return {x, L::kKerbHeight, z};
}

// The returned index stays valid because nodes are only ever appended; links store it rather than
// a pointer, which growth of the vector could invalidate.
int AddNode(Graph& g, GraphPoint p, const char* kind) {
    g.nodes.push_back({p, kind});
    return static_cast<int>(g.nodes.size()) - 1;
}

// Arms of an intersection, as the street leaves it: +x, -x, +z, -z.
constexpr float kArmX[4] = {1, -1, 0, 0};
constexpr float kArmZ[4] = {0, 0, 1, -1};

// Intersections are numbered 0 to kBlocks inclusive on both axes, one more than the blocks, so
// those on the rim lack the arms that would leave the grid.
bool ArmExists(int k, int l, int arm) {
    switch (arm) {
        case 0: return k < L::kBlocks;
        case 1: return k > 0;
        case 2: return l < L::kBlocks;
        default: return l > 0;
    }
}

}  // namespace

Graph CityGraphs::Pedestrian() {
    Graph g;
    for (int j = 0; j < L::kBlocks; ++j)
        for (int i = 0; i < L::kBlocks; ++i)
            for (Corner c : {kSW, kSE, kNE, kNW}) AddNode(g, CornerPoint(i, j, c), "corner");
    // The corners get their links in a second pass, when both ends of each link already exist.
    for (int j = 0; j < L::kBlocks; ++j)
        for (int i = 0; i < L::kBlocks; ++i)
            for (int c = 0; c < 4; ++c)
                g.links.push_back({CornerNode(i, j, Corner(c)), CornerNode(i, j, Corner((c + 1) % 4)), "sidewalk"});

    // Crossings over inner streets only: the ring road's far side is the verge, where no one walks.
    const float kerbToEnd = L::kStreetWidth * 0.5f + kCrossingInset;
    // Each inner street gets two crossings per block length, one near either intersection. A grid
    // of 3 by 3 blocks would have 2 inner streets each way, so 2 * 2 * 3 * 2 = 24 crossings.
    for (int l = 0; l <= L::kBlocks; ++l)
        for (int k = 0; k <= L::kBlocks; ++k) {
            const float x = L::StreetCenter(k), z = L::StreetCenter(l);
            for (int arm = 0; arm < 4; ++arm) {
                if (!ArmExists(k, l, arm)) continue;
                const bool alongX = kArmX[arm] != 0;
                // The street crossed runs across the arm: its far ends need blocks on both sides.
                if (alongX ? (l == 0 || l == L::kBlocks) : (k == 0 || k == L::kBlocks)) continue;
                // The blocks either side of the crossing, and their corners facing it.
                const int bi = alongX ? (arm == 0 ? k : k - 1) : k;
                const int bj = alongX ? l : (arm == 2 ? l : l - 1);
                const float cx = x + kArmX[arm] * kCrossingFromCenter, cz = z + kArmZ[arm] * kCrossingFromCenter;
                int ends[2];
                if (alongX) {
                    // North end on block (bi, l), south end on block (bi, l - 1).
                    ends[0] = AddNode(g, {cx, L::kKerbHeight, z + kerbToEnd}, "crossing");
                    ends[1] = AddNode(g, {cx, L::kKerbHeight, z - kerbToEnd}, "crossing");
                    // The corner nearest the intersection is the one to join: a block on the +x
                    // arm has the intersection to its west, so its SW corner faces the crossing
                    // from the north side, and NW does from the south side.
                    g.links.push_back({ends[0], CornerNode(bi, l, arm == 0 ? kSW : kSE), "sidewalk"});
                    g.links.push_back({ends[1], CornerNode(bi, l - 1, arm == 0 ? kNW : kNE), "sidewalk"});
                } else {
                    // East end on block (k, bj), west end on block (k - 1, bj).
                    ends[0] = AddNode(g, {x + kerbToEnd, L::kKerbHeight, cz}, "crossing");
                    ends[1] = AddNode(g, {x - kerbToEnd, L::kKerbHeight, cz}, "crossing");
                    g.links.push_back({ends[0], CornerNode(k, bj, arm == 2 ? kSW : kNW), "sidewalk"});
                    g.links.push_back({ends[1], CornerNode(k - 1, bj, arm == 2 ? kSE : kNE), "sidewalk"});
                }
                // This link alone bears the kind "crossing"; PedestrianLanes() picks it out by
                // that string, and takes its direction from ends[0] to ends[1].
                g.links.push_back({ends[0], ends[1], "crossing"});
            }
        }
    return g;
}

Graph CityGraphs::Traffic() {
    Graph g;
    // Per intersection and arm: lane ends arriving from that arm, lane starts leaving by it.
    struct Arms {
        std::vector<int> in[4], out[4];
    };
    // Sized once for all intersections and never grown, so the references cell() hands out stay
    // valid.
    std::vector<Arms> at((L::kBlocks + 1) * (L::kBlocks + 1));
    auto cell = [&](int k, int l) -> Arms& { return at[l * (L::kBlocks + 1) + k]; };
    // Registers each lane at both its intersections: as an exit by arm0 where it starts and as an
    // arrival from arm1 where it ends. The junction pass below depends on these lists alone.
    auto lane = [&](int k0, int l0, int arm0, int k1, int l1, int arm1, GraphPoint from, GraphPoint to) {
        const int a = AddNode(g, from, "laneStart"), b = AddNode(g, to, "laneEnd");
        g.links.push_back({a, b, "lane"});
        cell(k0, l0).out[arm0].push_back(a);
        cell(k1, l1).in[arm1].push_back(b);
    };
    const float off = kLaneOffset, stop = kStopFromCenter;
    for (int k = 0; k <= L::kBlocks; ++k)
        for (int s = 0; s < L::kBlocks; ++s) {
            // North-south street k: northbound keeps to +x, southbound to -x.
            const float x = L::StreetCenter(k), z0 = L::StreetCenter(s), z1 = L::StreetCenter(s + 1);
            // Going north leaves intersection s by its +z arm (2) and reaches s + 1 from that
            // one's -z arm (3). The opposite lane swaps both the intersections and the arms.
            lane(k, s, 2, k, s + 1, 3, {x + off, 0, z0 + stop}, {x + off, 0, z1 - stop});
            lane(k, s + 1, 3, k, s, 2, {x - off, 0, z1 - stop}, {x - off, 0, z0 + stop});
            // East-west street k: eastbound keeps to -z, westbound to +z.
            const float z = L::StreetCenter(k), x0 = L::StreetCenter(s), x1 = L::StreetCenter(s + 1);
            lane(s, k, 0, s + 1, k, 1, {x0 + stop, 0, z - off}, {x1 - stop, 0, z - off});
            lane(s + 1, k, 1, s, k, 0, {x1 - stop, 0, z + off}, {x0 + stop, 0, z + off});
        }
    // Must follow the lane loops, since an intersection's lists are complete only then. Each
    // existing arm holds one arrival and one exit, so a full intersection gets 4 * 3 = 12 links, a
    // rim one with three arms 6 and a grid corner 2.
    for (const Arms& a : at)
        for (int from = 0; from < 4; ++from)
            for (int to = 0; to < 4; ++to) {
                if (to == from) continue;  // no turning back the way one came
                for (int end : a.in[from])
                    for (int start : a.out[to]) g.links.push_back({end, start, "junction"});
            }
    return g;
}

std::vector<std::vector<GraphPoint>> CityGraphs::PedestrianLoops() {
    std::vector<std::vector<GraphPoint>> loops;
    for (int j = 0; j < L::kBlocks; ++j)
        for (int i = 0; i < L::kBlocks; ++i) {
            std::vector<GraphPoint> loop;
            for (int c = 0; c < 4; ++c) {
                const GraphPoint a = CornerPoint(i, j, Corner(c)), b = CornerPoint(i, j, Corner((c + 1) % 4));
                const float len = std::hypot(b.x - a.x, b.z - a.z);
                // Rounding up keeps the spacing at or below kPathStep: a 40 m side gives 3 steps
                // of about 13.3 m.
                const int steps = static_cast<int>(std::ceil(len / kPathStep));
                // Stops before t reaches 1, because the next side begins with that corner. The
                // last side likewise leaves out the first point, so whoever follows the loop must
                // close it.
                for (int s = 0; s < steps; ++s) {
                    const float t = static_cast<float>(s) / steps;
                    loop.push_back({a.x + (b.x - a.x) * t, a.y, a.z + (b.z - a.z) * t});
                }
            }
            loops.push_back(std::move(loop));
        }
    return loops;
}

namespace {

// Points from a towards b, b itself left out, about `step` apart.
void AppendLeg(std::vector<GraphPoint>& out, GraphPoint a, GraphPoint b, float step) {
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int s = 0; s < steps; ++s) {
        const float t = static_cast<float>(s) / steps;
        out.push_back({std::round((a.x + (b.x - a.x) * t) * 100) / 100, a.y,
                       std::round((a.z + (b.z - a.z) * t) * 100) / 100});
    }
}

}  // namespace

std::vector<std::vector<GraphPoint>> CityGraphs::PedestrianLanes() {
    std::vector<std::vector<GraphPoint>> paths;
    for (int j = 0; j < L::kBlocks; ++j)
        for (int i = 0; i < L::kBlocks; ++i) {
            const Rect b = L::Block(i, j);
            for (int lane = 0; lane < 2; ++lane) {
                const float in = lane == 0 ? kOuterLaneInset : kInnerLaneInset;
                const GraphPoint sw{b.minX + in, L::kKerbHeight, b.minZ + in}, se{b.maxX - in, L::kKerbHeight, b.minZ + in};
                const GraphPoint ne{b.maxX - in, L::kKerbHeight, b.maxZ - in}, nw{b.minX + in, L::kKerbHeight, b.maxZ - in};
                const GraphPoint ring[4] = {sw, nw, ne, se};  // clockwise seen from above
                std::vector<GraphPoint> path;
                for (int c = 0; c < 4; ++c) {
                    // Both lanes start at the SW corner. The outer one visits ring indices 0, 1,
                    // 2, 3; for the inner one `from` runs 0, 3, 2, 1 and `to` runs 3, 2, 1, 0,
                    // which is the same ring backwards.
                    const int from = lane == 0 ? c : (4 - c) % 4, to = lane == 0 ? (c + 1) % 4 : (3 - c + 4) % 4;
                    AppendLeg(path, ring[from], ring[to], kLaneStep);
                }
                // Paths come out block by block, outer lane before inner, with the crossing loops
                // after them all; a reader going by index relies on this order.
                paths.push_back(std::move(path));
            }
        }
    const Graph walk = Pedestrian();
    for (const GraphLink& link : walk.links) {
        if (link.kind != "crossing") continue;
        const GraphPoint a = walk.nodes[link.a].position, b = walk.nodes[link.b].position;
        // Sideways to the crossing, a metre each way of its centre line.
        const float dx = b.x - a.x, dz = b.z - a.z, len = std::hypot(dx, dz);
        // The crossing's direction turned a quarter and scaled to one metre. For one running from
        // north to south, dx = 0 and dz = -len give (1, 0), so walkers go over on the east side
        // and return on the west. The length cannot be zero, as the ends lie on opposite sides of
        // a street.
        const float sx = -dz / len, sz = dx / len;
        const GraphPoint a0{a.x + sx, a.y, a.z + sz}, b0{b.x + sx, b.y, b.z + sz};
        const GraphPoint b1{b.x - sx, b.y, b.z - sz}, a1{a.x - sx, a.y, a.z - sz};
        std::vector<GraphPoint> loop;
        AppendLeg(loop, a0, b0, kLaneStep);
        // The turn at each end is 2 m, shorter than kLaneStep, so this leg adds just its starting
        // point.
        AppendLeg(loop, b0, b1, kLaneStep);
        AppendLeg(loop, b1, a1, kLaneStep);
        AppendLeg(loop, a1, a0, kLaneStep);
        paths.push_back(std::move(loop));
    }
    return paths;
}

}  // namespace citygen
