#pragma once
#include <memory>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

class VehicleCollisionAudioConfig;
class VehicleController;
class VehicleInteractive;

// Impact sounds of the player's vehicle, with a cooldown per sound slot on the physics clock.
class VehicleCollisionAudio : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(VehicleCollisionAudio, engine::Component)
public:
    std::shared_ptr<VehicleCollisionAudioConfig> config;
    std::unordered_map<int, double> soundTimerDictionary;
    engine::Ref<VehicleController> vc;
    engine::Ref<VehicleInteractive> vi;

    // True when the contact sounded.
    bool HandleCollision(const engine::Collision& collision);
    void OnCollisionEnter(const engine::Collision& collision) override { HandleCollision(collision); }

protected:
    void Start() override;
};
