#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

struct ParticleBurst {
    GT_RECORD(ParticleBurst)
public:
    float time = 0;
    int count = 10;
};

// CPU particles in world space, drawn as camera-facing quads. Emits along the object's forward
// within a cone, at a rate per second and in bursts; size and colour blend from start to end over
// each particle's life. With playOnAwake it plays whenever it is enabled. Once stopped (or a
// non-looping run ends) and the last particle dies, stopAction may deactivate or destroy the object.
class ParticleSystem : public Renderer {
    GT_TYPE(ParticleSystem, Renderer)
public:
    ParticleSystem();
    ~ParticleSystem() override;

    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 2;
    float startSpeed = 3;
    float startSize = 0.3f;
    Color startColor = Color::White();
    float endSizeMultiplier = 1;  // size over lifetime
    Color endColor{1, 1, 1, 0};   // colour over lifetime
    float emissionRate = 10;      // per second
    std::vector<ParticleBurst> bursts;
    float coneAngle = 25;  // degrees either side of forward
    float gravityModifier = 0;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;
    uint32_t randomSeed = 1;

    void Play();
    // Stops emitting; clear also removes the living particles.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    float PlaybackTime() const { return time_; }
    // Advances the simulation (Update calls it with the frame delta).
    void Simulate(float dt);

    bool GetWorldBounds(Bounds& out) const override;
    void CollectDraws(const Camera& camera, std::vector<RenderItem>& out) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Particle {
        glm::vec3 position, velocity;
        float age, lifetime;
    };
    float Random01();
    void Spawn();
    void FinishStop();

    std::vector<Particle> particles_;
    std::shared_ptr<Mesh> mesh_;
    float time_ = 0;
    float emitAccumulator_ = 0;
    size_t nextBurst_ = 0;
    bool playing_ = false;
    bool stopPending_ = false;
    uint32_t rng_ = 1;
};

}  // namespace engine
