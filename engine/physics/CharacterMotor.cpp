/*
 * Moves an upright capsule through the world by sweeping it, without forces from the solver.
 * SimpleMove turns a desired velocity into a displacement and calls Move, which runs TryMove with
 * and, if needed, without a step, then resolves overlaps in Depenetrate and writes the transform
 * in Place. Move leaves its flags, walls and ground state in members, and SimpleMove reads them to
 * trim velocity_ and, on the next call, to decide on gravity. Launch, AddForce and the
 * unconstrained timer change that same state between moves.
 */
#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;

GT_DEFINE_TYPE(CharacterMotor, "CharacterMotor") {
    t.Field("radius", &CharacterMotor::radius);
    t.Field("height", &CharacterMotor::height);
    t.Field("stepOffset", &CharacterMotor::stepOffset);
    t.Field("slopeLimit", &CharacterMotor::slopeLimit);
    t.Field("skinWidth", &CharacterMotor::skinWidth);
}

namespace {
constexpr glm::vec3 kUp(0, 1, 0);
// Bounds the sweeps per move; in a tight corner, motion still left after four is dropped.
constexpr int kSlideIterations = 4;
constexpr float kEpsilon = 1e-5f;
}  // namespace

CharacterMotor::CharacterMotor() {
    // With a height of 2 this puts the capsule's bottom at the object's origin.
    center_ = glm::vec3(0, 1, 0);
}
CharacterMotor::~CharacterMotor() = default;

btCollisionShape* CharacterMotor::CreateShape(const glm::vec3& scale) {
    const float r = std::max(radius * std::max(scale.x, scale.z), 1e-3f);
    // Bullet's height excludes the caps: height 2 and radius 0.4 give 1.2. Too small a height
    // leaves a sphere.
    const float h = std::max(height * scale.y - 2 * r, 0.0f);
    return new btCapsuleShape(r, h);
}

void CharacterMotor::LocalBox(glm::vec3& center, glm::vec3& halfExtents) const {
    center = center_;
    halfExtents = glm::vec3(radius, std::max(height * 0.5f, radius), radius);
}

void CharacterMotor::OnEnable() {
    Collider::OnEnable();
    // Whatever carried us while disabled, we start from here with a fresh ground check.
    wasGrounded_ = grounded_ = false;
    wasOnGround_ = onGround_ = false;
    flags_ = 0;
}

// Place inverts this formula, so the two must change together.
glm::vec3 CharacterMotor::CapsuleCenter() const {
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * (center_ * t.GetLossyScale());
}

// Finds the first solid hit along motion. A motion shorter than kEpsilon reports none, so
// SweepMove never divides by a zero length after a hit.
CharacterMotor::Hit CharacterMotor::Sweep(const glm::vec3& from, const glm::vec3& motion) const {
    Hit out;
    const float dist = glm::length(motion);
    PhysicsWorld* pw = PhysicsWorld::Get();
    if (!pw || dist < kEpsilon) return out;
    auto& w = pw->Impl();
    auto* self = const_cast<CharacterMotor*>(this);
    const glm::vec3 s = glm::abs(GetTransform().GetLossyScale());
    const float r = std::max(radius * std::max(s.x, s.z), 1e-3f);
    const float h = std::max(height * s.y - 2 * r, 0.0f);
    // The shape is cached and remade only when the scaled size changes; Depenetrate borrows it.
    if (!sweepShape_ || r != shapeRadius_ || h != shapeHeight_) {
        self->sweepShape_ = std::make_unique<btCapsuleShape>(r, h);
        self->shapeRadius_ = r;
        self->shapeHeight_ = h;
    }
    detail::QueryFilter filter(w, pw->LayerCollisionMask(GetGameObject().GetLayer()),
                               QueryTriggerInteraction::Ignore);
    // Leaves out the motor's own collider and the body it is attached to, which would otherwise
    // block each sweep from the start.
    filter.ignore = own_ ? own_->object.get() : nullptr;
    filter.ignoreBody = AttachedRigidbody();
    // Identity rotation keeps the capsule upright however the object is turned.
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(from + motion));
    detail::ClosestSweep cb(filter, a.getOrigin(), b.getOrigin());
    cb.skipBackfaces = true;
    w.world.convexSweepTest(sweepShape_.get(), a, b, cb, 0);
    if (!cb.hasHit() || !cb.hitCollider) return out;
    out.hit = true;
    // Bullet reports a fraction of the path: 0.25 of a 2 unit motion is 0.5.
    out.distance = cb.m_closestHitFraction * dist;
    out.normal = math::Normalize(ToGlm(cb.m_hitNormalWorld));
    out.point = ToGlm(cb.m_hitPointWorld);
    return out;
}

