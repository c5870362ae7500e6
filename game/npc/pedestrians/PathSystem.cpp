/*
 * Builds three lookups over the pedestrian system's paths: nearest points, a point's path and
 * index, and a path's points. A fleeing NPC can take a point from TryFindClosest, pass it to
 * GetPathAndIndex and fetch the path with TryGetPathByIndex.
 */
#include "game/npc/pedestrians/PathSystem.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/npc/pedestrians/PedestrianSystem.h"

GT_DEFINE_TYPE(PathSystem, "PathSystem") {}

void PathSystem::Awake() {
    instance_ = this;
}

void PathSystem::Start() {
    StartRoutine(BuildWhenReady());
}

engine::Routine PathSystem::BuildWhenReady() {
    // The pedestrian system may appear later than this component, so the build waits for it.
    co_await engine::WaitUntil([] { return PedestrianSystem::Instance() != nullptr; });
    if (PedestrianSystem* system = PedestrianSystem::Instance()) Initialize(*system);
}

void PathSystem::Initialize(const PedestrianSystem& system) {
    if (built_) return;
    for (size_t p = 0; p < system.paths.size(); ++p) {
        const SharedArray<glm::vec3>& points = system.paths[p].positions;
        for (size_t i = 0; i < points.Length(); ++i) {
            // Point 7 of path 2 gets the code "2#7", which GetPathAndIndex splits again.
            std::string code = std::to_string(p) + "#" + std::to_string(i);
            const glm::vec3& point = points[i];
            auto [it, added] = pathPositionDictionary_.emplace(point, code);
            if (!added) {
                GT_CLOG_ERROR("path point " << code << " repeats the position of " << it->second
                                            << "; it is left out of the path lookup");
                continue;
            }
            positionList_.push_back(point);
            pathPositionList_.push_back({point, std::move(code)});
        }
        // Stores the full path, repeated points included, so the indices in the codes still fit
        // it.
        pathDictionary_[static_cast<int>(p)] = points;
    }
    // Built after the loop, because the tree's results are used as indices into positionList_.
    tree_.Build(positionList_);
    built_ = true;
}

bool PathSystem::TryFindClosest(const glm::vec3& position, glm::vec3& resultPosition) {
    resultPosition = glm::vec3(0);
    if (!built_) return false;
    // Fewer than five come back when fewer points exist, hence the draw over found_.size().
    tree_.Nearest(position, 5, query_, found_);
    if (found_.empty()) return false;
    const int r = engine::Random::Range(0, static_cast<int>(found_.size()));
    resultPosition = positionList_[found_[static_cast<size_t>(r)]];
    return true;
}

// Needs the exact position of a path point, such as one from TryFindClosest; a place merely nearby
// is not found. A miss also sets 0 and 0, which is a valid pair, so check the result.
bool PathSystem::GetPathAndIndex(const glm::vec3& position, int& pathIndex, int& positionIndex) const {
    pathIndex = 0;
    positionIndex = 0;
    auto it = pathPositionDictionary_.find(position);
    if (it == pathPositionDictionary_.end()) return false;
    const std::string& code = it->second;
    const size_t hash = code.find('#');
    pathIndex = std::atoi(code.substr(0, hash).c_str());
    positionIndex = std::atoi(code.substr(hash + 1).c_str());
    return true;
}

bool PathSystem::TryGetPathByIndex(int index, SharedArray<glm::vec3>& result) const {
    auto it = pathDictionary_.find(index);
    // An unknown index clears the result instead of leaving the caller's old path in it.
    result = it == pathDictionary_.end() ? SharedArray<glm::vec3>() : it->second;
    return it != pathDictionary_.end();
}
