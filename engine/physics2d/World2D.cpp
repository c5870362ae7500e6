/*
 * Runs one scene's Box2D world and keeps it in line with the engine's transforms. Colliders wait
 * in pending_ until a step turns them into fixtures, on a Rigidbody2D's body or on a static body
 * of their own. Each body record holds the transform version last seen, which tells game writes
 * from the simulation's own. Contacts are gathered in enters_, from Box2D and from the kinematic
 * pairs it leaves out, and delivered at the end of the step. Fixtures carry collider ids rather
 * than pointers, so a recorded contact can outlive its collider.
 */
#include "engine/physics2d/World2D.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2DTypes.h"

namespace engine::detail {
namespace {

// Heading of the rotated X axis in the XY plane, in radians: a quarter turn about Z takes (1, 0,
// 0) to (0, 1, 0), giving atan2(1, 0), about 1.571.
float AngleZ(const Transform& t) {
    const glm::vec3 x = t.GetRotation() * glm::vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

b2Vec2 ToB2(const glm::vec2& v) {
    return b2Vec2(v.x, v.y);
}
glm::vec2 FromB2(const b2Vec2& v) {
    return glm::vec2(v.x, v.y);
}

b2Vec2 Rotate(const b2Vec2& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return b2Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

bool Listening(Component& c) {
    return c.IsActiveAndEnabled();
}

template <class F>
void ForListeners(Collider2D& self, F&& fn) {
    // Visits the collider's own object, then its body's object when that is a different one, so a
    // listener sharing one object with both is called once.
    GameObject& own = self.GetGameObject();
    for (ICollisionListener2D* l : own.GetComponents<ICollisionListener2D>())
        if (auto* c = dynamic_cast<Component*>(l); c && Listening(*c)) fn(*l);
    Rigidbody2D* rb = self.AttachedRigidbody();
    if (rb && &rb->GetGameObject() != &own)
        for (ICollisionListener2D* l : rb->GetGameObject().GetComponents<ICollisionListener2D>())
            if (auto* c = dynamic_cast<Component*>(l); c && Listening(*c)) fn(*l);
}

}  // namespace

World2D::World2D(int worldId, Scene& s) : id(worldId), scene(&s) {
    world.SetContactListener(this);
}

World2D::~World2D() {
    // The components outlive the world when the scene goes first: forget the Box2D side.
    for (auto& [key, ref] : colliders_)
        if (Collider2D* c = ref.Get()) {
            c->fixture_ = nullptr;
            c->ownBody_ = nullptr;
            c->worldId_ = 0;
        }
    for (Body& b : bodies_)
        if (Rigidbody2D* rb = b.rb.Get()) {
            rb->body_ = nullptr;
            rb->worldId_ = 0;
        }
}

// Queues only. Flush builds the fixture at the next step, so a parent body enabled after the
// collider can still be found.
void World2D::Add(Collider2D& c) {
    c.worldId_ = id;
    colliders_[c.id_] = Ref<Collider2D>(&c);
    pending_.emplace_back(&c);
}

void World2D::Remove(Collider2D& c) {
    Detach(c);
    colliders_.erase(c.id_);
    std::erase_if(pending_, [&](const Ref<Collider2D>& r) { return r.Get() == &c || !r; });
    c.worldId_ = 0;
}

// A collider with its own static body takes the whole body down, and the fixture goes with it. One
// on a shared body loses just its fixture, and the body's mass is then worked out again from what
// remains.
void World2D::Detach(Collider2D& c) {
    if (c.ownBody_) {
        b2Body* own = c.ownBody_;
        std::erase_if(bodies_, [&](const Body& b) { return b.body == own; });
        world.DestroyBody(own);
    } else if (c.fixture_) {
        b2Body* body = c.fixture_->GetBody();
        body->DestroyFixture(c.fixture_);
        if (Rigidbody2D* rb = c.attached_.Get()) ApplyMass(*rb);
    }
    c.fixture_ = nullptr;
    c.ownBody_ = nullptr;
    c.attached_ = nullptr;
}

void World2D::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    for (auto& [key, ref] : colliders_) {
        Collider2D* c = ref.Get();
        if (!c || c->attached_.Get() != &rb) continue;
        // DestroyBody below frees the fixtures, so the pointers are dropped here; a null fixture_
        // also lets Flush attach the collider again.
        c->fixture_ = nullptr;
        c->attached_ = nullptr;
        pending_.emplace_back(c);  // joins another body, or becomes static
    }
    b2Body* body = rb.body_;
    std::erase_if(bodies_, [&](const Body& b) { return b.body == body; });
    world.DestroyBody(body);
    rb.body_ = nullptr;
    rb.worldId_ = 0;
}

b2Body* World2D::NewBody(GameObject& go, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    const Transform& t = go.GetTransform();
    const glm::vec3 p = t.GetPosition();
    def.position.Set(p.x, p.y);
    def.angle = AngleZ(t);
    b2Body* body = world.CreateBody(&def);
    // Storing the current version keeps the next Sync from moving a body that was just placed.
    bodies_.push_back(Body{body, nullptr, Ref<GameObject>(&go), t.ChangeVersion()});
    return body;
}

b2Body* World2D::EnsureBody(Rigidbody2D& rb) {
    if (rb.body_) return rb.body_;
    b2BodyType type = b2_dynamicBody;
    if (rb.bodyType == RigidbodyType2D::Kinematic) type = b2_kinematicBody;
    if (rb.bodyType == RigidbodyType2D::Static) type = b2_staticBody;
    b2Body* body = NewBody(rb.GetGameObject(), type);
    // NewBody has just pushed this record, so back() is the one to link.
    bodies_.back().rb = Ref<Rigidbody2D>(&rb);
    body->SetGravityScale(rb.gravityScale);
    body->SetFixedRotation((rb.constraints & kFreeze2DRotation) != 0);
    body->SetLinearVelocity(ToB2(rb.velocity_));
    body->SetAngularVelocity(glm::radians(rb.angularVelocity_));
    rb.body_ = body;
    rb.worldId_ = id;
    return body;
}

void World2D::ApplyMass(Rigidbody2D& rb) {
    if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
    b2MassData md;
    // Recomputes mass from the fixtures' density before scaling, so an earlier override does not
    // feed into the ratio. Fixtures weighing 2 with mass 4 give k = 2, which doubles the
    // rotational inertia too.
    rb.body_->ResetMassData();
    rb.body_->GetMassData(&md);
    if (md.mass <= 0 || rb.mass <= 0) return;
    const float k = rb.mass / md.mass;
    md.mass = rb.mass;
    md.I *= k;
    rb.body_->SetMassData(&md);
}

void World2D::Attach(Collider2D& c) {
    auto* rb = c.GetGameObject().GetComponentInParent<Rigidbody2D>();
    if (rb && !rb->IsActiveAndEnabled()) rb = nullptr;
    b2Body* body = rb ? EnsureBody(*rb) : NewBody(c.GetGameObject(), b2_staticBody);

    // The shape in body space: the collider's pose relative to the body's object.
    const Transform& ct = c.GetGameObject().GetTransform();
    const glm::vec3 scale3 = ct.GetLossyScale();
    const glm::vec2 scale(std::abs(scale3.x), std::abs(scale3.y));
    const float cAngle = AngleZ(ct);
    const glm::vec3 cp = ct.GetPosition();
    const b2Vec2 worldCentre =
        b2Vec2(cp.x, cp.y) + Rotate(b2Vec2(c.offset.x * scale.x, c.offset.y * scale.y), cAngle);
    // Box2D wants fixture shapes in body coordinates: b2MulT applies the inverse body transform,
    // so a centre at (3, 1) on an unrotated body at (2, 0) becomes (1, 1).
    const b2Vec2 local = b2MulT(body->GetTransform(), worldCentre);
    const float angle = cAngle - body->GetAngle();

    b2Shape* shape = c.CreateShape(scale, FromB2(local), angle);
    b2FixtureDef def;
    def.shape = shape;
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = c.isTrigger;
    def.userData.pointer = static_cast<uintptr_t>(c.id_);
    c.fixture_ = body->CreateFixture(&def);
    // CreateFixture clones the shape, so this copy has to be freed here.
    delete shape;
    if (rb) {
        c.attached_ = Ref<Rigidbody2D>(rb);
        ApplyMass(*rb);
    } else {
        c.ownBody_ = body;
    }
}

void World2D::Flush() {
    if (pending_.empty()) return;
    std::vector<Ref<Collider2D>> todo;
    todo.swap(pending_);
    for (const Ref<Collider2D>& r : todo) {
        Collider2D* c = r.Get();
        // Entries can go stale while queued; the fixture_ test also stops a collider queued twice
        // from getting two fixtures.
        if (!c || c->worldId_ != id || c->fixture_ || !c->IsActiveAndEnabled()) continue;
        Attach(*c);
    }
}

void World2D::Sync() {
    for (Body& b : bodies_) {
        GameObject* go = b.object.Get();
        if (!go) continue;
        const Transform& t = go->GetTransform();
        // A version differing from the recorded one means the transform has changed since, so the
        // body is teleported and woken.
        if (t.ChangeVersion() != b.version) {
            const glm::vec3 p = t.GetPosition();
            b.body->SetTransform(b2Vec2(p.x, p.y), AngleZ(t));
            b.body->SetAwake(true);
            b.version = t.ChangeVersion();
        }
        if (Rigidbody2D* rb = b.rb.Get(); rb && (rb->force_.x != 0 || rb->force_.y != 0)) {
            // Box2D clears applied forces after the step, and force_ is zeroed here, so a force
            // acts for one step.
            b.body->ApplyForceToCenter(ToB2(rb->force_), true);
            rb->force_ = glm::vec2(0);
        }
    }
}

void World2D::WriteBack() {
    for (Body& b : bodies_) {
        const b2BodyType type = b.body->GetType();
        if (type == b2_staticBody) continue;
        if (type == b2_kinematicBody && b.body->GetLinearVelocity().LengthSquared() == 0 &&
            b.body->GetAngularVelocity() == 0)
            continue;  // moved by its transform
        GameObject* go = b.object.Get();
        Rigidbody2D* rb = b.rb.Get();
        if (!go || !rb) continue;
        Transform& t = go->GetTransform();
        b2Vec2 p = b.body->GetPosition();
        const glm::vec3 was = t.GetPosition();
        // Box2D has no per-axis lock, so the step's movement is undone: with X frozen at 3, a body
        // that drifted to 3.2 goes back to 3 and loses its X velocity.
        if (rb->constraints & (kFreeze2DPositionX | kFreeze2DPositionY)) {
            b2Vec2 v = b.body->GetLinearVelocity();
            if (rb->constraints & kFreeze2DPositionX) p.x = was.x, v.x = 0;
            if (rb->constraints & kFreeze2DPositionY) p.y = was.y, v.y = 0;
            b.body->SetTransform(p, b.body->GetAngle());
            b.body->SetLinearVelocity(v);
        }
        t.SetPositionAndRotation(glm::vec3(p.x, p.y, was.z),
                                 glm::angleAxis(b.body->GetAngle(), glm::vec3(0, 0, 1)));
        // Without this the next Sync would take the write above for a game edit and teleport the
        // body.
        b.version = t.ChangeVersion();
    }
}

// Called inside world.Step, while Box2D forbids creating or destroying bodies, so the contact is
// only copied here and Deliver calls the listeners later. Sensors have no manifold, so their entry
// carries no points.
void World2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Enter e;
    e.a = fa->GetUserData().pointer;
    e.b = fb->GetUserData().pointer;
    e.sensor = fa->IsSensor() || fb->IsSensor();
    if (!e.sensor) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.normal = wm.normal;
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i) e.points.push_back(wm.points[i]);
    }
    enters_.push_back(std::move(e));
}

