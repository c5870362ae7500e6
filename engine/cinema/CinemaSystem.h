#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class VirtualCameraBase;
class CameraBrain;
class VehicleFollowCamera;
class ImpulseListener;

// One shake in flight, as an impulse source generated it.
struct ImpulseEvent {
    glm::vec3 origin{0};
    float amplitude = 0;          // metres of displacement at full strength
    float rotationAmplitude = 0;  // degrees
    float frequency = 10;         // Hz
    float duration = 0.5f;        // seconds; nothing is left of it after that
    float falloffRadius = 0;      // strength falls linearly to zero here; <= 0 reaches everywhere
    uint32_t channel = 1;
    double startTime = 0;
    uint64_t seed = 0;

    // The displacement felt at a point at time now; false once the impulse is over.
    bool Evaluate(double now, const glm::vec3& at, glm::vec3& offset, glm::vec3& rotationDegrees) const;
    bool Expired(double now) const { return !(now - startTime < duration); }
};

// The cameras of one World. After LateUpdate, once a frame: the brains pick and blend their live
// virtual camera and write the rendered camera, an enabled vehicle follow camera then takes the
// main camera over, and the impulse listeners shake the result.
class CinemaSystem : public WorldSystem {
public:
    void OnAfterLateUpdate() override;

    // The current World's system, or null.
    static CinemaSystem* Current();

    // The enabled virtual camera of highest priority; the most recently enabled wins a tie.
    VirtualCameraBase* LiveCamera() const;
    // The enabled vehicle follow camera that drives the main camera now, or null.
    VehicleFollowCamera* ActiveVehicleFollow() const;

    // Shake time: scaled seconds since start-up.
    double Now() const;
    void AddImpulse(ImpulseEvent impulse);
    const std::vector<ImpulseEvent>& Impulses() const { return impulses_; }

    // Registration, from the components' OnEnable/OnDisable.
    uint64_t NextStamp() { return ++stamp_; }
    void Register(VirtualCameraBase* c);
    void Unregister(VirtualCameraBase* c);
    void Register(CameraBrain* b);
    void Unregister(CameraBrain* b);
    void Register(VehicleFollowCamera* v);
    void Unregister(VehicleFollowCamera* v);
    void Register(ImpulseListener* l);
    void Unregister(ImpulseListener* l);

private:
    std::vector<Ref<VirtualCameraBase>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    std::vector<Ref<VehicleFollowCamera>> vehicles_;
    std::vector<Ref<ImpulseListener>> listeners_;
    std::vector<ImpulseEvent> impulses_;
    uint64_t stamp_ = 0;
    uint64_t impulseSeed_ = 0;
};

// Adds the cinema system to a World (once); returns it. Components add it when first enabled.
CinemaSystem* InstallCinema(World& world);

}  // namespace engine
