/*
 * Simulates particles on the CPU and rebuilds a quad mesh from them for each camera that collects
 * draws. Update passes the frame delta to Simulate, which moves and expires the living particles,
 * then emits from bursts and from the rate through Emit and Spawn. Playback and particle life are
 * separate: playing_ governs the emission in Simulate, and particles left after a stop go on until
 * they expire. stopPending_ links the two, holding back FinishStop until the list is empty.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

namespace engine {

GT_DEFINE_TYPE(ParticleBurst, "ParticleBurst") {
    t.Field("time", &ParticleBurst::time);
    t.Field("count", &ParticleBurst::count);
}

GT_DEFINE_TYPE(ParticleSystem, "ParticleSystem") {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("coneAngle", &ParticleSystem::coneAngle);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("stopAction", &ParticleSystem::stopAction);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
}

ParticleSystem::ParticleSystem() : mesh_(std::make_shared<Mesh>()) {}
ParticleSystem::~ParticleSystem() = default;

float ParticleSystem::Random01() {
    // xorshift32: deterministic per system.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    // Cancels a stop still waiting for particles to die, so its stopAction does not fire during
    // the new run.
    stopPending_ = false;
    time_ = 0;
    emitAccumulator_ = 0;
    nextBurst_ = 0;
    // Reseeding makes each run repeat the same random sequence. Zero is replaced because xorshift
    // never leaves a zero state.
    rng_ = randomSeed ? randomSeed : 1;
}

void ParticleSystem::Stop(bool clear) {
    if (!playing_ && !clear) return;
    playing_ = false;
    stopPending_ = true;
    if (clear) particles_.clear();
    if (particles_.empty()) FinishStop();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::FinishStop() {
    stopPending_ = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            GetGameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            World::Destroy(&GetGameObject());
            break;
    }
}

void ParticleSystem::Emit(int count) {
    // At the cap the rest of the request is dropped, not deferred: with 998 particles, a cap of
    // 1000 and a count of 5, two are spawned.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    const Transform& t = GetTransform();
    const float spread = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    // Draws the cosine uniformly between cos(spread) and 1, which spreads directions evenly over
    // the cone's cap instead of crowding its axis. At a cone angle of 90 a draw of 0.5 gives
    // acos(0.5), 60 degrees.
    const float theta = std::acos(1 - Random01() * (1 - std::cos(spread)));
    const float phi = Random01() * 2 * math::kPi;
    glm::vec3 local(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
    glm::vec3 dir = t.TransformDirection(local);
    // The lifetime floor keeps age / lifetime in CollectDraws from dividing by zero.
    particles_.push_back({t.GetPosition(), dir * startSpeed, 0, std::max(startLifetime, 1e-3f)});
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) return;
    const glm::vec3 gravity(0, -9.81f * gravityModifier, 0);
    // Living particles step before emission, so one spawned further down keeps age 0 and its start
    // position until the next call. Velocity changes before position, so gravity already acts
    // within the step.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_) {
        const float before = time_;
        time_ += dt;
        for (; nextBurst_ < bursts.size(); ++nextBurst_) {
            // The scan stops at the first burst still ahead, so the list must be sorted by time.
            if (bursts[nextBurst_].time > time_) break;
            if (bursts[nextBurst_].time >= before || before == 0) Emit(bursts[nextBurst_].count);
        }
        emitAccumulator_ += emissionRate * dt;
        const int n = static_cast<int>(emitAccumulator_);
        // Keeps the fraction: at rate 10 and dt 0.25 the sum is 2.5, so 2 are emitted and 0.5
        // carries over; the next step reaches 3.0 and emits 3.
        emitAccumulator_ -= static_cast<float>(n);
        Emit(n);
        if (time_ >= duration) {
            if (looping) {
                // Keeps the overshoot, so 5.1 with duration 5 becomes 0.1; the floor avoids fmod
                // by zero, which gives NaN.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                nextBurst_ = 0;
            } else {
                playing_ = false;
                stopPending_ = true;
            }
        }
    }
    if (stopPending_ && particles_.empty()) FinishStop();
}

bool ParticleSystem::GetWorldBounds(Bounds& out) const {
    if (particles_.empty()) return false;
    glm::vec3 lo = particles_[0].position, hi = lo;
    for (const auto& p : particles_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    // A quad's corner lies about 0.71 of its size from its centre, so padding by the larger of the
    // start and end sizes covers it however it turns.
    const float pad = startSize * std::max(1.0f, endSizeMultiplier);
    out.SetMinMax(lo - glm::vec3(pad), hi + glm::vec3(pad));
    return true;
}

void ParticleSystem::CollectDraws(const Camera& camera, std::vector<RenderItem>& out) {
    if (particles_.empty()) return;
    const Transform& ct = camera.GetTransform();
    const glm::vec3 right = ct.Right(), up = ct.Up(), back = -ct.Forward();
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<uint32_t> idx;
    // The quality cap limits only what is drawn. Spawn appends and erasing keeps the order, so the
    // newest particles are the ones left out.
    const size_t count =
        std::min<size_t>(particles_.size(), static_cast<size_t>(QualitySettings::Current().maxParticles));
    for (size_t i = 0; i < count; ++i) {
        const Particle& p = particles_[i];
        const float life = math::Clamp01(p.age / p.lifetime);
        const float half = startSize * math::Lerp(1.0f, endSizeMultiplier, life) * 0.5f;
        const glm::vec4 c = Color::Lerp(startColor, endColor, life).ToVec4();
        const uint32_t base = static_cast<uint32_t>(v.size());
        const glm::vec3 r = right * half, u = up * half;
        v.insert(v.end(), {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u});
        n.insert(n.end(), 4, back);
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        col.insert(col.end(), 4, c);
        idx.insert(idx.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    mesh_->SetVertices(std::move(v));
    mesh_->SetNormals(std::move(n));
    mesh_->SetUVs(std::move(uv));
    mesh_->SetColors(std::move(col));
    mesh_->SetTriangles(std::move(idx));
    static std::shared_ptr<Material> defaultMaterial =
        std::make_shared<Material>(Shader::Get(ShaderKind::Particle));
    RenderItem item;
    item.mesh = mesh_.get();
    item.material = GetSharedMaterial() ? GetSharedMaterial().get() : defaultMaterial.get();
    item.block = PropertyBlock();
    item.renderer = this;
    out.push_back(item);
}

}  // namespace engine