namespace {

// The manifold of two shapes in world space; false when they do not touch.
bool Collide(const b2Fixture& fa, const b2Fixture& fb, b2WorldManifold& wm, int& count) {
    const b2Shape* sa = fa.GetShape();
    const b2Shape* sb = fb.GetShape();
    const b2Transform& xa = fa.GetBody()->GetTransform();
    const b2Transform& xb = fb.GetBody()->GetTransform();
    b2Manifold m;
    bool flip = false;
    const auto ta = sa->GetType(), tb = sb->GetType();
    if (ta == b2Shape::e_circle && tb == b2Shape::e_circle) {
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(sa), xa, static_cast<const b2CircleShape*>(sb),
                         xb);
    } else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sa), xa,
                                  static_cast<const b2CircleShape*>(sb), xb);
    } else if (ta == b2Shape::e_circle && tb == b2Shape::e_polygon) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sb), xb,
                                  static_cast<const b2CircleShape*>(sa), xa);
        // b2CollidePolygonAndCircle takes the polygon first, so the roles were swapped; Initialize
        // below needs the same order, and the normal is negated to point from fa to fb again.
        flip = true;
    } else if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon) {
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(sa), xa,
                          static_cast<const b2PolygonShape*>(sb), xb);
    } else {
        return false;
    }
    if (m.pointCount <= 0) return false;
    if (flip) {
        wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
        wm.normal = -wm.normal;
    } else {
        wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
    }
    count = m.pointCount;
    return true;
}

}  // namespace

