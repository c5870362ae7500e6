/*
 * Runs a World's cameras once a frame and keeps the list of shakes in flight. Components register
 * themselves in lists of weak references; LiveCamera and ActiveVehicleFollow choose from those by
 * priority or activation stamp. OnAfterLateUpdate ticks the brains, lets a vehicle camera drive,
 * drops expired impulses and then has the listeners apply their shake, and that order matters
 * because each stage works on the pose the previous one left. Impulses enter through AddImpulse,
 * and ImpulseEvent::Evaluate turns each into an offset for a given time and place.
 */
#include "engine/cinema/CinemaSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/cinema/CameraBrain.h"
#include "engine/cinema/ImpulseListener.h"
#include "engine/cinema/VehicleFollowCamera.h"
#include "engine/cinema/VirtualCameraBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Advances x by a fixed step and returns a scrambled copy, so the same starting value yields the
// same sequence.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, and scales them to an angle from 0 up to but
// not including a full turn. A value of 1 << 23 gives half a turn, pi.
float RandomPhase(uint64_t& x) {
    return static_cast<float>(SplitMix(x) >> 40) / static_cast<float>(1 << 24) * 2 * math::kPi;
}

// Clears dead references on the way and ignores an item already listed, so registering twice is
// harmless.
template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

// Snapshot of the live entries, so callbacks may enable and disable components meanwhile.
template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    for (const auto& r : list)
        if (T* t = r.Get(); t && t->IsActiveAndEnabled()) out.push_back(t);
    return out;
}

}  // namespace

bool ImpulseEvent::Evaluate(double now, const glm::vec3& at, glm::vec3& offset,
                            glm::vec3& rotationDegrees) const {
    // Zeroed first, so the early returns below leave no stale values with the caller.
    offset = rotationDegrees = glm::vec3(0);
    const double age = now - startTime;
    // Written as a negation so that a NaN duration is refused along with zero and negative ones.
    if (!(duration > 0) || age < 0 || age >= duration) return false;
    float strength = 1;
    // With a radius of 10, a point 4 away feels 0.6 of the strength.
    if (falloffRadius > 0) strength = math::Clamp01(1.0f - math::Distance(at, origin) / falloffRadius);
    // Out of reach but still running, hence true with a zero offset.
    if (strength <= 0) return true;
    // Share of the lifetime gone, 0 to 1. The envelope below is about 0.45 at u = 0.05 (0.5 * 0.95
    // * 0.95), 0.81 at 0.1 and 0.25 at 0.5.
    const float u = static_cast<float>(age / duration);
    // A quick rise over the first tenth, then a quadratic fade that lands on zero at the end.
    const float envelope = std::min(1.0f, u * 10.0f) * (1.0f - u) * (1.0f - u) * strength;
    // Works on a copy of the seed, so each call draws the same phases again. That keeps the shake
    // continuous from frame to frame; fresh random phases would make it jump.
    uint64_t x = seed;
    const float w = 2 * math::kPi * frequency * static_cast<float>(age);
    glm::vec3 noise, turn;
    for (int k = 0; k < 3; ++k) {
        const float a = RandomPhase(x), b = RandomPhase(x), c = RandomPhase(x);
        // The weights add up to 1, so an axis never exceeds the amplitude.
        noise[k] = 0.65f * std::sin(w + a) + 0.35f * std::sin(2.3f * w + b);
        turn[k] = std::sin(1.3f * w + c);
    }
    offset = noise * (amplitude * envelope);
    rotationDegrees = turn * (rotationAmplitude * envelope);
    return true;
}

CinemaSystem* CinemaSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<CinemaSystem>() : nullptr;
}

CinemaSystem* InstallCinema(World& world) {
    // Reuses an existing system, so each component can call this when enabled.
    if (auto* s = world.GetSystem<CinemaSystem>()) return s;
    return world.AddSystem(std::make_unique<CinemaSystem>());
}

double CinemaSystem::Now() const {
    return Time::TimeAsDouble();
}

void CinemaSystem::AddImpulse(ImpulseEvent impulse) {
    // Overwrites any seed the caller set; a new number per impulse gives simultaneous shakes
    // different phases.
    impulse.seed = ++impulseSeed_;
    impulses_.push_back(impulse);
}

VirtualCameraBase* CinemaSystem::LiveCamera() const {
    VirtualCameraBase* best = nullptr;
    for (const auto& r : cameras_) {
        VirtualCameraBase* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

VehicleFollowCamera* CinemaSystem::ActiveVehicleFollow() const {
    VehicleFollowCamera* best = nullptr;
    for (const auto& r : vehicles_) {
        VehicleFollowCamera* v = r.Get();
        // Vehicle cameras are compared by stamp alone: the one enabled last wins.
        if (v && v->IsActiveAndEnabled() && (!best || v->ActivationStamp() > best->ActivationStamp()))
            best = v;
    }
    return best;
}

void CinemaSystem::OnAfterLateUpdate() {
    VehicleFollowCamera* vehicle = ActiveVehicleFollow();
    // Looked up only while a vehicle camera is active, so without one main is null and the flag
    // passed to every Tick is false.
    Camera* main = vehicle ? Camera::Main() : nullptr;
    for (CameraBrain* b : Live(brains_)) {
        const float dt = b->ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        b->Tick(dt, main && b->GetComponent<Camera>() == main);
    }
    // Has to follow the brains, or their Tick could overwrite the pose it sets on the main camera.
    if (vehicle) vehicle->Drive(Time::DeltaTime());
    const double now = Now();
    // Expired ones go before the listeners read the list. An impulse whose start time lies ahead
    // is kept, since its age is below its duration.
    std::erase_if(impulses_, [now](const ImpulseEvent& e) { return e.Expired(now); });
    for (ImpulseListener* l : Live(listeners_)) l->ApplyShake();
}

void CinemaSystem::Register(VirtualCameraBase* c) {
    Add(cameras_, c);
}
void CinemaSystem::Unregister(VirtualCameraBase* c) {
    Remove(cameras_, c);
}
void CinemaSystem::Register(CameraBrain* b) {
    Add(brains_, b);
}
void CinemaSystem::Unregister(CameraBrain* b) {
    Remove(brains_, b);
}
void CinemaSystem::Register(VehicleFollowCamera* v) {
    Add(vehicles_, v);
}
void CinemaSystem::Unregister(VehicleFollowCamera* v) {
    Remove(vehicles_, v);
}
void CinemaSystem::Register(ImpulseListener* l) {
    Add(listeners_, l);
}
void CinemaSystem::Unregister(ImpulseListener* l) {
    Remove(listeners_, l);
}

}  // namespace engine
