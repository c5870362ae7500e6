#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Shows a fixed list of props only near the player and in front of the camera.
class IndestructibleObjectsCulling : public engine::Component {
    GT_TYPE(IndestructibleObjectsCulling, engine::Component)
public:
    static IndestructibleObjectsCulling* Instance();

    std::vector<engine::Ref<engine::GameObject>> indestructibleList;
    // Full width of the view cone, degrees.
    float characterViewAngle = 160;
    float radius = 40;
    float delayChecking = 0.1f;
    float currentTime = 0;

    // Adds the prop unless it is listed already.
    void AddIndestructible(engine::GameObject* prop);
    bool IsOnPlayerView(const glm::vec3& targetPosition, const glm::vec3& playerPosition, const glm::vec3& forward) const;
    static bool IsAroundPlayer(const glm::vec3& targetPosition, const glm::vec3& playerPosition);

protected:
    void Update() override;
};