// Box2D pairs nothing without a dynamic body: a kinematic body moved by its transform finds
// its static and kinematic neighbours here.
void World2D::ManualPairs() {
    // Rebuilt from scratch each step and swapped into manualTouching_, so a pair that separates
    // drops out and reports again on its next touch.
    std::set<std::pair<uint64_t, uint64_t>> touching;
    for (Body& b : bodies_) {
        if (b.body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
            struct Query : b2QueryCallback {
                std::vector<b2Fixture*> found;
                bool ReportFixture(b2Fixture* g) override {
                    found.push_back(g);
                    return true;
                }
            } q;
            world.QueryAABB(&q, f->GetAABB(0));
            for (b2Fixture* g : q.found) {
                b2Body* other = g->GetBody();
                if (other == b.body || other->GetType() == b2_dynamicBody) continue;
                // Two kinematic bodies find each other twice, and the lower id reports. With ids 3
                // and 7, the fixture of 7 skips 3, and the fixture of 3 goes on with the key (3,
                // 7).
                const uint64_t ia = f->GetUserData().pointer, ib = g->GetUserData().pointer;
                if (other->GetType() == b2_kinematicBody && ib < ia) continue;  // the other side looks
                const auto key = std::make_pair(ia, ib);
                Enter e;
                e.a = ia;
                e.b = ib;
                e.sensor = f->IsSensor() || g->IsSensor();
                if (e.sensor) {
                    if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, b.body->GetTransform(),
                                       other->GetTransform()))
                        continue;
                } else {
                    b2WorldManifold wm;
                    int count = 0;
                    if (!Collide(*f, *g, wm, count)) continue;
                    e.normal = wm.normal;
                    for (int i = 0; i < count; ++i) e.points.push_back(wm.points[i]);
                }
                touching.insert(key);
                // An enter is recorded only on the step a touch begins; a pair held since the last
                // step just stays in the set.
                if (!manualTouching_.count(key)) enters_.push_back(std::move(e));
            }
        }
    }
    manualTouching_.swap(touching);
}

