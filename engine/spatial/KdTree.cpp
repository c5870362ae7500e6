#include "engine/spatial/KdTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nanoflann.hpp>

namespace engine {

namespace {

struct PointCloud {
    const std::vector<glm::vec3>* points = nullptr;
    size_t kdtree_get_point_count() const { return points->size(); }
    float kdtree_get_pt(size_t i, size_t dim) const { return (*points)[i][static_cast<int>(dim)]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        return false;
    }
};

using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, PointCloud>, PointCloud, 3, size_t>;

// Keeps the k best (distance, index) pairs, ordered by distance and then index, so ties at the
// k-th place are settled by index instead of by the order the tree visits its leaves.
class OrderedKnn {
public:
    OrderedKnn(size_t k, std::vector<std::pair<float, size_t>>& found) : k_(k), found_(found) { found_.clear(); }

    bool full() const { return found_.size() == k_; }
    // Just above the worst kept distance: the tree tests `dist < worstDist()`, and a point at the
    // same distance but a lower index must still reach addPoint.
    float worstDist() const {
        return full() ? std::nextafter(found_.back().first, std::numeric_limits<float>::infinity())
                      : std::numeric_limits<float>::infinity();
    }
    bool addPoint(float dist, size_t index) {
        const std::pair<float, size_t> entry{dist, index};
        if (full() && !(entry < found_.back())) return true;
        found_.insert(std::upper_bound(found_.begin(), found_.end(), entry), entry);
        if (found_.size() > k_) found_.pop_back();
        return true;
    }

private:
    size_t k_;
    std::vector<std::pair<float, size_t>>& found_;
};

}  // namespace

struct KdTree::Index {
    PointCloud cloud;
    Tree tree;
    Index(const std::vector<glm::vec3>& points, size_t leafSize)
        : cloud{&points}, tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(leafSize)) {}
};

KdTree::KdTree(size_t leafSize) : leafSize_(std::max<size_t>(leafSize, 1)) {}

KdTree::~KdTree() = default;

void KdTree::Build(std::vector<glm::vec3> points) {
    index_.reset();
    points_ = std::move(points);
    index_ = std::make_unique<Index>(points_, leafSize_);
}

void KdTree::Nearest(const glm::vec3& position, size_t k, Query& query, std::vector<size_t>& out) const {
    out.clear();
    if (!index_ || points_.empty() || k == 0) return;
    OrderedKnn result(std::min(k, points_.size()), query.found_);
    const float at[3] = {position.x, position.y, position.z};
    index_->tree.findNeighbors(result, at, nanoflann::SearchParams());
    for (const auto& [dist, index] : query.found_) out.push_back(index);
}

bool KdTree::NearestOne(const glm::vec3& position, size_t& index) const {
    if (!index_ || points_.empty()) return false;
    Query query(1);
    std::vector<size_t> found;
    found.reserve(1);
    Nearest(position, 1, query, found);
    if (found.empty()) return false;
    index = found.front();
    return true;
}

}  // namespace engine
