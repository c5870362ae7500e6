#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/missions/side/CreatorMission.h"

class CharacterControlEntity;
class EntityHealth;
class RenderHUDController;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Plays a go-to task: a marker on each route point in turn, reached closer on foot than in a
// vehicle; done after the last point, reset when the player dies.
class GotoDestinationTracker : public engine::Component, public CreatorMission::ITracker {
    GT_TYPE(GotoDestinationTracker, engine::Component)
public:
    float updateRate = 30;
    float timeSinceLastUpdate = 0;
    engine::Ref<engine::GameObject> VehicleObject;
    engine::TemplateRef PositioningOfPoint;
    float disInteractiveInCar = 0;
    float disInteractiveOutCar = 0;
    bool isHaveCar = false;

    float distanceInteraction = 0;
    std::vector<glm::vec3> listPointInMission;
    glm::vec3 currentPoint{0};
    int indexNode = 0;
    engine::Ref<engine::Transform> HUD;

    void Init(const MissionCore::TaskPtr& value) override;
    void CallVehicle(float range);
    void MissionFailed();
    void CustomUpdateFunction();
    bool onCar() const;

protected:
    void FixedUpdate() override;

private:
    engine::Ref<CharacterControlEntity> _characterControlEntity;
    engine::Ref<EntityHealth> _entityHealth;
    engine::Ref<RenderHUDController> _hudController;
    bool ended_ = false;
    bool failAtStart_ = false;
};
