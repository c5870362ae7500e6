#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/spatial/KdTree.h"
#include "game/npc/brain/SharedArray.h"

class PedestrianSystem;

// Finds walking paths for NPCs that flee: a path point near a place, the path and index of a
// point, and a path's points. Built once over the pedestrian system's paths.
class PathSystem : public engine::Component {
    GT_TYPE(PathSystem, engine::Component)
public:
    struct PathPosition {
        glm::vec3 Position{0};
        std::string CodeIndex;
    };
    // Exact positions as keys: compared component by component, ordered so lookups are stable.
    struct ExactLess {
        bool operator()(const glm::vec3& a, const glm::vec3& b) const {
            if (a.x != b.x) return a.x < b.x;
            if (a.y != b.y) return a.y < b.y;
            return a.z < b.z;
        }
    };

    static PathSystem* Instance() { return instance_.Get(); }

    // Builds the lookups over the system's paths; a second call does nothing. A point already
    // used by an earlier path is skipped with an error naming both codes.
    void Initialize(const PedestrianSystem& system);
    bool IsBuilt() const { return built_; }

    // A random one of the five points nearest to `position`; false before the build or without
    // points.
    bool TryFindClosest(const glm::vec3& position, glm::vec3& resultPosition);
    bool GetPathAndIndex(const glm::vec3& position, int& pathIndex, int& positionIndex) const;
    bool TryGetPathByIndex(int index, SharedArray<glm::vec3>& result) const;

    const std::vector<glm::vec3>& PositionList() const { return positionList_; }
    const std::vector<PathPosition>& PathPositionList() const { return pathPositionList_; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine BuildWhenReady();

    static inline engine::Ref<PathSystem> instance_;
    std::map<glm::vec3, std::string, ExactLess> pathPositionDictionary_;
    std::vector<glm::vec3> positionList_;
    std::map<int, SharedArray<glm::vec3>> pathDictionary_;
    std::vector<PathPosition> pathPositionList_;
    engine::KdTree tree_{32};
    engine::KdTree::Query query_{2048};
    std::vector<size_t> found_;
    bool built_ = false;
};
