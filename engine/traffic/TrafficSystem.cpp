/*
 * Keeps a pool of cars driving along a lane graph around an anchor. While running, each physics
 * step calls Step, which moves the active cars, returns distant ones to the pool and then tries to
 * place new ones. Advance drives each car at the lowest of several speeds: the road limit and what
 * the car ahead, the junction ahead and any obstacle found by raycast allow. Cars are known by
 * their index in cars_, and onSegment_ and holder_ store these indices per segment, so both tables
 * must match the graph's size before a car is placed.
 */
#include "engine/traffic/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/traffic/ITrafficVehicleListener.h"

GT_DEFINE_TYPE(engine::TrafficTemplate, "TrafficTemplate") {
    t.Field("vehicle", &engine::TrafficTemplate::vehicle).Field("weight", &engine::TrafficTemplate::weight);
}

GT_DEFINE_TYPE(engine::TrafficSystem, "TrafficSystem") {
    using S = engine::TrafficSystem;
    t.Field("lanes", &S::lanes)
        .Field("anchor", &S::anchor)
        .Field("viewCamera", &S::viewCamera)
        .Field("templates", &S::templates)
        .Field("count", &S::count)
        .Field("spawnRadiusMin", &S::spawnRadiusMin)
        .Field("spawnRadiusMax", &S::spawnRadiusMax)
        .Field("despawnRadius", &S::despawnRadius)
        .Field("speedLimit", &S::speedLimit)
        .Field("obstacleLayers", &S::obstacleLayers)
        .Field("carLength", &S::carLength)
        .Field("minGap", &S::minGap)
        .Field("timeGap", &S::timeGap)
        .Field("acceleration", &S::acceleration)
        .Field("deceleration", &S::deceleration);
}

