/*
 * Turns a JSON list of nodes and links into polylines with arc lengths, successors and conflicts,
 * which Sample and DistanceTo then read. Parse works in passes, each needing the one before:
 * nodes, links, shapes, successors, conflicts. Each link becomes one segment in file order, so a
 * link's index is also its segment's index, and `next` and `conflicts` hold such indexes. A failed
 * Parse leaves the graph empty.
 */
#include "engine/traffic/LaneGraph.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/ContentDatabase.h"

namespace engine {

namespace {
constexpr int kCurveSamples = 24;
// Shorter links are refused, which also keeps the lane directions normalized in Parse from
// dividing by zero.
constexpr float kMinLinkLength = 0.01f;

struct Node {
    bool start = false;
    glm::vec3 position{0};
};

float PointSegmentDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the piece: for a = (0,0,0), b = (4,0,0) and p = (5,0,3),
    // t is 20/16, cut to 1, so the distance is taken to b. A piece of no length counts as the
    // point a.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Whether two pieces cross in the ground plane; their end points can lie far from each other
// (two straight paths through a junction), so end-point distances alone miss the crossing.
bool PiecesCross(const glm::vec3& a0, const glm::vec3& a1, const glm::vec3& b0, const glm::vec3& b1) {
    // The sign tells on which side of the line from o to p the point q lies, seen in x and z only;
    // 0 means on the line.
    auto side = [](const glm::vec3& o, const glm::vec3& p, const glm::vec3& q) {
        return (p.x - o.x) * (q.z - o.z) - (p.z - o.z) * (q.x - o.x);
    };
    const float d1 = side(b0, b1, a0), d2 = side(b0, b1, a1), d3 = side(a0, a1, b0), d4 = side(a0, a1, b1);
    // Each piece must have its ends strictly on opposite sides of the other. Pieces that only
    // touch or lie along each other give a zero and are left to the distance loops in PolylineGap.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// A crossing counts as gap 0 whatever the heights. Without one, the nearest points of two pieces
// in a plane include an end point, so measuring the points of each line against the pieces of the
// other is enough.
float PolylineGap(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    for (size_t i = 1; i < a.size(); ++i)
        for (size_t k = 1; k < b.size(); ++k)
            if (PiecesCross(a[i - 1], a[i], b[k - 1], b[k])) return 0.0f;
    float best = 1e9f;
    for (const glm::vec3& p : a)
        for (size_t i = 1; i < b.size(); ++i) best = std::min(best, PointSegmentDistance(p, b[i - 1], b[i]));
    for (const glm::vec3& p : b)
        for (size_t i = 1; i < a.size(); ++i) best = std::min(best, PointSegmentDistance(p, a[i - 1], a[i]));
    return best;
}

// A turn from p0 heading d0 to p3 heading d3 as a cubic curve whose handles meet near the corner,
// so a quarter turn is within a few centimetres of a circular arc.
std::vector<glm::vec3> Curve(const glm::vec3& p0, const glm::vec3& d0, const glm::vec3& p3, const glm::vec3& d3) {
    // Headings within about 2.5 degrees of each other need no curve; a single straight piece joins
    // the ends.
    if (glm::dot(d0, d3) > 0.999f) return {p0, p3};
    // Corner where the two lane lines cross (in the ground plane).
    const glm::vec3 w = p3 - p0;
    const float cross = d0.x * d3.z - d0.z * d3.x;
    // A third of the chord serves when the lane lines are parallel, as in a U-turn, or when the
    // corner isn't between the two ends.
    float handle0 = glm::length(w) / 3.0f, handle3 = handle0;
    if (std::fabs(cross) > 1e-4f) {
        const float t = (w.x * d3.z - w.z * d3.x) / cross;   // along d0 from p0
        const float u = (d0.x * w.z - d0.z * w.x) / cross;   // along d3 back from p3
        const float angle = std::acos(std::clamp(glm::dot(d0, d3), -1.0f, 1.0f));
        // Handle length for a circular arc of radius 1. In a quarter turn the distance to the
        // corner equals the radius: from (0,0) along x to (10,10) along z, t and u are both 10, k
        // is about 0.552 and each handle about 5.52.
        const float k = 4.0f / 3.0f * std::tan(angle / 4.0f);
        // The corner must lie ahead of p0 and behind p3; a negative handle would make the curve
        // set off backwards.
        if (t > 0 && u > 0) {
            handle0 = k * t;
            handle3 = k * u;
        }
    }
    const glm::vec3 p1 = p0 + d0 * handle0, p2 = p3 - d3 * handle3;
    std::vector<glm::vec3> points;
    points.reserve(kCurveSamples + 1);
    // Both ends are included, giving 25 points whose first and last are p0 and p3, so the path
    // joins its lanes without a gap.
    for (int i = 0; i <= kCurveSamples; ++i) {
        const float t = static_cast<float>(i) / kCurveSamples, s = 1 - t;
        points.push_back(s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3);
    }
    return points;
}
}  // namespace

// A failed read leaves the segments already loaded in place; only Parse clears them.
bool LaneGraph::Load(const std::string& address, std::string& error) {
    std::string text;
    if (!ContentDatabase::Get().ReadText(address, text, error)) {
        error = address + ": " + error;
        return false;
    }
    return Parse(text, address, error);
}

bool LaneGraph::Parse(std::string_view text, const std::string& file, std::string& error) {
    segments_.clear();
    auto fail = [&](const std::string& path, const std::string& what) {
        error = file + ": " + path + ": " + what;
        segments_.clear();
        return false;
    };
    // With exceptions turned off, bad text yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("", "not valid JSON");
    if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array())
        return fail("nodes", "expected an array");
    if (!doc.contains("links") || !doc["links"].is_array()) return fail("links", "expected an array");

