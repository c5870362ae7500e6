#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/npc/pedestrians/PedestrianAgentData.h"

class PedestrianCrowdAreaSetting;
class PedestrianSystem;

// The authored crowd of one destination (a gym's talking groups, a club's door guards): its
// slots become pedestrian records streamed around the player each physics step, or around a
// destination intro's camera while the intro runs.
class DestinationController : public engine::Component {
    GT_TYPE(DestinationController, engine::Component)
public:
    std::shared_ptr<PedestrianCrowdAreaSetting> areaSetting;
    std::string boundingDestinationID;
    std::string addictiveSceneLoad;

    std::vector<PedestrianAgentData>& Data() { return agentData_; }
    bool IsInitialized() const { return isInitialized_; }
    bool OnUpdate() const { return onUpdate_; }
    void SetOnUpdate(bool value) { onUpdate_ = value; }

    // One streaming pass over the crowd's records against `target`, with the crowd's radii.
    void UpdateAgentDistance(engine::Transform* target);
    void ResetController();

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    bool TryInitialize();
    void OnTeleport(const std::string& id);

    std::vector<PedestrianAgentData> agentData_;
    // Held once found: a scene without its pedestrian system must not be searched every step.
    engine::Ref<PedestrianSystem> system_;
    bool isInitialized_ = false;
    bool onUpdate_ = false;
    bool reportedNoAsset_ = false;
};
