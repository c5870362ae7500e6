#pragma once
#include <map>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/npc/police/CrimeRating.h"
#include "game/npc/police/CrimePointReduction.h"
#include "game/npc/police/PoliceResponse.h"
#include "game/npc/police/PoliceSystemConfig.h"
#include "game/npc/police/PoliceTeleportation.h"

class Character;
class IPoliceObjectHandler;
class NPCBrainStateMachine;
namespace engine {
class GameObject;
}

// The gameplay scene's owner of the player's crime points and wanted rating: crimes raise the
// points, decay lowers them, each rating change loads that rating's limits and calls a wave.
class PoliceManager : public engine::Component {
    GT_TYPE(PoliceManager, engine::Component)
public:
    struct Countdown {
        GT_RECORD(Countdown)
    public:
        float DefaultTime = 0;
        float CurrentTime = 0;
    };
    struct PoliceSystemStatus {
        GT_RECORD(PoliceSystemStatus)
    public:
        int Point = 0;
        int MinPoint = 0;
        float HotspotRadius = 0;
        int MaxVehicleWanted = 0;
        int MaxPoliceWanted = 0;
        int MaxPolicePedWanted = 0;
        bool SharedVision = false;
        float MaxVisionDistance = 0;
        float MaxCullingDistance = 0;
        Countdown WaveCountdown;
    };

    static constexpr int MinPoliceInCar = 2;
    static constexpr int MaxPoliceInCar = 4;

    std::shared_ptr<PoliceSystemConfig> config;
    std::shared_ptr<PoliceTeleportationLibrary> teleportationLibrary;
    Countdown teleportationCooldown;
    std::shared_ptr<CrimePointReductionLibrary> crimePointReductionLibrary;
    PoliceSystemStatus stats;
    engine::Ref<engine::Transform> Hotspot;
    std::vector<std::shared_ptr<PoliceResponse>> responses;
    Countdown hotspotTeleportationCountdown;
    Countdown intervalUpdateChecking;
    bool debugMode = false;
    bool IsActive = false;

    // Raised on every rating change and by the resets that clear the rating.
    engine::Event<CrimeRating> CrimeRatingChangeEvent;

    static PoliceManager* Instance();

    CrimeRating CurrentRating() const { return currentRating_; }
    PoliceSystemStatus PoliceSystemStats() const { return stats; }
    // The object handler on this object or a parent; null until one exists.
    IPoliceObjectHandler* Handler() const;
    // Installs the handler explicitly (a handler elsewhere in the scene).
    void SetHandler(engine::Component* handler) { handler_ = handler; }
    Character* Player() const { return character_.Get(); }
    bool IsPlayerAroundHotspot() const;
    bool IsPlayerOnVehicle() const;
    // False when the rating table was empty: the manager then ignores crimes and skips the frame.
    bool IsConfigured() const { return configured_; }

    void Initialize(Character* player);
    void ResetCurrentRating(Character* player);
    void RestartSystem() { stats.Point = 0; }
    void ResetCrimePoint();
    void ReducePoint(int reductionPoint);
    // The frame's rules; Update calls it with the frame time.
    void Tick(float deltaTime);

    bool ShouldPolicePedJoinToBattlefield(const glm::vec3& policePosition) const;
    void AssignPolicePedToBattlefield(engine::GameObject& policePed);
    void AssignPoliceToBattlefield(engine::GameObject& police);
    void EnablePoliceLOD(engine::GameObject& police, bool isEnabled);
    bool IsTracked(int id) const;
    // Sends the current rating's wave now.
    void CallWave() { CallANewPolice(); }
    // Waves dispatched since the scene loaded.
    int WavesCalled() const { return wavesCalled_; }
    size_t TrackedCount() const { return visionDict_.size(); }

    bool IsPolice(int runtimeId) const;
    void LoadPreEquipWeapon(Character& character) const;

    using SpawnRanking = std::vector<std::pair<glm::vec3, float>>;
    // Appends the current zone's car spawn points whose path to the player is longer than
    // minDistance and at most maxDistance: behind the view first, then in front, each by
    // ascending length. Nothing without a current zone.
    void GetVehicleSpawnPoints(SpawnRanking& fetchedSpawnPoints, const glm::vec3& playerPosition, float minDistance,
                               float maxDistance, const glm::vec3& forward) const;
    static void RankSpawnPoints(SpawnRanking& out, const std::vector<glm::vec3>& points,
                                const glm::vec3& playerPosition, float minDistance, float maxDistance,
                                const glm::vec3& forward);
    // Less than 80 degrees off forward.
    static bool IsInFrontOfPlayer(const glm::vec3& targetPosition, const glm::vec3& playerPosition,
                                  const glm::vec3& forward);
    // The officer wave of a response with two officers.
    void ExecuteResponse(PoliceResponse& response);

    void TestLow() { AddPoint(20); }
    void TestMedium() { AddPoint(100); }
    void TestHigh() { AddPoint(150); }
    void TestExtreme() { AddPoint(200); }
    void TestWanted() { AddPoint(250); }

    void AddPoint(int added);
    void MoveHotspotPoint(const glm::vec3& target);
    bool IsTeleportationOnCooldown() const { return teleportationCooldown.CurrentTime > 0; }
    void UpdateSharedVision();
    void UpdatePoliceCullingDistance();
    void UpdateHospotPosition(float deltaTime);
    void RemoveCarAndPolice(bool forceRemove);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ValidateCrimePoint(int point);
    void ApplyResponse(CrimeRating rating);
    void CallANewPolice();
    void AddVisionTracker(int id, NPCBrainStateMachine* brain);
    void RemoveVisionTracker(int id);
    // One removal handler per assignment: an earlier one of the same officer is dropped first.
    void WatchRemoval(engine::GameObject& officer, bool streetOfficer);
    void Unwatch(uint64_t key);
    void RemoveOfficer(engine::GameObject& officer);
    void Award(CrimeActivityType type);
    bool IsPlayer(int id) const;
    void NoHandlerOnce() const;

    void OnKill(int killer, int victim);
    void OnHitPolice(int attacker);
    void OnVehicleDestroy(int attacker, int vehicle);
    void OnVehicleTheft(int vehicle, int thief);
    void OnVehicleHit(int vehicle, int victim);

    CrimeRating currentRating_ = CrimeRating::NONE;
    engine::Ref<Character> character_;
    engine::Ref<engine::Component> handler_;
    std::vector<std::pair<CrimeRating, int>> crimeRatingDict_;
    std::map<CrimeActivityType, int> crimePointDict_;
    std::map<CrimeRating, std::shared_ptr<PoliceResponse>> responseDict_;
    std::vector<std::pair<int, engine::Ref<NPCBrainStateMachine>>> visionDict_;
    struct Watch {
        engine::Ref<engine::Component> entity;
        engine::Event<int>::Token token = 0;
    };
    std::map<uint64_t, Watch> removalWatch_;
    std::set<CrimeActivityType> unpricedLogged_;
    std::set<CrimeRating> unansweredLogged_;
    mutable bool noHandlerLogged_ = false;
    int wavesCalled_ = 0;
    bool configured_ = false;
    bool initialized_ = false;
};