    std::vector<Node> nodes;
    const auto& jn = doc["nodes"];
    for (size_t i = 0; i < jn.size(); ++i) {
        const std::string at = "nodes[" + std::to_string(i) + "]";
        const auto& n = jn[i];
        if (!n.is_object()) return fail(at, "expected an object");
        const std::string kind = n.value("kind", "");
        if (kind != "laneStart" && kind != "laneEnd") return fail(at + ".kind", "unknown kind '" + kind + "'");
        const auto pos = n.find("position");
        if (pos == n.end() || !pos->is_array() || pos->size() != 3 || !(*pos)[0].is_number() ||
            !(*pos)[1].is_number() || !(*pos)[2].is_number())
            return fail(at + ".position", "expected [x, y, z]");
        nodes.push_back({kind == "laneStart", {(*pos)[0].get<float>(), (*pos)[1].get<float>(), (*pos)[2].get<float>()}});
    }

    const auto& jl = doc["links"];
    // For each node, the lane ending there and the lane starting there, or -1. Junctions take
    // their headings from these.
    std::vector<int> laneInto(nodes.size(), -1), laneOutOf(nodes.size(), -1);
    for (size_t i = 0; i < jl.size(); ++i) {
        const std::string at = "links[" + std::to_string(i) + "]";
        const auto& l = jl[i];
        if (!l.is_object()) return fail(at, "expected an object");
        Segment seg;
        for (const char* end : {"from", "to"}) {
            const auto it = l.find(end);
            if (it == l.end() || !it->is_number_integer()) return fail(at + "." + end, "expected a node index");
            const long long index = it->get<long long>();
            if (index < 0 || index >= static_cast<long long>(nodes.size()))
                return fail(at + "." + end, "node " + std::to_string(index) + " out of range");
            (end[0] == 'f' ? seg.from : seg.to) = static_cast<int>(index);
        }
        const std::string kind = l.value("kind", "");
        if (kind == "lane") {
            seg.kind = Kind::Lane;
            if (!nodes[seg.from].start || nodes[seg.to].start)
                return fail(at, "a lane runs from a laneStart to a laneEnd");
        } else if (kind == "junction") {
            seg.kind = Kind::Junction;
            if (nodes[seg.from].start || !nodes[seg.to].start)
                return fail(at, "a junction runs from a laneEnd to a laneStart");
        } else {
            return fail(at + ".kind", "unknown kind '" + kind + "'");
        }
        if (glm::length(nodes[seg.to].position - nodes[seg.from].position) < kMinLinkLength)
            return fail(at, "zero-length link");
        if (seg.kind == Kind::Lane) {
            // Two lanes sharing a node would leave a junction there without a single heading.
            if (laneOutOf[seg.from] != -1 || laneInto[seg.to] != -1)
                return fail(at, "a lane node belongs to one lane only");
            // The size before the push below is the index this segment is about to get.
            laneOutOf[seg.from] = static_cast<int>(segments_.size());
            laneInto[seg.to] = static_cast<int>(segments_.size());
        }
        segments_.push_back(std::move(seg));
    }