glm::vec3 CharacterMotor::SweepMove(const glm::vec3& from, const glm::vec3& motion, Hit& hit) const {
    hit = Sweep(from, motion);
    if (!hit.hit) return from + motion;
    const float dist = glm::length(motion);
    // Stops skinWidth short of the surface: a hit at 0.5 with a skin of 0.08 allows 0.42. A hit
    // closer than the skin gives no travel, never a step back.
    const float travel = std::max(0.0f, hit.distance - skinWidth);
    return from + motion * (travel / dist);
}

namespace {

// Sums how far the capsule sits inside solid colliders.
struct PenetrationProbe : btCollisionWorld::ContactResultCallback {
    detail::QueryFilter filter;
    const btCollisionObject* probe;
    btVector3 push{0, 0, 0};
    PenetrationProbe(const detail::QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Wants(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the probe as either object, so the other object's index and the normal's
        // sign depend on which one it is.
        const bool first = w0->getCollisionObject() == probe;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = first ? index1 : index0;
        if (!filter.Resolve(first ? w1->getCollisionObject() : w0->getCollisionObject(), &info)) return 0;
        const btScalar depth = cp.getDistance();
        // Distance is negative in overlap; contacts shallower than 0.001 count as touching.
        if (depth >= -1e-3f) return 0;
        // The normal points from the second object to the first.
        const btVector3 n = first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // Adds only what push still lacks along this normal. Two floor contacts 0.1 and 0.3 deep
        // give a push of 0.3, not 0.4.
        const btScalar along = push.dot(n);
        if (along < -depth) push += n * (-depth - along);
        return 0;
    }
};

}  // namespace

// Returns the centre moved out of overlaps; the object itself is not touched. Until a first Sweep
// has made the shape, the centre comes back unchanged.
glm::vec3 CharacterMotor::Depenetrate(const glm::vec3& center) const {
    PhysicsWorld* pw = PhysicsWorld::Get();
    if (!pw || !sweepShape_) return center;
    auto& w = pw->Impl();
    detail::QueryFilter filter(w, pw->LayerCollisionMask(GetGameObject().GetLayer()),
                               QueryTriggerInteraction::Ignore);
    filter.ignore = own_ ? own_->object.get() : nullptr;
    filter.ignoreBody = AttachedRigidbody();
    glm::vec3 c = center;
    btCollisionObject probe;
    probe.setCollisionShape(sweepShape_.get());
    // Leaving one collider can enter another, so up to three rounds run; a push shorter than
    // 0.0001 ends them early.
    for (int i = 0; i < 3; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(c)));
        filter.ignore = own_ ? own_->object.get() : nullptr;
        PenetrationProbe cb(filter, &probe);
        w.world.contactTest(&probe, cb);
        if (cb.push.length2() < 1e-8f) break;
        c += ToGlm(cb.push);
    }
    return c;
}

void CharacterMotor::Place(const glm::vec3& center) {
    Transform& t = GetTransform();
    // Subtracts the offset CapsuleCenter adds, which turns a capsule centre back into an object
    // position.
    t.SetPosition(center - t.GetRotation() * (center_ * t.GetLossyScale()));
    if (own_ && own_->object) {
        if (PhysicsWorld* pw = PhysicsWorld::Find()) {
            pw->Impl().Teleport(*own_);
            // Read after the transform is written, so the stored version belongs to the new
            // position.
            own_->version = t.ChangeVersion();
        }
    }
}

// Used when an upward push starts: the next move then neither steps nor snaps down, and SimpleMove
// applies gravity.
void CharacterMotor::LeaveGround() {
    grounded_ = false;
    onGround_ = false;
}

