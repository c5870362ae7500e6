#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class GameObject;
}

// In a trigger volume of a police car: the nearby objects on chosen layers, and whether one of
// them is within a stopping distance.
class AIAutoDriveDetector : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(AIAutoDriveDetector, engine::Component)
public:
    int TargetMask = 0;
    float distanceToStop = 0;
    std::vector<engine::Ref<engine::GameObject>> colliderList;

    bool OnDetectStop() const { return onDetectStop_; }
    void SetOnDetectStop(bool value) { onDetectStop_ = value; }

    // An empty list leaves the flag as it was.
    void DetectionUpdate();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool InMask(const engine::GameObject& go) const;
    bool Listed(const engine::GameObject& go) const;
    bool onDetectStop_ = false;
};
