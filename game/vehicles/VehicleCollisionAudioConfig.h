#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace engine {
struct Collision;
}
class VehicleController;

// Which impact sound a contact makes: by the physics material hit, else by direction and speed.
class VehicleCollisionAudioConfig : public engine::Asset {
    GT_TYPE(VehicleCollisionAudioConfig, engine::Asset)
public:
    struct PhysMaterialElement {
        GT_RECORD(PhysMaterialElement)
    public:
        std::string hitName;
        std::string phys;  // the physics material's name
        float minVel = 0, maxVel = 0;
        float soundInterval = 0, soundIntervalRandom = 0;
        float minPitch = 1, maxPitch = 1, minVolume = 1, maxVolume = 1;
        bool pitchScalingReverse = false;
        int index = 0;
        std::string soundKey;
    };
    struct AudioCueResult {
        float cdTime = 0;
        std::string key;
        float volume = 1;
        float pitch = 1;
    };

    uint32_t colliderMask = 0;
    float belowDistanceConsiderBtmCollision = 0.1f;
    float overVelConsiderCrash = 10;
    std::string dynamicSoundKeyCrash, dynamicSoundKeyRamp, dynamicSoundKeyBottom;
    float dynamicSoundPitch = 1;
    float dynamicSoundInterval = 0;
    float dynamicSoundRandomInterval = 0;
    std::vector<PhysMaterialElement> elements;

    bool CheckIfPlaySoundPossible(const engine::Collision& collision) const;
    int GetAudioId(const engine::Collision& collision) const;
    // Null when the collider hit has no material or no element names it.
    const PhysMaterialElement* TryGetTypeOfCollision(const engine::Collision& collision) const;
    AudioCueResult CalculateAudioCue(const engine::Collision& collision, const VehicleController* vc) const;
};
