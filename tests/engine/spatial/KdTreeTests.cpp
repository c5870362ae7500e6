/*
 * Checks nearest-point searches on a k-d tree against a plain brute-force search and against small
 * hand-made point sets. A tree is built from a list of points and answers with indices into that
 * list, nearest first and equal distances in index order. The caller passes in the Query and the
 * result vector, and one pair serves many searches in a row.
 */
#include "engine/spatial/KdTree.h"

#include <algorithm>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

namespace {

using engine::KdTree;

// The k nearest by brute force, ties broken by index.
std::vector<size_t> BruteNearest(const std::vector<glm::vec3>& pts, const glm::vec3& at, size_t k) {
    std::vector<size_t> order(pts.size());
    std::iota(order.begin(), order.end(), 0);
    auto d2 = [&](size_t i) {
        const glm::vec3 d = pts[i] - at;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    // The sort must be stable: equal distances then keep the index order that iota laid down.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return d2(a) < d2(b); });
    order.resize(std::min(k, order.size()));
    return order;
}

TEST(KdTreeTests, MatchesBruteForceOnManyPointsAcrossSeveralLeaves) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-100, 100);
    std::vector<glm::vec3> pts(2000);
    // The cloud is ten times flatter in y than in x and z, so its extents differ by axis.
    for (auto& p : pts) p = {u(rng), u(rng) * 0.1f, u(rng)};
    KdTree tree;
    tree.Build(pts);
    EXPECT_EQ(tree.LeafSize(), 32u);
    KdTree::Query query(16);
    std::vector<size_t> found;
    for (int q = 0; q < 50; ++q) {
        const glm::vec3 at{u(rng), 0, u(rng)};
        tree.Nearest(at, 5, query, found);
        EXPECT_EQ(found, BruteNearest(pts, at, 5));
        size_t one = 99999;
        ASSERT_TRUE(tree.NearestOne(at, one));
        EXPECT_EQ(one, found.front());
    }
}

TEST(KdTreeTests, FewerPointsThanAskedGivesAllAndEmptyOrUnbuiltGivesNone) {
    KdTree tree;
    KdTree::Query query;
    // The 42 is a stale entry, which a search on an unbuilt tree has to clear.
    std::vector<size_t> found{42};
    tree.Nearest({0, 0, 0}, 5, query, found);
    EXPECT_TRUE(found.empty());
    size_t one = 0;
    EXPECT_FALSE(tree.NearestOne({0, 0, 0}, one));

    tree.Build({});
    tree.Nearest({0, 0, 0}, 5, query, found);
    EXPECT_TRUE(found.empty());

    // Far away and few: all three, nearest first, whatever the distance.
    tree.Build({{1000, 0, 0}, {-500, 0, 0}, {0, 0, 2000}});
    // The distances are 1000, 500 and 2000, hence the order 1, 0, 2.
    tree.Nearest({0, 0, 0}, 5, query, found);
    EXPECT_EQ(found, (std::vector<size_t>{1, 0, 2}));
}

TEST(KdTreeTests, TiesComeInIndexOrderEvenAtTheLastPlace) {
    // A ring of equidistant points plus duplicates, spread over several leaves.
    std::vector<glm::vec3> pts;
    for (int i = 0; i < 100; ++i) pts.push_back({i % 2 ? 3.0f : -3.0f, 0, 0});
    // With 4 points to a leaf the 100 ties span many leaves, so index order must hold across
    // leaves as well.
    KdTree tree(4);
    tree.Build(pts);
    KdTree::Query query;
    std::vector<size_t> found;
    tree.Nearest({0, 0, 0}, 5, query, found);
    EXPECT_EQ(found, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

}  // namespace
