/*
 * Builds a person who can really enter vehicles, plus two recorders for the parties an entry deals
 * with. MakeRider creates and links the components, then registers the object so that it has an
 * id. RecordingDriver logs who displaced it, and RecordingAnimator logs clips, speeds and one
 * layer weight. A test runs an entry and then reads these logs.
 */
#pragma once
#include <string>
#include <vector>

#include "VehicleTestUtil.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/ICoreAnimator.h"
#include "game/vehicles/InteractiveDriver.h"

namespace vehicles_test {

// A person with the real interactor and vehicle entry.
struct Rider {
    engine::GameObject* go = nullptr;
    Character* character = nullptr;
    EntityHealth* health = nullptr;
    CharacterInteractor* interactor = nullptr;
    CharacterControlEntity* entry = nullptr;
};

inline Rider MakeRider(engine::World& w, EntityManager& registry, const std::string& name, bool local,
                       glm::vec3 position = glm::vec3(-3, 0, 0)) {
    Rider r;
    {
        // The inner scope closes the batch once the character's links are set and before the id is
        // requested.
        engine::CreationBatch batch(w);
        r.go = w.CreateObject(name);
        r.go->GetTransform().SetPosition(position);
        r.character = r.go->AddComponent<Character>();
        r.health = r.go->AddComponent<EntityHealth>();
        r.health->MaxHP = 100;
        r.interactor = r.go->AddComponent<CharacterInteractor>();
        r.entry = r.go->AddComponent<CharacterControlEntity>();
        r.character->_characterInteractor = r.interactor;
        r.character->_health = r.health;
    }
    // The registry writes the id through this variable. It is copied to the character because
    // tests compare thief and next-driver ids with character->id.
    int id = 0;
    registry.RequestID(r.go, id);
    r.character->id = id;
    r.character->IsLocal = local;
    return r;
}

// A traffic driver stand-in: records being thrown out.
class RecordingDriver : public InteractiveDriver {
public:
    // Stays -1 until a test registers the object and lets the registry write here.
    int driverId = -1;
    // Gains an element per release, so a driver thrown out twice shows up as a longer list.
    std::vector<int> releasedFor;
    int DriverID() const override { return driverId; }
    void OnReleaseDriver(const glm::vec3&, int nextDriverId) override { releasedFor.push_back(nextDriverId); }
    void OnSetDriverToVehicle(VehicleInteractive*) override {}
};

// Records what the entry graphics ask of the animator.
class RecordingAnimator : public engine::Component, public ICoreAnimator {
public:
    std::vector<float> speeds;
    std::vector<std::string> calls;
    // Starts at 1, so reading 0 later proves that the layer was cleared.
    float layer3 = 1;
    void Initialize() override {}
    void SetAttackValue(bool, int) override {}
    void SetAttackSpeed(float) override {}
    void SetRechargeValue(bool) override {}
    void SetIdleWeaponValue(bool) override {}
    void SetMoveBlendValue(float, float, float) override {}
    void SetSprintValue(bool) override {}
    void SetGroundValue(bool) override {}
    void SetGetUp(bool) override {}
    void UpdateJumpValue(JumpStage, float) override {}
    void SetHitTrigger(float) override {}
    void PlayEnterSequence(bool hijack) override { calls.push_back(hijack ? "enter hijack" : "enter"); }
    void PlayExitSequence() override { calls.push_back("exit"); }
    void SetSpeedMultiplier(float s) override { speeds.push_back(s); }
    void GatherVehicleData(VehicleType t) override {
        calls.push_back(t == VehicleType::CAR ? "car" : "bike");
    }
    void PlayAccelerate(bool) override {}
    void ResetParam() override {}
    void SetTargetLayerWeight(int layer, float w) override {
        if (layer == 3) layer3 = w;
    }
    void UpdateLayerWeight(int, float) override {}
    // Layers other than 3 read 0 even after being set, as their weights are not stored.
    float LayerWeight(int layer) const override { return layer == 3 ? layer3 : 0; }
};

}  // namespace vehicles_test