void World2D::Deliver() {
    std::vector<Enter> events;
    // Taken out first, so a listener that steps this world again adds to an empty list, not the
    // one being walked.
    events.swap(enters_);
    for (const Enter& e : events) {
        auto ia = colliders_.find(e.a), ib = colliders_.find(e.b);
        if (ia == colliders_.end() || ib == colliders_.end()) continue;
        // Copied because a listener may remove a collider, which erases its map entry and
        // invalidates the iterator. deliver resolves the refs again for each side.
        Ref<Collider2D> ra = ia->second, rb = ib->second;
        auto deliver = [&](Ref<Collider2D>& self, Ref<Collider2D>& other, const b2Vec2& normal) {
            Collider2D* s = self.Get();
            Collider2D* o = other.Get();
            if (!s || !o || !s->IsActiveAndEnabled()) return;
            if (e.sensor) {
                ForListeners(*s, [&](ICollisionListener2D& l) { l.OnTriggerEnter2D(*o); });
                return;
            }
            Collision2D col;
            col.collider = o;
            col.rigidbody = o->AttachedRigidbody();
            col.gameObject = &o->GetGameObject();
            col.otherCollider = s;
            for (const b2Vec2& p : e.points)
                col.contacts.push_back(ContactPoint2D{FromB2(p), FromB2(normal)});
            ForListeners(*s, [&](ICollisionListener2D& l) { l.OnCollisionEnter2D(col); });
        };
        // The manifold normal points from a to b; each side sees it pointing toward itself.
        deliver(ra, rb, -e.normal);
        deliver(rb, ra, e.normal);
    }
}

// Order matters. New colliders get fixtures before transforms are synced, and both come before the
// solve. Poses are written back before Deliver, so listeners see the transforms of this step, and
// callbacks run last, when the Box2D world is no longer locked.
void World2D::Step(float dt) {
    Flush();
    Sync();
    world.Step(dt, 8, 3);
    ++steps;
    WriteBack();
    ManualPairs();
    Deliver();
}

}  // namespace engine::detail