bool CharacterMotor::WalkableEdge(const Hit& ground, const glm::vec3& center, float feetY) const {
    // A steep normal at a ledge's edge still means a walkable top just past it; on a steep
    // plane the probe finds the same steep plane.
    if (ground.point.y > feetY + stepOffset + skinWidth) return false;
    glm::vec3 away = ground.point - center;
    away.y = 0;
    away = math::Normalize(away);
    // Starts 0.02 past the contact, away from the capsule, and a step above it. With a step of 0.3
    // and a skin of 0.08 the ray runs from 0.38 above the contact to 0.38 below.
    const glm::vec3 from = ground.point + away * 0.02f + kUp * (stepOffset + skinWidth);
    Hit probe;
    PhysicsWorld* pw = PhysicsWorld::Get();
    if (!pw) return false;
    RaycastHit hit;
    if (!Physics::Raycast(from, -kUp, hit, 2 * (stepOffset + skinWidth),
                          pw->LayerCollisionMask(GetGameObject().GetLayer()),
                          QueryTriggerInteraction::Ignore))
        return false;
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad);
    return hit.normal.y >= cosLimit && hit.point.y <= feetY + stepOffset + skinWidth;
}

// Works out a move as up, across, down and returns the outcome without changing the motor's
// position or ground state, so Move can try one and discard it.
CharacterMotor::Attempt CharacterMotor::TryMove(const glm::vec3& start, const glm::vec3& motion, float step,
                                                bool snapDown) const {
    // A unit normal's y is the cosine of the slope: a limit of 45 degrees gives 0.707, so a 60
    // degree slope with 0.5 is too steep.
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad);
    Attempt a;
    const float vertical = glm::dot(motion, kUp);
    const glm::vec3 horizontal = motion - kUp * vertical;
    glm::vec3 pos = start;
    Hit hit;

    // Up: the climb (or jump), plus room to step onto a ledge.
    const float upDistance = step + std::max(vertical, 0.0f);
    float climbed = 0;
    if (upDistance > 0) {
        const glm::vec3 after = SweepMove(pos, kUp * upDistance, hit);
        climbed = glm::dot(after - pos, kUp);
        if (hit.hit) a.flags |= kAbove;
        pos = after;
    }
    // Only the climb really made for the step is taken back later: under a ceiling 0.2 up, a step
    // of 0.38 gives back 0.2.
    const float stepClimbed = std::min(climbed, step);

    // Across: collide and slide.
    glm::vec3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > kEpsilon; ++i) {
        const glm::vec3 after = SweepMove(pos, remaining, hit);
        if (!hit.hit) {
            pos = after;
            break;
        }
        // Subtracts the distance covered, leaving the part still to be slid along the surface.
        remaining -= after - pos;
        pos = after;
        glm::vec3 n = hit.normal;
        if (n.y < cosLimit) {
            // Too steep to walk: a wall, which never lifts us.
            n.y = 0;
            n = math::Normalize(n);
            // An overhang facing straight down has no horizontal normal, hence no wall to slide
            // along.
            if (glm::length(n) < 0.5f) break;
            a.flags |= kSides;
            a.walls.push_back(n);
        }
        // Removes only the part going into the surface: (1, 0, -1) against normal (0, 0, 1)
        // becomes (1, 0, 0). A walkable slope keeps its full normal, so the rest runs up along it.
        const float into = glm::dot(remaining, n);
        if (into < 0) remaining -= n * into;
    }

    // Down: back off the step, fall, and (when walking) stick to ground within a step.
    const float fall = std::max(-vertical, 0.0f);
    // Snapping needs a start on the ground and no upward motion; otherwise a jump would be pulled
    // back down.
    const float snap = snapDown && vertical <= 0 ? std::max(stepOffset, 0.0f) + skinWidth : 0.0f;
    const float downDistance = stepClimbed + fall + snap;
    if (downDistance > 0) {
        hit = Sweep(pos, -kUp * downDistance);
        if (hit.hit) {
            pos -= kUp * std::max(0.0f, hit.distance - skinWidth);
            // Any upward-facing surface counts as landing, even one too steep to walk; walkable is
            // decided separately below.
            a.landed = hit.normal.y > kEpsilon;
            a.ground = hit;
        } else {
            pos -= kUp * (stepClimbed + fall);  // nothing to stick to: no snap
        }
    }
    const Transform& t = GetTransform();
    // The height of the object's origin at the start, used as the level from which a ledge is
    // measured.
    const float feetY = start.y - (t.GetRotation() * (center_ * t.GetLossyScale())).y;
    a.walkable = a.landed && (a.ground.normal.y >= cosLimit || WalkableEdge(a.ground, pos, feetY));
    if (a.landed) a.flags |= kBelow;
    a.pos = pos;
    return a;
}

