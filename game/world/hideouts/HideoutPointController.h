#pragma once
#include <glm/vec3.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Transform;
}

// A hideout's trigger: the player walking in loads the main menu, once per scene load.
class HideoutPointController : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(HideoutPointController, engine::Component)
public:
    std::string tagTarget = "Player";
    engine::Ref<engine::Transform> pointSpwan;
    bool inHideout = false;

    // The spawn point's world position; the hideout's own position without one.
    glm::vec3 PointSpawn() const;

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override { inHideout = false; }
};
