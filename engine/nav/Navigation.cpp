/*
 * Keeps one process-wide list of joined surfaces and answers path and position queries from their
 * meshes. Both queries walk the list through ForEachMesh, which prunes null references and skips
 * surfaces whose mesh is missing or empty. FindPath picks a single surface and hands it the whole
 * query, while SamplePosition compares the nearest points of all the meshes.
 */
#include "engine/nav/Navigation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Ref.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

namespace {
// Built on the first call, so the list exists for whoever joins first, whatever the order of
// static initialisation.
std::vector<Ref<NavMeshSurface>>& Surfaces() {
    static std::vector<Ref<NavMeshSurface>> surfaces;
    return surfaces;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

template <class Fn>
void ForEachMesh(Fn&& fn) {
    // The loop runs over the shared list itself, so fn must not call Join or Leave: both may
    // invalidate the iterators.
    auto& list = Surfaces();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<NavMeshSurface>& s) { return !s; }), list.end());
    for (const Ref<NavMeshSurface>& s : list)
        if (const NavMesh* mesh = s->Mesh(); mesh && !mesh->Empty()) fn(*s, *mesh);
}
}  // namespace

NavPath Navigation::FindPath(const glm::vec3& start, const glm::vec3& end) {
    NavPath path;
    if (!Finite(start) || !Finite(end)) return path;
    const NavMeshSurface* best = nullptr;
    float bestDistance = 0;
    ForEachMesh([&](const NavMeshSurface& s, const NavMesh& mesh) {
        glm::vec3 p;
        if (!mesh.NearestPoint(start, s.searchExtents, p)) return;
        const float d = glm::distance(p, start);
        if (!best || d < bestDistance) {
            best = &s;
            bestDistance = d;
        }
    });
    // The path stays on the chosen surface; no other is tried when this one cannot reach end.
    if (best) path.status = best->Mesh()->FindPath(start, end, best->searchExtents, best->raisedAreaCost, path.corners);
    return path;
}

bool Navigation::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) {
    if (!Finite(point) || !(maxDistance >= 0) || !std::isfinite(maxDistance)) return false;
    bool found = false;
    float bestDistance = 0;
    ForEachMesh([&](const NavMeshSurface&, const NavMesh& mesh) {
        glm::vec3 p;
        if (!mesh.NearestPoint(point, glm::vec3(maxDistance), p)) return;
        const float d = glm::distance(p, point);
        // Box corners lie farther off than maxDistance: for a limit of 1, an offset of (0.9, 0.9,
        // 0) is about 1.27 away and is refused.
        if (d > maxDistance || (found && d >= bestDistance)) return;
        found = true;
        bestDistance = d;
        out = p;
    });
    return found;
}

void Navigation::Join(NavMeshSurface* surface) {
    if (!surface) return;
    auto& list = Surfaces();
    for (const Ref<NavMeshSurface>& s : list)
        if (s.Get() == surface) return;
    list.emplace_back(surface);
}

void Navigation::Leave(NavMeshSurface* surface) {
    auto& list = Surfaces();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Ref<NavMeshSurface>& s) { return !s || s.Get() == surface; }),
               list.end());
}

int Navigation::SurfaceCount() {
    int n = 0;
    for (const Ref<NavMeshSurface>& s : Surfaces()) n += s ? 1 : 0;
    return n;
}

}  // namespace engine