uint32_t CharacterMotor::Move(const glm::vec3& motion) {
    if (!IsActiveAndEnabled()) return kNone;
    // The world is flushed before the start position is read and the first sweep runs.
    if (PhysicsWorld* pw = PhysicsWorld::Get()) pw->Flush();
    const bool constrained = unconstrained_ <= 0;
    // Relies on the ground state of the previous move; a running unconstrained timer overrides it.
    const bool startGrounded = onGround_ && constrained;
    const glm::vec3 start = CapsuleCenter();
    const float vertical = glm::dot(motion, kUp);
    const bool walking = glm::length(motion - kUp * vertical) > kEpsilon;

    Attempt a;
    bool done = false;
    if (startGrounded && walking) {
        // Try with a step first; keep it only if it ends on walkable ground no higher than a step.
        a = TryMove(start, motion, std::max(stepOffset, 0.0f) + skinWidth, true);
        // Rejects a stepped try that ended on no footing or on a steep face, or that climbed more
        // than a step plus the skin.
        done = a.walkable && a.pos.y <= start.y + stepOffset + skinWidth;
    }
    // Without a step, a low obstacle acts as a wall and is slid along.
    if (!done) a = TryMove(start, motion, 0, startGrounded);

    flags_ = a.flags;
    walls_ = a.walls;
    // grounded_ means touching something below, onGround_ means it can be walked on; gravity and
    // stepping follow the second.
    grounded_ = a.landed;
    onGround_ = a.walkable;
    groundNormal_ = a.landed ? a.ground.normal : kUp;
    Place(Depenetrate(a.pos));
    return flags_;
}

// Updates velocity_ in three stages: steer or brake, apply gravity, then move and take out what
// the collisions stopped. An inactive motor, or a dt that is zero, negative or NaN, changes
// nothing.
void CharacterMotor::SimpleMove(const glm::vec3& desiredVelocity, float maxSpeed, float acceleration,
                                float deceleration, float friction, float brakingFriction, float gravity,
                                bool horizontalOnly, float dt) {
    if (!IsActiveAndEnabled() || !(dt > 0)) return;
    wasGrounded_ = grounded_;
    wasOnGround_ = onGround_;
    unconstrained_ = std::max(0.0f, unconstrained_ - dt);
    const bool constrained = unconstrained_ <= 0;

    glm::vec3 v = velocity_;
    glm::vec3 desired = desiredVelocity;
    if (horizontalOnly) desired.y = 0;
    if (maxSpeed > 0) desired = math::ClampMagnitude(desired, maxSpeed);
    glm::vec3 planar = horizontalOnly ? glm::vec3(v.x, 0, v.z) : v;
    const float wanted = glm::length(desired);
    if (wanted > 1e-4f) {
        const glm::vec3 dir = desired / wanted;
        const float speed = glm::length(planar);
        // Friction turns the velocity towards the wanted direction at the current speed. With
        // friction 8 and dt 0.02, 16% of the difference goes; the cap at 1 prevents overshoot.
        planar -= (planar - dir * speed) * std::min(dt * std::max(friction, 0.0f), 1.0f);
        // Measured again, since turning can shorten the velocity. At speed 10 with limit 6,
        // deceleration 20 and dt 0.02, the result is 9.6.
        const float now = glm::length(planar);
        if (maxSpeed > 0 && now > maxSpeed) {
            // Faster than allowed (after a launch): brake down to the limit, never below it.
            planar *= std::max(now - std::max(deceleration, 0.0f) * dt, maxSpeed) / now;
        } else {
            planar = math::MoveTowards(planar, desired, std::max(acceleration, 0.0f) * dt);
        }
    } else {
        const float speed = glm::length(planar);
        if (speed > 0) {
            // A constant part and a part that grows with speed: deceleration 10, brakingFriction
            // 2, speed 5 and dt 0.02 drop 0.4. The floor at zero below prevents reversal.
            const float drop = (std::max(deceleration, 0.0f) + std::max(brakingFriction, 0.0f) * speed) * dt;
            planar *= std::max(speed - drop, 0.0f) / speed;
        }
    }
    v = horizontalOnly ? glm::vec3(planar.x, v.y, planar.z) : planar;

    // Gravity also acts on steep ground, which is not walkable. On walkable ground, downward speed
    // is cleared so that it does not build up.
    if (!onGround_ || !constrained)
        v.y -= gravity * dt;
    else if (v.y < 0)
        v.y = 0;

    velocity_ = v;
    const uint32_t flags = Move(v * dt);
    // Speed that a ceiling, the ground or a wall stopped is removed; otherwise it would press on
    // in the next call.
    if ((flags & kAbove) && v.y > 0) v.y = 0;
    if (onGround_ && v.y < 0) v.y = 0;
    for (const glm::vec3& n : walls_) {
        const float into = glm::dot(v, n);
        if (into < 0) v -= n * into;
    }
    velocity_ = v;
}

