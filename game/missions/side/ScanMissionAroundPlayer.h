#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/missions/side/ISystemOfMission.h"

class EntityHealth;
class MissionTutorialProgress;
class RegisterMission;
namespace engine {
class Collider;
}

// Shows at most one mission point per mission type around the player: the first still available
// one, or, once all of a type are used, the first of a fresh random order of them all. Passes run
// on physics steps after a rescan request, never while a mission is current or before the
// gameplay tutorial is finished.
class ScanMissionAroundPlayer : public engine::Component {
    GT_TYPE(ScanMissionAroundPlayer, engine::Component)
public:
    static constexpr int kBufferSize = 30;

    float radiusScan = 0;
    uint32_t layerMaskForScan = 0;
    float rescanInterval = 0;

    std::map<int, std::vector<engine::Ref<RegisterMission>>> DicRegisterActive;
    float timer = 0;
    bool hasResult = false;
    bool runUpdate = false;

    // The reshuffle's seed; the clock unless a test sets it.
    static inline std::function<uint64_t()> shuffleSeed;

    void ForceRescan();
    void RescanAfterDeath();
    void MissionFailed(const std::string& id);
    void RescanAfterMissionCompleted(const std::string& id, MissionCore::IMissionForm::Status status);

    bool CanUpdate() const;
    void FindMissions();
    void ActiveRandomMission();

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    void RequestRescan();

    std::array<engine::Collider*, kBufferSize> scannedColliders{};
    engine::Ref<EntityHealth> playerHealth;
    engine::Ref<MissionCore::ISystemOfMission> service_;
    bool hadCurrentMission_ = false;
};