namespace engine {

namespace {
// Means nothing ahead in the gap functions, so a real distance replaces it through std::min
// without a special case.
constexpr float kInf = std::numeric_limits<float>::infinity();
// Sphere radius for the view tests. It exceeds half the default car length (2.3), so the car's
// ends are covered and not just its centre.
constexpr float kCarRadius = 3.0f;
// Failed attempts count too, which bounds the cost of a step when the ring has no free place.
constexpr int kSpawnAttemptsPerStep = 6;
// More than one hit per ray is kept, since the first ones may be colliders that ObstacleGap
// ignores.
constexpr int kProbeHits = 6;
}  // namespace

void TrafficSystem::FixedUpdate() {
    if (running_) Step(Time::FixedDeltaTime());
}

// Marks the graph as present, so a later Initialize keeps it and loads nothing. The lane index is
// rebuilt because it holds positions in the graph just replaced.
void TrafficSystem::SetLaneGraph(LaneGraph graph) {
    graph_ = std::move(graph);
    hasGraph_ = true;
    IndexLanes();
}

// TrySpawns draws from this list alone, so it does not start a car inside a junction.
void TrafficSystem::IndexLanes() {
    laneSegments_.clear();
    for (int i = 0; i < graph_.Count(); ++i)
        if (graph_.At(i).kind == LaneGraph::Kind::Lane) laneSegments_.push_back(i);
}

bool TrafficSystem::Initialize() {
    if (initialized_) return running_;
    // Set before loading, so a failed load is not repeated: later calls return running_, which is
    // still false.
    initialized_ = true;
    if (!hasGraph_) {
        std::string error;
        if (!graph_.Load(lanes, error)) {
            GT_LOG_ERROR("TrafficSystem: " << error << "; the city runs without traffic");
            return false;
        }
        hasGraph_ = true;
        IndexLanes();
    }
    // Every segment gets an entry in both tables, junction or not, so a segment index can be used
    // directly.
    onSegment_.assign(static_cast<size_t>(graph_.Count()), {});
    holder_.assign(static_cast<size_t>(graph_.Count()), -1);
    // Cars join over the first physics steps, a few at a time, rather than in one long frame.
    running_ = true;
    return true;
}

int TrafficSystem::ActiveCount() const {
    int n = 0;
    for (const Car& car : cars_)
        if (car.state == CarState::Driving || car.state == CarState::Stopped) ++n;
    return n;
}

// The pointer leads into cars_ and may go stale when Take appends a car, so it must not be kept
// across a spawn.
TrafficSystem::Car* TrafficSystem::Find(const GameObject* vehicle) {
    const auto it = carIndex_.find(vehicle);
    return it == carIndex_.end() ? nullptr : &cars_[static_cast<size_t>(it->second)];
}

// The stopped car stays in its segment's list, so LeaderGap still finds it and the cars behind
// queue up. Only Place sets Driving again, once the car has been through the pool.
void TrafficSystem::StopDriving(GameObject* vehicle) {
    Car* car = Find(vehicle);
    if (!car || car->state != CarState::Driving) return;
    car->state = CarState::Stopped;
    car->speed = 0;
    car->throttle = 0;
    car->brake = 1;
}

void TrafficSystem::RemoveVehicle(GameObject* vehicle) {
    const auto it = carIndex_.find(vehicle);
    if (it == carIndex_.end()) return;
    Car& car = cars_[static_cast<size_t>(it->second)];
    // Switching the car off raises its seat's removal again; the first call does the work.
    if (car.state == CarState::Pooled || car.state == CarState::Leaving) return;
    Pool(it->second);
}

void TrafficSystem::OnColliderRemoved(Collider* collider) {
    if (!collider) return;
    // References whose collider is gone are dropped first, so the list does not keep growing with
    // dead entries.
    std::erase_if(removedColliders_, [](const Ref<Collider>& c) { return !c; });
    removedColliders_.emplace_back(collider);
}

void TrafficSystem::SetBand(GameObject* vehicle, int band) {
    if (Car* car = Find(vehicle)) car->band = band;
}

TrafficSystem::Drive TrafficSystem::GetDrive(const GameObject* vehicle) const {
    const auto it = carIndex_.find(vehicle);
    // An unknown vehicle reads as standing still, with the speed limit still filled in.
    if (it == carIndex_.end()) return {0, static_cast<float>(speedLimit), 0, 0};
    const Car& car = cars_[static_cast<size_t>(it->second)];
    return {car.speed, static_cast<float>(speedLimit), car.throttle, car.brake};
}

// Picks a template in proportion to its weight by subtracting weights from a random draw until it
// falls below zero. With weights 1 and 3 the total is 4; a draw of 1.5 leaves 0.5 after the first
// and -2.5 after the second, giving index 1. Negative weights count as zero, and without any
// weight the first template is used.
int TrafficSystem::PickTemplate() const {
    float total = 0;
    for (const TrafficTemplate& t : templates) total += std::max(0.0f, t.weight);
    if (total <= 0) return 0;
    float r = Random::Range(0.0f, total);
    for (size_t i = 0; i < templates.size(); ++i) {
        r -= std::max(0.0f, templates[i].weight);
        if (r < 0) return static_cast<int>(i);
    }
    // Reached when rounding, or a draw equal to the total, leaves r at zero or above.
    return static_cast<int>(templates.size()) - 1;
}

// Reuses a pooled car of the same template, or makes one and appends it. The car is still marked
// Pooled on return, so the caller has to Place it. Appending may move cars_ in memory, so
// references to its elements do not survive this call.
GameObject* TrafficSystem::Take(int templateIndex, int& carIndex) {
    for (size_t i = 0; i < cars_.size(); ++i) {
        Car& car = cars_[i];
        if (car.state != CarState::Pooled || car.templateIndex != templateIndex) continue;
        // An entry whose object was destroyed is passed over but kept, as erasing it would shift
        // the indices of the cars after it.
        if (!car.object) continue;
        carIndex = static_cast<int>(i);
        return car.object.Get();
    }
    if (templateIndex < 0 || templateIndex >= static_cast<int>(templates.size())) return nullptr;
    GameObject* made = Instantiate(templates[static_cast<size_t>(templateIndex)].vehicle, glm::vec3(0),
                                   glm::quat(1, 0, 0, 0), nullptr, false);
    if (!made) {
        GT_LOG_ERROR("TrafficSystem: template " << templates[static_cast<size_t>(templateIndex)].vehicle.address
                                                << " did not load");
        return nullptr;
    }
    Car car;
    car.object = made;
    car.body = made->GetComponent<Rigidbody>();
    if (Rigidbody* rb = car.body.Get()) {
        // Advance sets the pose itself, so gravity and contacts must not move the body.
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
    }
    car.templateIndex = templateIndex;
    for (const auto& c : made->Components())
        if (dynamic_cast<ITrafficVehicleListener*>(c.get())) {
            car.listener = c.get();
            break;
        }
    carIndex = static_cast<int>(cars_.size());
    cars_.push_back(std::move(car));
    carIndex_[made] = carIndex;
    // Made for the pool: its listener hears of it once, never on reuse.
    if (auto* listener = dynamic_cast<ITrafficVehicleListener*>(cars_.back().listener.Get())) listener->Initialize();
    return made;
}

GameObject* TrafficSystem::SpawnAt(int segment, float s, int templateIndex) {
    // A graph set in code is enough to place cars without Initialize; the per-segment tables are
    // then sized just below.
    if (!running_ && !hasGraph_) return nullptr;
    if (onSegment_.size() != static_cast<size_t>(graph_.Count())) {
        onSegment_.assign(static_cast<size_t>(graph_.Count()), {});
        holder_.assign(static_cast<size_t>(graph_.Count()), -1);
    }
    if (segment < 0 || segment >= graph_.Count()) return nullptr;
    int index = -1;
    GameObject* go = Take(templateIndex, index);
    if (!go) return nullptr;
    // The car is looked up by index only now, because Take may have reallocated cars_.
    Place(cars_[static_cast<size_t>(index)], index, segment, s);
    return go;
}

// Clears what a pooled car carries over from its last drive and puts it on the road. The transform
// is set before SetActive, so the car does not show up at its old place. It starts at half the
// limit, 6 m/s for a limit of 12, so as not to stand still in moving traffic.
void TrafficSystem::Place(Car& car, int carIndex, int segment, float s) {
    car.state = CarState::Driving;
    car.speed = speedLimit * 0.5f;
    car.throttle = car.brake = 0;
    // Counts as culled until SetBand reports otherwise.
    car.band = -1;
    car.holding = -1;
    car.waitingSince = -1;
    car.stillSteps = 0;
    Enter(car, carIndex, segment, s);
    glm::vec3 p, tangent;
    graph_.Sample(segment, s, p, tangent);
    GameObject* go = car.object.Get();
    go->GetTransform().SetPositionAndRotation(p, math::LookRotation(tangent));
    go->SetActive(true);
    if (Rigidbody* rb = car.body.Get()) {
        rb->SetPosition(p);
        rb->SetRotation(math::LookRotation(tangent));
    }
}

// Takes the car's index out of the shared tables. The holder slot is cleared only if it still
// names this car, so another car's claim is left intact.
void TrafficSystem::Unlink(Car& car, int carIndex) {
    if (car.segment >= 0) std::erase(onSegment_[static_cast<size_t>(car.segment)], carIndex);
    if (car.holding >= 0 && holder_[static_cast<size_t>(car.holding)] == carIndex)
        holder_[static_cast<size_t>(car.holding)] = -1;
    car.segment = -1;
    car.holding = -1;
    car.waitingSince = -1;
}

void TrafficSystem::Pool(int carIndex) {
    Car& car = cars_[static_cast<size_t>(carIndex)];
    // The state has to change before SetActive for the early return in RemoveVehicle to work.
    // Pooled comes last, so Take cannot hand the car out while it is being switched off.
    car.state = CarState::Leaving;
    Unlink(car, carIndex);
    car.speed = car.throttle = car.brake = 0;
    if (GameObject* go = car.object.Get()) go->SetActive(false);
    car.state = CarState::Pooled;
}

// Moves the car from its old segment's list to the new one and draws the following segment at
// once. The turn is thus known along the whole segment, which LeaderGap and the junction check in
// Advance rely on.
void TrafficSystem::Enter(Car& car, int carIndex, int segment, float s) {
    if (car.segment >= 0) std::erase(onSegment_[static_cast<size_t>(car.segment)], carIndex);
    car.segment = segment;
    car.s = s;
    onSegment_[static_cast<size_t>(segment)].push_back(carIndex);
    car.next = ChooseNext(segment);
}

int TrafficSystem::ChooseNext(int segment) const {
    const auto& next = graph_.At(segment).next;
    // For a lane this marks a dead end, where Advance halts the car.
    if (next.empty()) return -1;
    return next[static_cast<size_t>(Random::Range(0, static_cast<int>(next.size())))];
}

bool TrafficSystem::InView(const glm::vec3& position, float radius) const {
    const Camera* camera = viewCamera.Get();
    if (!camera || !camera->IsActiveAndEnabled()) return false;
    Frustum frustum(camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    // The planes need unit normals, or the sphere's radius would be compared with scaled
    // distances.
    frustum.Normalize();
    return frustum.IntersectsSphere(position, radius);
}

bool TrafficSystem::Crowded(const glm::vec3& position) const {
    // With the defaults this is 2 * 4.6 + 6 = 15.2 m. It is compared with the straight-line
    // distance, so cars on neighbouring lanes count as well.
    const float clear = carLength * 2 + minGap;
    for (const Car& car : cars_) {
        if (car.state != CarState::Driving && car.state != CarState::Stopped) continue;
        const GameObject* go = car.object.Get();
        if (go && glm::length(go->GetTransform().GetPosition() - position) < clear) return true;
    }
    return false;
}

void TrafficSystem::TrySpawns() {
    const Transform* center = anchor.Get();
    if (!center || templates.empty() || graph_.Count() == 0) return;
    const glm::vec3 c = center->GetPosition();
    // The active count is taken anew for each attempt, as a successful one raises it.
    for (int attempt = 0; attempt < kSpawnAttemptsPerStep && ActiveCount() < count; ++attempt) {
        if (laneSegments_.empty()) return;
        const int segment = laneSegments_[static_cast<size_t>(Random::Range(0, static_cast<int>(laneSegments_.size())))];
        const LaneGraph::Segment& seg = graph_.At(segment);
        const float margin = carLength + minGap;
        if (seg.Length() < margin * 2) continue;
        const float s = Random::Range(carLength, seg.Length() - margin * 2);
        glm::vec3 p, tangent;
        graph_.Sample(segment, s, p, tangent);
        // Height is ignored, so the spawn ring is measured flat on the ground plane.
        const float d = glm::length(glm::vec2(p.x - c.x, p.z - c.z));
        if (d < spawnRadiusMin || d > spawnRadiusMax) continue;
        if (InView(p, kCarRadius) || Crowded(p)) continue;
        SpawnAt(segment, s, PickTemplate());
    }
}

// A car is pooled only if its band says culled, it is beyond the radius and the camera does not
// see it. The default radius of 200 lies outside the spawn ring's 160, so a car placed at the edge
// is not removed again straight away.
void TrafficSystem::Despawns() {
    const Transform* center = anchor.Get();
    if (!center) return;
    const glm::vec3 c = center->GetPosition();
    for (size_t i = 0; i < cars_.size(); ++i) {
        Car& car = cars_[i];
        if (car.state != CarState::Driving && car.state != CarState::Stopped) continue;
        GameObject* go = car.object.Get();
        if (!go) continue;
        const glm::vec3 p = go->GetTransform().GetPosition();
        if (car.band != -1 || glm::length(glm::vec2(p.x - c.x, p.z - c.z)) <= despawnRadius) continue;
        if (InView(p, kCarRadius)) continue;
        Pool(static_cast<int>(i));
    }
}

void TrafficSystem::Step(float dt) {
    ++stepCount_;
    for (size_t i = 0; i < cars_.size(); ++i) {
        Car& car = cars_[i];
        if (car.state != CarState::Driving && car.state != CarState::Stopped) continue;
        if (!car.object) {  // destroyed under us
            // Otherwise its index would stay in the segment list and the cars behind would keep
            // waiting for it. Take skips the entry later because its object is null.
            Unlink(car, static_cast<int>(i));
            car.state = CarState::Pooled;
            continue;
        }
        Advance(car, static_cast<int>(i), dt);
    }
    // Despawning comes before spawning, so a place freed now can be filled in the same step.
    Despawns();
    if (ActiveCount() < count) TrySpawns();
}

// Returns the distance along the route to the next car, measured between the cars' s values and
// not their bumpers; Advance subtracts the car length. A car at 80 on a 100 m lane with another 5
// m into the next segment gets 20 + 5 = 25.
float TrafficSystem::LeaderGap(const Car& car, int carIndex, float lookAhead) const {
    float best = kInf;
    for (int j : onSegment_[static_cast<size_t>(car.segment)]) {
        if (j == carIndex) continue;
        const float ds = cars_[static_cast<size_t>(j)].s - car.s;
        // Of two cars at the same spot, only the one with the higher index sees a leader at
        // distance 0. The other can drive off, so they do not block each other.
        if (ds > 0 || (ds == 0 && j < carIndex)) best = std::min(best, ds);
    }
    // A leader on the car's own segment is nearer than one on a later segment, so the search can
    // end.
    if (best < kInf) return best;
    float along = graph_.At(car.segment).Length() - car.s;
    int seg = car.next;
    for (int hop = 0; hop < 3 && seg >= 0 && along < lookAhead; ++hop) {
        for (int j : onSegment_[static_cast<size_t>(seg)])
            if (j != carIndex) best = std::min(best, along + cars_[static_cast<size_t>(j)].s);
        if (best < kInf) return best;
        const LaneGraph::Segment& s = graph_.At(seg);
        along += s.Length();
        // Beyond a junction the lane is known; beyond a lane the turn is not chosen yet.
        seg = s.kind == LaneGraph::Kind::Junction ? s.next.front() : -1;
    }
    return best;
}

// Casts three parallel rays from just ahead of the front bumper, 2.35 m from the centre by
// default, and returns the nearest hit that counts. Traffic cars are ignored here, since LeaderGap
// and the junction rules deal with them.
float TrafficSystem::ObstacleGap(const Car& car, const glm::vec3& position, const glm::vec3& forward,
                                 float length) const {
    if (obstacleLayers == 0 || length <= 0) return kInf;
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    RaycastHit hits[kProbeHits];
    float best = kInf;
    for (float side : {-0.7f, 0.0f, 0.7f}) {
        const glm::vec3 origin = position + up * 0.7f + right * side + forward * (carLength * 0.5f + 0.05f);
        const int n = Physics::RaycastNonAlloc(origin, forward, hits, kProbeHits, length, obstacleLayers,
                                               QueryTriggerInteraction::Ignore);
        for (int k = 0; k < n; ++k) {
            const RaycastHit& hit = hits[k];
            // Both breaks rely on the hits being ordered nearest first: a hit no closer than the
            // best ends this ray.
            if (hit.distance >= best) break;
            const GameObject* owner = hit.body;
            if (owner == car.object.Get() || (owner && carIndex_.contains(owner))) continue;
            const bool removed = std::any_of(removedColliders_.begin(), removedColliders_.end(),
                                             [&](const Ref<Collider>& c) { return c.Get() == hit.collider; });
            if (removed) continue;
            best = hit.distance;
            break;
        }
    }
    return best;
}

// Grants the junction path if neither it nor a conflicting path is held by another car, no earlier
// waiter wants a conflicting path and the exit has room. A refused car keeps its first
// waitingSince, and with it its place in the order.
bool TrafficSystem::TryReserve(Car& car, int carIndex, int junction) {
    const size_t j = static_cast<size_t>(junction);
    if (holder_[j] == carIndex) return true;
    if (car.waitingSince < 0) car.waitingSince = stepCount_;
    if (holder_[j] != -1) return false;
    for (int c : graph_.At(junction).conflicts) {
        const int h = holder_[static_cast<size_t>(c)];
        if (h != -1 && h != carIndex) return false;
    }
    // Turns: a car that has waited longer for a conflicting path goes first.
    for (size_t k = 0; k < cars_.size(); ++k) {
        const Car& o = cars_[k];
        if (static_cast<int>(k) == carIndex || o.waitingSince < 0 || o.state != CarState::Driving) continue;
        // Equal waiting times are settled by index: if cars 2 and 5 both began at step 100, car 5
        // yields to car 2. Without this rule each would wait for the other.
        if (o.waitingSince > car.waitingSince || (o.waitingSince == car.waitingSince && static_cast<int>(k) > carIndex))
            continue;
        const auto& conflicts = graph_.At(junction).conflicts;
        if (std::find(conflicts.begin(), conflicts.end(), o.next) != conflicts.end()) return false;
    }
    // Room to leave the junction on the far side.
    const int after = graph_.At(junction).next.front();
    // With the defaults, a car less than 4.6 * 1.5 + 6 = 12.9 m into the exit lane blocks the
    // grant, as this car might otherwise have to halt inside the junction.
    for (int k : onSegment_[static_cast<size_t>(after)])
        if (cars_[static_cast<size_t>(k)].s < carLength * 1.5f + minGap) return false;
    holder_[j] = carIndex;
    car.holding = junction;
    car.waitingSince = -1;
    return true;
}

void TrafficSystem::Advance(Car& car, int carIndex, float dt) {
    auto* listener = dynamic_cast<ITrafficVehicleListener*>(car.listener.Get());
    // A wreck is treated like a car halted by StopDriving, and stays so until it is pooled and
    // placed again.
    if (car.state == CarState::Driving && listener && listener->IsWrecked()) car.state = CarState::Stopped;
    if (car.state == CarState::Stopped) {
        car.speed = 0;
        car.throttle = 0;
        car.brake = 1;
        return;
    }
    const LaneGraph::Segment& seg = graph_.At(car.segment);
    const float limit = static_cast<float>(speedLimit);
    float allowed = limit;

    // With the defaults 4.6 + 6 + 2 * 12 + 20 = 54.6 m, which is more than the gap at which a
    // leader starts to slow the car.
    const float lookAhead = carLength + minGap + timeGap * limit + 20.0f;
    const float leader = LeaderGap(car, carIndex, lookAhead);
    if (leader < kInf) {
        // Closing in on the gap over the time gap, then a real standstill rather than a crawl.
        const float free = leader - carLength - minGap;
        // A leader 14.6 m ahead leaves 4 m free, which over a time gap of 2 s allows 2 m/s.
        allowed = std::min(allowed, free > 0.3f ? free / timeGap : 0.0f);
    }

    if (seg.kind == LaneGraph::Kind::Lane && car.next >= 0 && car.holding != car.next) {
        // Distance from the front bumper to a point 0.3 m short of the lane's end. On a 100 m lane
        // at s = 90 it is 100 - 90 - 2.3 - 0.3 = 7.4.
        const float toLine = seg.Length() - car.s - carLength * 0.5f - 0.3f;
        // Braking distance v * v / 2a plus 3 m: at 12 m/s and 8 m/s2 this is 9 + 3 = 12, so the
        // car first asks for the junction 22 m before the line.
        const float stopping = car.speed * car.speed / (2 * deceleration) + 3.0f;
        if (toLine < stopping + 10.0f && car.holding == -1 && TryReserve(car, carIndex, car.next)) {
            // granted
        } else if (toLine < stopping + 10.0f) {
            // The highest speed from which the car can still stop at the line: 7.4 m allows
            // sqrt(16 * 7.4), about 10.9 m/s.
            allowed = std::min(allowed, std::sqrt(2 * deceleration * std::max(0.0f, toLine)));
        }
    }

    glm::vec3 position, forward;
    graph_.Sample(car.segment, car.s, position, forward);
    // The ray length grows with the braking distance and half a second of travel: 2 + 9 + 6 = 17 m
    // at 12 m/s. The 1.5 m taken off below is the space left in front of the obstacle.
    const float probe = 2.0f + car.speed * car.speed / (2 * deceleration) + car.speed * 0.5f;
    const float obstacle = ObstacleGap(car, position, forward, probe);
    if (obstacle < kInf) allowed = std::min(allowed, std::sqrt(2 * deceleration * std::max(0.0f, obstacle - 1.5f)));

    const float before = car.speed;
    // Only speeding up is limited by dt; a lower allowed speed takes effect at once.
    const float v = std::min(allowed, before + acceleration * dt);
    car.speed = std::max(0.0f, v);
    car.throttle = car.speed > before ? 1.0f : (car.speed > 0 && car.speed >= before ? 0.3f : 0.0f);
    // The drop in speed as a share of what full braking gives in one step. With a dt of 0.02 that
    // is 0.16 m/s, so losing 0.08 reads as 0.5.
    car.brake = car.speed < before ? std::clamp((before - car.speed) / (deceleration * dt), 0.0f, 1.0f) : 0.0f;
    car.stillSteps = car.speed < 0.05f ? car.stillSteps + 1 : 0;

    car.s += car.speed * dt;
    // The overshoot is carried into the next segment, so no distance is lost: 100.2 on a 100 m
    // lane becomes 0.2. It is a loop because one step may cross a short segment entirely.
    while (car.s > graph_.At(car.segment).Length()) {
        const LaneGraph::Segment& here = graph_.At(car.segment);
        const float over = car.s - here.Length();
        const int next = here.kind == LaneGraph::Kind::Lane ? car.next : here.next.front();
        // Last guard at the line: without a next segment, or without holding it, the car is set
        // back to the lane's end.
        if (next < 0 || (here.kind == LaneGraph::Kind::Lane && car.holding != next)) {
            car.s = here.Length();
            car.speed = 0;
            break;
        }
        Enter(car, carIndex, next, over);
    }
    // A junction is held until the car's tail has cleared it.
    if (car.holding >= 0 && car.segment != car.holding &&
        (graph_.At(car.segment).kind == LaneGraph::Kind::Junction || car.s > carLength * 0.5f + 0.5f)) {
        if (holder_[static_cast<size_t>(car.holding)] == carIndex) holder_[static_cast<size_t>(car.holding)] = -1;
        car.holding = -1;
    }

    graph_.Sample(car.segment, car.s, position, forward);
    const glm::quat rotation = math::LookRotation(forward);
    // Without a native body there is nothing for physics to move, so the transform is set
    // directly.
    if (Rigidbody* rb = car.body.Get(); rb && rb->NativeBody()) {
        rb->MovePosition(position);
        rb->MoveRotation(rotation);
    } else {
        car.object->GetTransform().SetPositionAndRotation(position, rotation);
    }
}

}  // namespace engine