// Each override replaces its part of the velocity and otherwise the launch adds to it: a vertical
// 5 on top of -3 gives 2, or 5 with overrideVertical.
void CharacterMotor::Launch(const glm::vec3& velocity, bool overrideVertical, bool overrideLateral) {
    glm::vec3 v = velocity_;
    if (overrideLateral) {
        v.x = velocity.x;
        v.z = velocity.z;
    } else {
        v.x += velocity.x;
        v.z += velocity.z;
    }
    v.y = overrideVertical ? velocity.y : v.y + velocity.y;
    velocity_ = v;
    // Still on the ground, the next Move could snap the capsule back down.
    if (v.y > 0) LeaveGround();
}

void CharacterMotor::RotateTowards(const glm::vec3& direction, float maxDegrees, bool yawOnly) {
    glm::vec3 dir = direction;
    if (yawOnly) dir.y = 0;
    // No heading can be taken from a zero direction, as when yawOnly flattens a vertical one.
    if (glm::length(dir) < kEpsilon) return;
    Transform& t = GetTransform();
    const glm::quat target = math::LookRotation(glm::normalize(dir));
    t.SetRotation(math::RotateTowards(t.GetRotation(), target, std::max(maxDegrees, 0.0f)));
}

// Jumps without sweeping or resolving overlaps; velocity and ground state stay as they were.
void CharacterMotor::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    Transform& t = GetTransform();
    t.SetPositionAndRotation(position, rotation);
    if (own_ && own_->object)
        if (PhysicsWorld* pw = PhysicsWorld::Find()) {
            pw->Impl().Teleport(*own_);
            own_->version = t.ChangeVersion();
        }
}

void CharacterMotor::SetUnconstrainedTimer(float seconds) {
    unconstrained_ = std::max(0.0f, seconds);
    // Takes effect at once: until SimpleMove has counted the timer down, moves neither step nor
    // snap, and gravity applies.
    if (unconstrained_ > 0) onGround_ = false;
}

void CharacterMotor::AddExplosionForce(float force, const glm::vec3& origin, float r, float upwardsModifier) {
    const glm::vec3 c = CapsuleCenter();
    const float dist = glm::length(c - origin);
    // The capsule's centre decides whether it is in range. A radius of zero or less means no limit
    // and no falloff.
    if (r > 0 && dist > r) return;
    // Lowering the origin tilts the push upwards, while the falloff still uses the real distance.
    glm::vec3 dir = c - (origin - glm::vec3(0, upwardsModifier, 0));
    dir = glm::length(dir) > kEpsilon ? glm::normalize(dir) : kUp;
    // Linear falloff: at 2.5 from the origin with radius 10, a force of 8 becomes 6.
    const float falloff = r > 0 ? 1.0f - dist / r : 1.0f;
    AddForce(dir * (force * falloff));
}

// The argument is added straight to the velocity, with no mass or time step involved.
void CharacterMotor::AddForce(const glm::vec3& velocityChange) {
    velocity_ += velocityChange;
    if (velocityChange.y > 0) LeaveGround();
}

}  // namespace engine
