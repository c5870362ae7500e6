#pragma once
#include <string>
#include <vector>

#include "tools/citygen/CityLayout.h"

namespace citygen {

struct GraphPoint {
    float x = 0, y = 0, z = 0;
};

struct GraphNode {
    GraphPoint position;
    std::string kind;
};

// Pedestrian links are two-way; traffic links run from `a` to `b`.
struct GraphLink {
    int a = 0, b = 0;
    std::string kind;
};

struct Graph {
    std::vector<GraphNode> nodes;
    std::vector<GraphLink> links;
};

// The street grid's walking and driving networks; they depend on the layout only, not the seed.
struct CityGraphs {
    // How far in from the kerb people walk along a sidewalk.
    static constexpr float kWalkInset = 2;
    // Where a crossing meets the sidewalk: this far in from the kerb.
    static constexpr float kCrossingInset = 0.5f;
    // The crossing's centre line, from the middle of the intersection.
    static constexpr float kCrossingFromCenter = 9.3f;
    // Lane centre lines, each side of the street's centre line (traffic keeps right).
    static constexpr float kLaneOffset = 3.5f;
    // Lanes end short of an intersection, behind the crossing.
    static constexpr float kStopFromCenter = 12;
    // The most room between points of a walking path.
    static constexpr float kPathStep = 15;

    // Nodes "corner" (a block's sidewalk corner) and "crossing" (a crossing's end); links
    // "sidewalk" (along one block) and "crossing" (over a street).
    static Graph Pedestrian();
    // Nodes "laneStart" and "laneEnd"; links "lane" (along a street) and "junction" (through an
    // intersection, every way but back).
    static Graph Traffic();
    // One closed walk around each block's sidewalk, in walking order; no point is shared.
    static std::vector<std::vector<GraphPoint>> PedestrianLoops();
    // Room between the points of a streamed pedestrian path.
    static constexpr float kLaneStep = 3;
    // Sidewalk lanes this far in from the kerb: the outer one walked clockwise, the inner one
    // the other way round.
    static constexpr float kOuterLaneInset = 1.2f, kInnerLaneInset = 2.8f;
    // The streamed pedestrians' paths: two lanes round each block, then one loop over each zebra
    // crossing of the inner streets (over on one side of its centre line, back on the other).
    static std::vector<std::vector<GraphPoint>> PedestrianLanes();
};

}  // namespace citygen
