/*
 * Samples the track once in Start and hands the points to the line, so later changes to the track
 * aren't drawn.
 */
#include "app/demo/DemoTrackLine.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace gridtown {

GT_DEFINE_TYPE(DemoTrackLine, "DemoTrackLine") {
    t.Field("track", &DemoTrackLine::track);
    t.Field("samples", &DemoTrackLine::samples);
}

void DemoTrackLine::Start() {
    engine::DollyTrack* path = track.Get();
    auto* line = GetComponent<engine::LineRenderer>();
    if (!path || !line) return;
    // At least two spans, which also rules out dividing by zero. With 96 samples there are 97
    // points, the last exactly at MaxPos.
    const int n = std::max(samples, 2);
    std::vector<glm::vec3> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i)
        points.push_back(
            path->EvaluatePosition(path->MaxPos() * static_cast<float>(i) / static_cast<float>(n)));
    line->useWorldSpace = true;
    line->SetPositions(std::move(points));
}

}  // namespace gridtown
