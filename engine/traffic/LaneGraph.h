#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// The one-way lanes cars drive and the junction links between them. Every link is a segment
// driven as a polyline: a lane is straight, a junction a curve leaving along its lane and arriving
// along the next, sampled finely enough to read as a smooth turn.
class LaneGraph {
public:
    enum class Kind { Lane, Junction };
    struct Segment {
        Kind kind = Kind::Lane;
        int from = -1, to = -1;
        std::vector<glm::vec3> points;
        // Arc length at each point; the last is the segment's length.
        std::vector<float> lengths;
        // Segments that start where this one ends.
        std::vector<int> next;
        // Junctions only: the junction segments whose paths pass too close to share with this one.
        std::vector<int> conflicts;
        float Length() const { return lengths.back(); }
    };

    // Reads the graph; on failure returns false with one message naming the file and JSON path.
    bool Parse(std::string_view text, const std::string& file, std::string& error);
    bool Load(const std::string& address, std::string& error);

    const std::vector<Segment>& Segments() const { return segments_; }
    const Segment& At(int index) const { return segments_[static_cast<size_t>(index)]; }
    int Count() const { return static_cast<int>(segments_.size()); }
    // Position and unit tangent at arc length s (clamped to the segment).
    void Sample(int segment, float s, glm::vec3& position, glm::vec3& tangent) const;
    // Distance from p to the nearest point of the segment's polyline.
    float DistanceTo(int segment, const glm::vec3& p) const;

    // Lateral gap below which two junction paths are not driven at once.
    static constexpr float kConflictDistance = 2.6f;

private:
    std::vector<Segment> segments_;
};

}  // namespace engine
