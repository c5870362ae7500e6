/*
 * Answers ray, sphere sweep and sphere overlap queries against the Bullet world, and passes
 * gravity and collision-ignore settings on to PhysicsWorld. A query first flushes the world, then
 * runs a Bullet callback that filters twice: by body before the shape test, and by collider once
 * the part that was hit is known. Closest-hit callbacks let Bullet shorten the search as hits
 * arrive, while the all-hits ones keep the full length and store the nearest hit per collider.
 * Without a physics world, queries find nothing and setters do nothing.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyOf;
using detail::PhysicsBody;
using detail::ToBt;
using detail::ToGlm;

namespace detail {

namespace {
// Bullet cannot cast to infinity; nothing in a level is farther than this.
constexpr float kFar = 1.0e5f;
}  // namespace

// The negated test also catches NaN, which becomes 0 like a negative length, and PrepareCast
// refuses a zero length. Infinity is cut to kFar.
float QueryLength(float maxDistance) {
    if (!(maxDistance >= 0)) return 0;
    return std::min(maxDistance, kFar);
}

QueryFilter::QueryFilter(const PhysicsWorldImpl& w, uint32_t m, QueryTriggerInteraction q)
    : world(&w), mask(m), triggers(q) {}

// First filter, run on whole bodies before any shape test. An object with no PhysicsBody behind it
// is skipped, as are the ignored object and the parts of the ignored rigid body.
bool QueryFilter::Wants(const btCollisionObject* o) const {
    const PhysicsBody* b = BodyOf(o);
    if (!b || o == ignore) return false;
    if (ignoreBody && b->rigidbody == ignoreBody) return false;
    if (b->kind == PhysicsBody::Kind::Rigid) return true;  // parts are checked one by one
    return world->Accepts(b->collider, mask, triggers);
}

// Second filter, run on a reported hit. For a rigid body the index in info is the compound child,
// which selects the collider; without info, part 0 is used. Mask and trigger rules are applied to
// that part, since Wants lets rigid bodies through untested.
Collider* QueryFilter::Resolve(const btCollisionObject* o,
                               const btCollisionWorld::LocalShapeInfo* info) const {
    const PhysicsBody* b = BodyOf(o);
    if (!b) return nullptr;
    Collider* c =
        b->kind == PhysicsBody::Kind::Rigid ? b->Part(info ? info->m_triangleIndex : 0) : b->collider;
    return world->Accepts(c, mask, triggers) ? c : nullptr;
}

// Clears the whole hit first, so nothing from an earlier query survives in a reused result. A
// near-zero normal is left unscaled to avoid dividing by zero. The mesh step comes last because it
// computes its weights from hit.point.
void FillHit(Collider* c, const glm::vec3& point, const glm::vec3& normal, float distance, int triangle,
             RaycastHit& hit) {
    hit = RaycastHit{};
    hit.point = point;
    const float len = glm::length(normal);
    hit.normal = len > 1e-6f ? normal / len : normal;
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    hit.body = hit.rigidbody ? &hit.rigidbody->GetGameObject() : &c->GetGameObject();
    if (c->IsMesh() && triangle >= 0) static_cast<MeshCollider*>(c)->FillHit(triangle, hit);
}

// Slab test in the box's own frame, with the box centred on the origin. It narrows the range of
// fractions in which the segment is inside all three slabs. From (-3,0,0) to (1,0,0) with half
// size 1, the x slab spans 0.5 to 1, so fraction is 0.5 and the normal is -x. The outputs are
// written only when it returns true.
bool SegmentEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                      btVector3& normal) {
    const btVector3 d = to - from;
    // Starting from 0 and 1 limits the result to the segment: a box behind the start or beyond the
    // end makes enter exceed leave.
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar sign = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const btScalar lo = -half[i] - from[i], hi = half[i] - from[i];
        if (lo > 0 || hi < 0) inside = false;
        if (btFabs(d[i]) < btScalar(1e-12)) {
            if (lo > 0 || hi < 0) return false;  // parallel and outside this slab
            continue;
        }
        btScalar t0 = lo / d[i], t1 = hi / d[i];
        btScalar s = -1;  // the face the segment enters through
        // Moving toward negative, the segment meets the positive face first, so the two fractions
        // swap and the normal points to plus.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    // A start inside the box has no entry face, and axis stays -1 when no slab is entered after
    // the start.
    if (inside || axis < 0) return false;
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = sign;
    return true;
}

// Tests a box, or a compound of one to eight boxes, analytically. True means the object is fully
// dealt with, hit or missed; false leaves it to Bullet. Hits are collected first and submitted
// only after every box has passed the checks, so falling back to Bullet never leaves a partial
// result behind.
bool ClosestRay::HitBoxes(const btCollisionObject* o) {
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& xf = o->getWorldTransform();
    struct Box {
        const btBoxShape* shape;
        btTransform local;
        int index;
    };
    Box boxes[8];
    int count = 0;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        boxes[count++] = {static_cast<const btBoxShape*>(shape), btTransform::getIdentity(), 0};
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const int n = compound->getNumChildShapes();
        if (n == 0 || n > 8) return false;
        for (int i = 0; i < n; ++i) {
            // One child of another kind sends the whole compound to Bullet, since an object is
            // tested either here or there, not split between them.
            const btCollisionShape* child = compound->getChildShape(i);
            if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
            boxes[count++] = {static_cast<const btBoxShape*>(child), compound->getChildTransform(i), i};
        }
    } else {
        return false;
    }
    struct Found {
        btScalar fraction;
        btVector3 normal;
        int index;
    };
    Found found[8];
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        const btTransform boxXf = xf * boxes[i].local;
        // The ray goes into the box's frame. A rigid transform keeps fractions along the segment
        // unchanged, so f can be compared with hits on other boxes and bodies.
        const btVector3 from = boxXf.invXform(m_rayFromWorld), to = boxXf.invXform(m_rayToWorld);
        // Scaled shapes are built at their size; a scaled box shape goes the general way.
        if (boxes[i].shape->getLocalScaling() != btVector3(1, 1, 1)) return false;
        btScalar f;
        btVector3 n;
        const btVector3 half = boxes[i].shape->getHalfExtentsWithMargin();
        const btVector3 pos = from.absolute();
        // A ray from inside keeps Bullet's own answer for that case.
        if (pos.x() <= half.x() && pos.y() <= half.y() && pos.z() <= half.z()) return false;
        if (!SegmentEntersBox(from, to, half, f, n)) continue;
        // Bullet rounds a box's edges by its margin: a hit that close to an edge (a wheel rolling
        // onto a kerb) keeps Bullet's answer, so cars drive over edges as they always did.
        const btVector3 at = from.lerp(to, f).absolute();
        const btScalar margin = boxes[i].shape->getMargin();
        // The entry axis is skipped because the hit lies on that face by definition. On the other
        // axes, with half size 1 and margin 0.04, a hit at 0.97 exceeds 0.96 and falls back to
        // Bullet.
        for (int axis = 0; axis < 3; ++axis)
            if (n[axis] == 0 && at[axis] > half[axis] - margin) return false;
        found[hits++] = {f, boxXf.getBasis() * n, boxes[i].index};
    }
    for (int i = 0; i < hits; ++i) {
        // addSingleResult lowers m_closestHitFraction when it accepts a hit, so a box behind one
        // already accepted, on this body or an earlier one, is dropped.
        if (!(found[i].fraction < m_closestHitFraction)) continue;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        // The child index goes where Bullet itself puts it for compounds, so Resolve finds the
        // right part.
        info.m_triangleIndex = found[i].index;
        btCollisionWorld::LocalRayResult r(o, &info, found[i].normal, found[i].fraction);
        // The normal was already rotated into world space above, hence true.
        addSingleResult(r, true);
    }
    return true;
}

// Does the box test inside the filter: a false return tells Bullet to skip its own shape test,
// either because the object is unwanted or because HitBoxes has settled it.
bool ClosestRay::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter.Wants(o)) return false;
    // The callback is const to Bullet, but a box hit found here is this callback's own result.
    return !const_cast<ClosestRay*>(this)->HitBoxes(o);
}

// Returning the current fraction unchanged rejects a hit without shortening the ray, so colliders
// behind a filtered one can still be found. For anything but a mesh the index may be a compound
// child, so triangle stays -1.
btScalar ClosestRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    Collider* c = filter.Resolve(r.m_collisionObject, r.m_localShapeInfo);
    if (!c) return m_closestHitFraction;
    hitCollider = c;
    triangle = c->IsMesh() && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
}

bool ClosestSweep::needsCollision(btBroadphaseProxy* proxy) const {
    return filter.Wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Rejected hits return the current fraction, which lets the sweep carry on past them. The collider
// and triangle are recorded only once every check has passed, so they match the hit kept by the
// base class.
btScalar ClosestSweep::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) {
    Collider* c = filter.Resolve(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!c) return m_closestHitFraction;
    // The normal has to be in world space before it is compared with the sweep direction, which is
    // in world space too.
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces we already move away from do not stop the sweep.
    if (skipBackfaces && n.dot(direction) >= 0) return m_closestHitFraction;
    // With minFraction at 0, a hit at fraction 0, where the shape already touches at the start, is
    // thrown away.
    if (r.m_hitFraction <= minFraction) return m_closestHitFraction;
    hitCollider = c;
    triangle = c->IsMesh() && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
}

namespace {

// Collects one hit per collider, the nearest. m_closestHitFraction is never lowered, so Bullet
// keeps reporting hits along the full ray.
struct AllRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    struct Hit {
        Collider* c;
        float fraction;
        btVector3 normal;
        int triangle;
    };
    std::map<Collider*, Hit> hits;
    AllRay(const QueryFilter& f, const btVector3& a, const btVector3& b) : filter(f), from(a), to(b) {
        // Selects Bullet's GJK convex cast for convex shapes instead of its default sub-simplex
        // ray test.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.Resolve(r.m_collisionObject, r.m_localShapeInfo);
        if (!c) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const int tri = c->IsMesh() && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        auto it = hits.find(c);
        // A mesh can report several triangles, in no promised order: 0.6 followed by 0.4 leaves
        // 0.4, and a later 0.5 changes nothing.
        if (it == hits.end() || r.m_hitFraction < it->second.fraction) hits[c] = {c, r.m_hitFraction, n, tri};
        // The base class's hasHit() checks this pointer.
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// Gathers the distinct colliders touching a probe object. Bullet may pass the probe as either side
// of a pair, so each contact works out which side is the other one.
struct Overlap : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
    Overlap(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap, and Bullet can report contacts for shapes that are merely
        // close. Only real overlap, or a gap within this small tolerance, counts.
        if (cp.getDistance() > 1e-4f) return 0;
        const bool first = w0->getCollisionObject() == probe;
        const btCollisionObject* other = first ? w1->getCollisionObject() : w0->getCollisionObject();
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        // The index must come from the other object's side, as it selects the part of a rigid body
        // in Resolve.
        info.m_triangleIndex = first ? index1 : index0;
        // Several contacts or several parts can lead to the same collider, so it is added only
        // once.
        if (Collider* c = filter.Resolve(other, &info))
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// The queries below get their world here, directly or through PrepareCast, so none of them runs
// before the flush.
PhysicsWorldImpl* Ready() {
    PhysicsWorld* pw = PhysicsWorld::Get();
    if (!pw) return nullptr;
    pw->Flush();
    return &pw->Impl();
}

// What every cast starts from: the flushed world, the unit direction and the clamped length.
// No world when the cast cannot run (no physics, a zero direction, no length).
struct Cast {
    PhysicsWorldImpl* world = nullptr;
    glm::vec3 dir{0};
    float dist = 0;
};

// Only the direction's orientation matters, not its length: (0,0,5) with maxDistance 10 casts 10
// units along +z. Callers detect failure by the null world. The flush happens even when the
// arguments are then refused.
Cast PrepareCast(const glm::vec3& direction, float maxDistance) {
    PhysicsWorldImpl* w = Ready();
    const float len = glm::length(direction);
    const float dist = QueryLength(maxDistance);
    if (!w || len < 1e-6f || dist <= 0) return {};
    return {w, direction / len, dist};
}

}  // namespace

}  // namespace detail

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    const auto [w, dir, dist] = detail::PrepareCast(direction, maxDistance);
    if (!w) return false;
    // Bullet takes end points and reports fractions between them, so distances are recovered by
    // multiplying by dist: 0.25 on a 40 unit ray is 10.
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    detail::ClosestRay cb(detail::QueryFilter(*w, layerMask, triggers), from, to);
    w->world.rayTest(from, to, cb);
    // On a miss the caller's hit is left untouched.
    if (!cb.hasHit() || !cb.hitCollider) return false;
    detail::FillHit(cb.hitCollider, ToGlm(cb.m_hitPointWorld), ToGlm(cb.m_hitNormalWorld),
                    cb.m_closestHitFraction * dist, cb.triangle, hit);
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// Returns at most one hit per collider, nearest first.
std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    const auto [w, dir, dist] = detail::PrepareCast(direction, maxDistance);
    if (!w) return out;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    detail::AllRay cb(detail::QueryFilter(*w, layerMask, triggers), from, to);
    w->world.rayTest(from, to, cb);
    for (const auto& [c, h] : cb.hits) {
        RaycastHit hit;
        // AllRay stores only fractions, so the point is rebuilt along the ray.
        detail::FillHit(c, origin + dir * (h.fraction * dist), ToGlm(h.normal), h.fraction * dist, h.triangle,
                        hit);
        out.push_back(hit);
    }
    // The map is ordered by collider address, which says nothing about distance.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// Truncates after sorting, so with five hits and room for three the three nearest are kept.
// Entries past the returned count are not written.
int Physics::RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* results,
                             int capacity, float maxDistance, uint32_t layerMask,
                             QueryTriggerInteraction triggers) {
    if (!results || capacity <= 0) return 0;
    std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    const int n = std::min(capacity, static_cast<int>(all.size()));
    std::copy_n(all.begin(), n, results);
    return n;
}

// Raycast normalises the difference, and its length becomes the limit. Equal end points give a
// zero direction, so nothing is hit.
bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask, triggers);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

// The distance reported is how far the sphere's centre travels, not how far the contact point lies
// from origin: radius 0.5 sent straight at a wall 10 away gives about 9.5.
bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    const auto [w, dir, dist] = detail::PrepareCast(direction, maxDistance);
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!w || !(radius > 0)) return false;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
    detail::ClosestSweep cb(detail::QueryFilter(*w, layerMask, triggers), from.getOrigin(), to.getOrigin());
    cb.minFraction = 0;  // starting inside is not a hit
    w->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    detail::FillHit(cb.hitCollider, ToGlm(cb.m_hitPointWorld), ToGlm(cb.m_hitNormalWorld),
                    cb.m_closestHitFraction * dist, cb.triangle, hit);
    return true;
}

namespace {
// Sweep counterpart of AllRay: the nearest hit per collider. Returning 1 each time keeps the sweep
// at full length, so near hits do not hide farther ones.
struct AllSweep : btCollisionWorld::ConvexResultCallback {
    explicit AllSweep(const detail::QueryFilter& f) : filter(f) {}
    detail::QueryFilter filter;
    struct Hit {
        float fraction;
        btVector3 point, normal;
        int triangle;
    };
    std::map<Collider*, Hit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.Resolve(r.m_hitCollisionObject, r.m_localShapeInfo);
        // Starting inside is not a hit; the sweep goes on to the far end.
        if (!c || r.m_hitFraction <= 0) return 1;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const int tri = c->IsMesh() && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Despite its name, m_hitPointLocal is in world space for Bullet's convex sweeps, so it is
        // stored without a transform.
        auto it = hits.find(c);
        if (it == hits.end() || r.m_hitFraction < it->second.fraction)
            hits[c] = Hit{r.m_hitFraction, r.m_hitPointLocal, n, tri};
        return 1;
    }
};
}  // namespace

// Reports the nearest hit on each collider, closest first, up to capacity. Colliders the sphere
// already overlaps at the start are left out.
int Physics::SphereCastNonAlloc(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                RaycastHit* results, int capacity, float maxDistance, uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    if (!results || capacity <= 0) return 0;
    const auto [w, dir, dist] = detail::PrepareCast(direction, maxDistance);
    if (!w || !(radius > 0)) return 0;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
    AllSweep cb(detail::QueryFilter(*w, layerMask, triggers));
    w->world.convexSweepTest(&sphere, from, to, cb);
    // Copied out of the map, whose address order cannot be changed, so the hits can be sorted by
    // fraction.
    std::vector<std::pair<Collider*, AllSweep::Hit>> sorted(cb.hits.begin(), cb.hits.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.fraction < b.second.fraction; });
    // The cut comes after the sort, so the farthest hits are the ones dropped, and FillHit runs
    // only for those returned.
    const int n = std::min(capacity, static_cast<int>(sorted.size()));
    for (int i = 0; i < n; ++i) {
        const auto& [c, h] = sorted[static_cast<size_t>(i)];
        detail::FillHit(c, ToGlm(h.point), ToGlm(h.normal), h.fraction * dist, h.triangle, results[i]);
    }
    return n;
}

// OverlapSphere returns its list nearest first, so a short buffer receives the closest colliders.
int Physics::OverlapSphereNonAlloc(const glm::vec3& position, float radius, Collider** results, int capacity,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!results || capacity <= 0) return 0;
    std::vector<Collider*> all = OverlapSphere(position, radius, layerMask, triggers);
    const int n = std::min(capacity, static_cast<int>(all.size()));
    std::copy_n(all.begin(), n, results);
    return n;
}

// Lists each touching collider once, ordered by the distance from the centre to its ClosestPoint.
// If ClosestPoint returns the centre itself, that distance is 0 and the collider sorts to the
// front.
std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    detail::PhysicsWorldImpl* w = detail::Ready();
    if (!w || !(radius > 0)) return {};
    btSphereShape sphere(radius);
    // A temporary object on the stack, never added to the world; contactTest only needs its shape
    // and transform. Both it and the sphere must live until the test returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    detail::Overlap cb(detail::QueryFilter(*w, layerMask, triggers), &probe);
    w->world.contactTest(&probe, cb);
    std::vector<std::pair<float, Collider*>> sorted;
    for (Collider* c : cb.found) sorted.emplace_back(glm::length(c->ClosestPoint(position) - position), c);
    // Stable, so colliders at equal distance stay in the order in which they were found.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Collider*> out;
    for (auto& [d, c] : sorted) out.push_back(c);
    return out;
}

// Runs the full overlap query, so it costs the same as OverlapSphere and follows the same filter
// rules.
bool Physics::CheckSphere(const glm::vec3& position, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

// Without a world, callers still get a usable downward gravity.
glm::vec3 Physics::Gravity() {
    PhysicsWorld* pw = PhysicsWorld::Get();
    return pw ? pw->GetGravity() : glm::vec3(0, -9.81f, 0);
}

// Without a world the value is dropped, not kept for later.
void Physics::SetGravity(const glm::vec3& g) {
    if (PhysicsWorld* pw = PhysicsWorld::Get()) pw->SetGravity(g);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* pw = PhysicsWorld::Get();
    return pw ? pw->QueriesHitTriggers() : true;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* pw = PhysicsWorld::Get()) pw->IgnoreCollision(a, b, ignore);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* pw = PhysicsWorld::Get()) pw->IgnoreLayerCollision(a, b, ignore);
}

// Without a world no pair of layers counts as ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* pw = PhysicsWorld::Get();
    return pw && pw->GetIgnoreLayerCollision(a, b);
}

}  // namespace engine
