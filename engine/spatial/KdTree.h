#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// A static k-d tree over 3D points (nanoflann underneath). Answers are indices into the point
// list it was built from, nearest first; equal distances come in ascending index order, so a
// query answers the same on every run.
class KdTree {
public:
    static constexpr size_t kDefaultLeafSize = 32;

    // Scratch a caller keeps and passes to every query, so queries allocate nothing once warm.
    class Query {
    public:
        explicit Query(size_t capacity = 0) { found_.reserve(capacity); }

    private:
        friend class KdTree;
        std::vector<std::pair<float, size_t>> found_;
    };

    explicit KdTree(size_t leafSize = kDefaultLeafSize);
    ~KdTree();
    KdTree(const KdTree&) = delete;
    KdTree& operator=(const KdTree&) = delete;

    // Replaces the points and builds the tree over them.
    void Build(std::vector<glm::vec3> points);
    bool IsBuilt() const { return index_ != nullptr; }
    size_t Size() const { return points_.size(); }
    size_t LeafSize() const { return leafSize_; }
    const std::vector<glm::vec3>& Points() const { return points_; }

    // The k nearest points to `position` (all of them when the tree holds fewer), appended to
    // `out` after clearing it. Empty before the build.
    void Nearest(const glm::vec3& position, size_t k, Query& query, std::vector<size_t>& out) const;
    // The single nearest point; false when the tree holds none.
    bool NearestOne(const glm::vec3& position, size_t& index) const;

private:
    struct Index;
    size_t leafSize_;
    std::vector<glm::vec3> points_;
    std::unique_ptr<Index> index_;
};

}  // namespace engine
