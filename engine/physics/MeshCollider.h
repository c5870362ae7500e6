#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/physics/Collider.h"

class btTriangleMesh;

namespace engine {

// A static triangle mesh. Hits report the triangle and its interpolated first and second UV
// sets. Under a non-kinematic rigid body it stays static (Bullet cannot move a concave mesh).
class MeshCollider : public Collider {
    GT_TYPE(MeshCollider, Collider)
public:
    MeshCollider();
    ~MeshCollider() override;

    // Three indices a triangle; uv and uv2 are empty or one per vertex.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> triangles,
                 std::vector<glm::vec2> uv = {}, std::vector<glm::vec2> uv2 = {});
    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    const std::vector<int32_t>& Triangles() const { return triangles; }
    size_t TriangleCount() const { return triangles.size() / 3; }

    // Fills the triangle fields of a hit on this mesh from its point.
    void FillHit(int triangle, RaycastHit& hit) const;

    btCollisionShape* CreateShape(const glm::vec3& scale) override;
    void LocalBox(glm::vec3& center, glm::vec3& halfExtents) const override;
    bool IsMesh() const override { return true; }

    // Content fields.
    std::vector<glm::vec3> vertices;
    std::vector<int32_t> triangles;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec2> uv2;

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace engine