    // Shapes, once every lane's direction is known.
    for (size_t i = 0; i < segments_.size(); ++i) {
        Segment& seg = segments_[i];
        const glm::vec3 a = nodes[seg.from].position, b = nodes[seg.to].position;
        if (seg.kind == Kind::Lane) {
            seg.points = {a, b};
        } else {
            // A junction starts at a laneEnd and ends at a laneStart, so it leaves along the lane
            // running into its first node and arrives along the lane running out of its last.
            // Links may be listed in any order, hence the separate pass.
            const int in = laneInto[seg.from], out = laneOutOf[seg.to];
            if (in < 0 || out < 0)
                return fail("links[" + std::to_string(i) + "]", "junction without a lane on both sides");
            auto dir = [&](int lane) {
                return glm::normalize(nodes[segments_[lane].to].position - nodes[segments_[lane].from].position);
            };
            seg.points = Curve(a, dir(in), b, dir(out));
        }
        // Running totals starting at 0, one per point: a lane 12 long gets {0, 12}.
        seg.lengths.assign(1, 0.0f);
        for (size_t p = 1; p < seg.points.size(); ++p)
            seg.lengths.push_back(seg.lengths.back() + glm::length(seg.points[p] - seg.points[p - 1]));
    }
    // What follows what: a lane is followed by the junctions leaving its end, a junction by the
    // lane starting where it ends.
    std::vector<std::vector<int>> leaving(nodes.size());
    for (size_t i = 0; i < segments_.size(); ++i) leaving[segments_[i].from].push_back(static_cast<int>(i));
    for (size_t i = 0; i < segments_.size(); ++i) {
        Segment& seg = segments_[i];
        seg.next = leaving[seg.to];
        // Dead ends fail the load, so in a loaded graph each segment has at least one successor to
        // drive on to.
        if (seg.next.empty())
            return fail("links[" + std::to_string(i) + "]",
                        seg.kind == Kind::Lane ? "dead-end lane: no junction leaves its end"
                                               : "junction into a lane that is never driven");
    }
    // Junction paths that may not be driven at once (crossing, merging or splitting).
    for (size_t i = 0; i < segments_.size(); ++i) {
        if (segments_[i].kind != Kind::Junction) continue;
        for (size_t j = i + 1; j < segments_.size(); ++j) {
            if (segments_[j].kind != Kind::Junction) continue;
            // Paths starting more than 60 apart are taken as free of conflict, which spares
            // comparing up to 24 by 24 pieces.
            if (glm::length(segments_[i].points[0] - segments_[j].points[0]) > 60.0f) continue;
            if (PolylineGap(segments_[i].points, segments_[j].points) < kConflictDistance) {
                // Each pair is visited once, so the conflict is entered on both sides. Junctions
                // that share a start or an end have gap 0 and always land here.
                segments_[i].conflicts.push_back(static_cast<int>(j));
                segments_[j].conflicts.push_back(static_cast<int>(i));
            }
        }
    }
    return true;
}

void LaneGraph::Sample(int segment, float s, glm::vec3& position, glm::vec3& tangent) const {
    const Segment& seg = At(segment);
    s = std::clamp(s, 0.0f, seg.Length());
    // Finds the first point beyond s, the end of the piece holding it: with lengths {0, 4, 10} and
    // s = 7, i is 2 and t is 0.5. At the full length no point lies beyond, and the clamp falls
    // back to the last piece.
    auto it = std::upper_bound(seg.lengths.begin(), seg.lengths.end(), s);
    size_t i = static_cast<size_t>(std::clamp<std::ptrdiff_t>(it - seg.lengths.begin(), 1,
                                                                static_cast<std::ptrdiff_t>(seg.points.size() - 1)));
    const float span = seg.lengths[i] - seg.lengths[i - 1];
    const float t = span > 0 ? (s - seg.lengths[i - 1]) / span : 0.0f;
    position = seg.points[i - 1] + (seg.points[i] - seg.points[i - 1]) * t;
    // Constant along a piece, so on a curve the heading changes in small steps at the points.
    tangent = glm::normalize(seg.points[i] - seg.points[i - 1]);
}

// Measured in all three axes, so height counts too. The index must be valid, as At does not check
// it.
float LaneGraph::DistanceTo(int segment, const glm::vec3& p) const {
    const Segment& seg = At(segment);
    float best = 1e9f;
    for (size_t i = 1; i < seg.points.size(); ++i)
        best = std::min(best, PointSegmentDistance(p, seg.points[i - 1], seg.points[i]));
    return best;
}

}  // namespace engine
