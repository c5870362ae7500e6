#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/entity/CharacterComponent.h"
#include "game/framework/entity/DetectionType.h"

namespace engine {
class Collider;
}
class Entity;

// Answers which entity of a kind is around the character, within reach and in front of it, and
// whether an entity with an id is within a distance.
class CharacterDetection : public CharacterComponent {
    GT_TYPE(CharacterDetection, CharacterComponent)
public:
    struct DetectRequest {
        DetectionType Type = DetectionType::CHARACTER;
        float DetectionRange = 0;  // m
        float ViewAngle = 0;       // degrees, full opening of the cone
        uint32_t LayerMask = 0xFFFFFFFFu;
    };

    // Size of the collider buffer; colliders beyond it are not seen.
    int maximumDetect = 0;

    // The nearest qualifying entity's transform (the first reported on a tie).
    bool RequestDetection(const DetectRequest& request, engine::Transform*& target);
    // The registry knows the id and its object is within request.DetectionRange.
    bool DetectPlayer(const DetectRequest& request, int id) const;

    // Angle in degrees between two vectors; 0 when either is degenerate.
    static float Angle(const glm::vec3& from, const glm::vec3& to);

protected:
    void Start() override;

private:
    void EnsureBuffer();

    engine::Ref<::Entity> entity;
    std::vector<engine::Collider*> colliders;
    std::vector<engine::Transform*> transformList;
};
