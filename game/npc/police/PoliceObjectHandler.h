#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/npc/pedestrians/PedestrianAgentData.h"
#include "game/npc/police/IPoliceObjectHandler.h"

namespace engine {
class Transform;
}
class AIAutoDrive;
class Character;
class NPCConfig;
class NPCGraphicData;
class PedestrianAgent;
class PedestrianPoolingManager;

// Everything the police put into the world: a pool of police cars made in advance, the officers
// taken from the pedestrian pool, and the lists of officers in the chase. Nothing is destroyed
// during play: cars and officers are deactivated and handed out again.
class PoliceObjectHandler : public engine::Component, public IPoliceObjectHandler {
    GT_TYPE(PoliceObjectHandler, engine::Component)
public:
    engine::TemplateRef policeCar;
    int vehicleSize = 0;
    int activePoliceCount = 0;
    engine::Ref<engine::Transform> testPosition;
    int defaultAgentType = 0;
    int defaultPoliceState = 0;
    std::shared_ptr<NPCGraphicData> data;
    std::shared_ptr<NPCConfig> policePedBehavior;

    // A police car for a wave, reset and registered as in use; the pool grows by one when every
    // car is out. Null (logged) when the template makes no car.
    AIAutoDrive* GetAvailableAutoDrive();
    void AddVehicleInUse(AIAutoDrive* vehicle);
    // An officer for the record, still inactive; any removal handler of its previous life is gone.
    PedestrianAgent* GetAvailablePolice(const PedestrianAgentData& record);

    // Scripted police: a car that drives to target with a seated officer who stays inside, and
    // an officer on foot that counts for none of the chase lists.
    AIAutoDrive* SetPoliceCarAtPoint(const glm::vec3& position, const glm::quat& rotation, Character* target);
    PedestrianAgent* SetPoliceAtPoint(const glm::vec3& position, const glm::quat& rotation);
    // For developers: a scripted car at testPosition.
    void Test();
    // Empties the car's seat; an officer seated there goes back to the pool's idle agents.
    static void ReleaseDriver(AIAutoDrive& car);

    Character* Target() const { return character_.Get(); }
    int TargetId() const;
    int ActiveVehicleCount() const override { return static_cast<int>(vehicleInUse_.size()); }
    const std::vector<engine::Ref<AIAutoDrive>>& VehicleList() const { return vehicleList_; }
    const std::vector<engine::Ref<AIAutoDrive>>& VehicleInUse() const { return vehicleInUse_; }
    const std::vector<engine::Ref<AIAutoDrive>>& ActiveAutoDriveList() const { return activeAutoDriveList_; }
    const std::vector<engine::Ref<PedestrianAgent>>& ActiveAgent() const { return activeAgent_; }
    // Removal handlers attached to wave officers.
    size_t WatchedCount() const { return watches_.size(); }

    std::vector<engine::Ref<engine::GameObject>>& ActivePoliceList() override { return activePoliceList_; }
    std::vector<engine::Ref<engine::GameObject>>& ActivePolicePedList() override { return activePolicePedList_; }
    int ActivePoliceCount() const override { return activePoliceCount; }
    void SetActivePoliceCount(int count) override { activePoliceCount = count < 0 ? 0 : count; }
    void AddPolice(engine::GameObject& police) override;
    void RemoveVehicle(int remainsVehicleWanted) override;
    void ResetActiveList() override;
    bool IsPoliceAround(engine::GameObject& character) override;
    void SetTarget(Character* target) override;
    int PoliceSkinRuntimeID() const override;
    const NPCConfig* PolicePedBehavior() const override { return policePedBehavior.get(); }
    std::vector<engine::GameObject*> GetNearestCars(const glm::vec3& position, float maxDistance) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    AIAutoDrive* MakeCar();
    void BuildPool();
    void Unwatch(uint64_t key);
    void UnwatchAll();
    PedestrianAgent* ScriptedOfficer(const glm::vec3& position);

    struct Watch {
        engine::Ref<engine::Component> entity;
        engine::Event<int>::Token token = 0;
    };

    engine::Ref<Character> character_;
    engine::Ref<PedestrianPoolingManager> poolingManager_;
    std::vector<engine::Ref<AIAutoDrive>> vehicleList_;
    std::vector<engine::Ref<AIAutoDrive>> activeAutoDriveList_;
    std::vector<engine::Ref<PedestrianAgent>> activeAgent_;
    std::vector<engine::Ref<engine::GameObject>> activePoliceList_;
    std::vector<engine::Ref<engine::GameObject>> activePolicePedList_;
    std::vector<engine::Ref<AIAutoDrive>> vehicleInUse_;
    std::map<uint64_t, Watch> watches_;
    bool poolBuilt_ = false;
};
