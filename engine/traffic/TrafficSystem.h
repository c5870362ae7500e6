#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/traffic/LaneGraph.h"

namespace engine {

class Camera;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
class ITrafficVehicleListener;

struct TrafficTemplate {
    GT_RECORD(TrafficTemplate)
public:
    TemplateRef vehicle;
    float weight = 1;
};

// City traffic: a pool of cars made from weighted templates, kept at `count` around the anchor.
// Each car is a kinematic body moved along the lane graph every physics step. Cars keep a time
// and distance gap, take junction paths that cross one at a time in the order they arrived, and
// brake for anything on the obstacle layers ahead. A car appears only out of view in the spawn
// ring and goes back to the pool only while culled beyond the despawn radius.
class TrafficSystem : public Component {
    GT_TYPE(TrafficSystem, Component)
public:
    enum class CarState { Pooled, Driving, Stopped, Leaving };
    struct Car {
        Ref<GameObject> object;
        Ref<Rigidbody> body;
        Ref<Component> listener;
        int templateIndex = 0;
        CarState state = CarState::Pooled;
        int segment = -1;
        float s = 0;
        // The planned next segment at the end of this one.
        int next = -1;
        float speed = 0;
        float throttle = 0;
        float brake = 0;
        int band = -1;
        // Junction segment this car holds (driving it or just left it), -1 for none.
        int holding = -1;
        // Step at which the car started waiting for its junction; -1 while not waiting.
        int64_t waitingSince = -1;
        // Physics steps spent at a standstill while driving.
        int stillSteps = 0;
    };
    struct Drive {
        float speed = 0;
        float maxSpeed = 0;
        float throttle = 0;
        float brake = 0;
    };

    static TrafficSystem* Instance() { return SceneSingleton<TrafficSystem>::Instance(); }

    std::string lanes = "navigation/city/TrafficLanes.json";
    Ref<Transform> anchor;
    // The view cars must not appear or vanish in; none: nothing is in view.
    Ref<Camera> viewCamera;
    std::vector<TrafficTemplate> templates;
    int count = 40;
    float spawnRadiusMin = 60;
    float spawnRadiusMax = 160;
    float despawnRadius = 200;
    // Metres per second.
    int speedLimit = 12;
    uint32_t obstacleLayers = 0;
    float carLength = 4.6f;
    float minGap = 6.0f;
    float timeGap = 2.0f;
    float acceleration = 3.0f;
    float deceleration = 8.0f;

    // Loads the lanes and starts the traffic; later calls do nothing. False when the lanes fail
    // to load (logged once): the scene then runs without traffic.
    bool Initialize();
    bool IsInitialized() const { return initialized_; }
    bool IsRunning() const { return running_; }
    // The lanes of a system built in code (tests); replaces `lanes`.
    void SetLaneGraph(LaneGraph graph);
    const LaneGraph& Graph() const { return graph_; }

    // The car holds still where it is until removed.
    void StopDriving(GameObject* vehicle);
    // Takes the car out of traffic and back to the pool; a car already leaving or pooled is left.
    void RemoveVehicle(GameObject* vehicle);
    // The collider no longer counts as an obstacle (a person who died).
    void OnColliderRemoved(Collider* collider);
    // The car's distance band as the game's culling reports it (-1: culled).
    void SetBand(GameObject* vehicle, int band);
    Drive GetDrive(const GameObject* vehicle) const;
    bool IsTrafficCar(const GameObject* vehicle) const { return carIndex_.contains(vehicle); }

    // Place a car by hand (tests, benchmarks): from the pool or newly made; null when none.
    GameObject* SpawnAt(int segment, float s, int templateIndex = 0);
    // One traffic step of length dt (the physics step runs it).
    void Step(float dt);

    const std::vector<Car>& Cars() const { return cars_; }
    int ActiveCount() const;
    int64_t StepCount() const { return stepCount_; }

protected:
    void FixedUpdate() override;

private:
    int PickTemplate() const;
    GameObject* Take(int templateIndex, int& carIndex);
    void Place(Car& car, int carIndex, int segment, float s);
    void Pool(int carIndex);
    void Leave(Car& car, int carIndex);
    void Unlink(Car& car, int carIndex);
    void Enter(Car& car, int carIndex, int segment, float s);
    int ChooseNext(int segment) const;
    void IndexLanes();
    void TrySpawns();
    void Despawns();
    void Advance(Car& car, int carIndex, float dt);
    float LeaderGap(const Car& car, int carIndex, float lookAhead) const;
    float ObstacleGap(const Car& car, const glm::vec3& position, const glm::vec3& forward, float length) const;
    bool TryReserve(Car& car, int carIndex, int junction);
    bool InView(const glm::vec3& position, float radius) const;
    bool Crowded(const glm::vec3& position) const;
    Car* Find(const GameObject* vehicle);

    LaneGraph graph_;
    bool hasGraph_ = false;
    bool initialized_ = false;
    bool running_ = false;
    std::vector<int> laneSegments_;
    std::vector<Car> cars_;
    std::unordered_map<const GameObject*, int> carIndex_;
    // Cars on each segment, in no particular order.
    std::vector<std::vector<int>> onSegment_;
    // Per junction segment: the car holding it, or -1.
    std::vector<int> holder_;
    std::vector<Ref<Collider>> removedColliders_;
    int64_t stepCount_ = 0;
};

}  // namespace engine
