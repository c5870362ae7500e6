#pragma once
// Query callbacks shared by the queries, the character motor and the vehicle raycaster.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/PhysicsInternal.h"

namespace engine::detail {

class PhysicsWorldImpl;

float QueryLength(float maxDistance);
void FillHit(Collider* c, const glm::vec3& point, const glm::vec3& normal, float distance, int triangle,
             RaycastHit& hit);

// Which colliders a query sees: mask, trigger rule, and an object or body to leave out.
struct QueryFilter {
    QueryFilter(const PhysicsWorldImpl& w, uint32_t mask, QueryTriggerInteraction q);
    const PhysicsWorldImpl* world;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const btCollisionObject* ignore = nullptr;
    const Rigidbody* ignoreBody = nullptr;
    bool Wants(const btCollisionObject* o) const;
    // The accepted collider behind a hit, or null.
    Collider* Resolve(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const;
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const QueryFilter& f, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), filter(f) {
        // Subsimplex casts lose centimetres against large boxes; GJK stays exact.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    QueryFilter filter;
    Collider* hitCollider = nullptr;
    int triangle = -1;
    // Boxes (alone or as the children of a compound) are hit here, exactly, and Bullet is told
    // to skip them; other shapes go through Bullet's convex test.
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;

private:
    bool HitBoxes(const btCollisionObject* o);
};

// Where a segment from..to enters a box centred on its local origin: the fraction along the
// segment and the face normal (local). False when it misses or starts inside the box.
bool SegmentEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                      btVector3& normal);

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const QueryFilter& f, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), filter(f), direction(to - from) {}
    QueryFilter filter;
    btVector3 direction;
    bool skipBackfaces = false;
    float minFraction = -1;  // hits at or below this fraction are left out
    Collider* hitCollider = nullptr;
    int triangle = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override;
};

}  // namespace engine::detail
