/*
 * Decides which mission points show their markers. StartUp waits for the progress record, the
 * loaded service, the finished tutorial and the local player, then collects nearby points by type
 * in DicRegisterActive. Events only clear hasResult and timer through RequestRescan; FixedUpdate
 * later runs the pass, and ActiveRandomMission picks the points. A finished pass sets hasResult,
 * which stops further passes until the next request.
 */
#include "game/missions/side/ScanMissionAroundPlayer.h"

#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/missions/side/RegisterMission.h"

using MissionCore::ISystemOfMission;

GT_DEFINE_TYPE(ScanMissionAroundPlayer, "ScanMissionAroundPlayer") {
    t.Field("radiusScan", &ScanMissionAroundPlayer::radiusScan)
        .Field("layerMaskForScan", &ScanMissionAroundPlayer::layerMaskForScan)
        .Field("rescanInterval", &ScanMissionAroundPlayer::rescanInterval);
}

namespace {

// False while the store or its record is missing, so an unloaded profile counts as a tutorial not
// yet done.
bool TutorialDone() {
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    MissionTutorialProgress* record = store ? store->SubMissionTutorialProgress() : nullptr;
    return record && record->FinishGameplayTutorial;
}

bool Available(const engine::Ref<RegisterMission>& point) {
    const RegisterMission* p = point.Get();
    return p && p->canActive() && p->CanOffer();
}

}  // namespace

void ScanMissionAroundPlayer::Start() {
    StartRoutine(StartUp());
}

engine::Routine ScanMissionAroundPlayer::StartUp() {
    runUpdate = false;
    co_await engine::WaitUntil([] {
        AchievementRewardManager* store = AchievementRewardManager::Instance();
        return store && store->SubMissionTutorialProgress();
    });
    scannedColliders.fill(nullptr);
    co_await engine::WaitUntil([] {
        ISystemOfMission* service = ISystemOfMission::Instance();
        return service && service->isLoaded() && TutorialDone();
    });
    co_await engine::WaitUntil([] { return EntityManager::Local() != nullptr; });
    ISystemOfMission* service = ISystemOfMission::Instance();
    if (!service) co_return;
    service_ = service;
    service->OnUpdateMission.Add(this, &ScanMissionAroundPlayer::RescanAfterMissionCompleted);
    service->OnMissionFailed.Add(this, &ScanMissionAroundPlayer::MissionFailed);
    FindMissions();
    hadCurrentMission_ = service->HasAnyMissionActivated();
    if (!hadCurrentMission_) RequestRescan();
    // Set last: until then FixedUpdate does nothing, so no pass runs before the handlers and the
    // first search are in place.
    runUpdate = true;
}

void ScanMissionAroundPlayer::OnDestroy() {
    if (ISystemOfMission* service = service_.Get()) {
        service->OnUpdateMission.RemoveAll(this);
        service->OnMissionFailed.RemoveAll(this);
    }
    if (EntityHealth* health = playerHealth.Get()) health->OnDeathEvt().RemoveAll(this);
}

bool ScanMissionAroundPlayer::CanUpdate() const {
    if (!runUpdate || !TutorialDone()) return false;
    ISystemOfMission* service = ISystemOfMission::Instance();
    return service && !service->HasAnyMissionActivated();
}

void ScanMissionAroundPlayer::FixedUpdate() {
    // However the current mission clears (a finish, a reset, a job's end), the markers it hid
    // come back with a new pass.
    if (runUpdate) {
        ISystemOfMission* service = ISystemOfMission::Instance();
        const bool current = service && service->HasAnyMissionActivated();
        // Only the change from a current mission to none asks for a pass; asking on each step
        // without one would repeat passes endlessly.
        if (hadCurrentMission_ && !current) RequestRescan();
        hadCurrentMission_ = current;
    }
    if (!CanUpdate()) return;
    // Tried on each step that gets here, so a new health component is picked up once the old
    // reference is empty.
    if (!playerHealth) {
        Character* local = EntityManager::Local();
        if (!local) return;
        if (EntityHealth* health = local->CharacterHealth()) {
            playerHealth = health;
            health->OnDeathEvt().Add(this, &ScanMissionAroundPlayer::RescanAfterDeath);
        }
    }
    if (hasResult) return;
    if (timer > 0) {
        timer -= engine::Time::FixedDeltaTime();
        return;
    }
    timer = rescanInterval;
    // Searches again only while no point is known; otherwise passes reuse the collected lists.
    if (DicRegisterActive.empty()) FindMissions();
    ActiveRandomMission();
    hasResult = true;
}

// Takes at most kBufferSize colliders per search. Points are triggers, hence the Collide option,
// and one already listed is not added twice.
void ScanMissionAroundPlayer::FindMissions() {
    Character* local = EntityManager::Local();
    if (!local) return;
    const int n = engine::Physics::OverlapSphereNonAlloc(local->GetTransform().GetPosition(), radiusScan,
                                                         scannedColliders.data(), kBufferSize, layerMaskForScan,
                                                         engine::QueryTriggerInteraction::Collide);
    for (int i = 0; i < n; ++i) {
        engine::Collider* c = scannedColliders[static_cast<size_t>(i)];
        RegisterMission* point = c ? c->GetGameObject().GetComponent<RegisterMission>() : nullptr;
        if (!point || point->missionType() < 0) continue;
        auto& list = DicRegisterActive[point->missionType()];
        bool known = false;
        for (const auto& p : list) known |= p.Get() == point;
        if (!known) list.emplace_back(point);
    }
}

// Types are handled separately. With A used and B and C available, B is shown and the order is
// kept. With all three used, the list is shuffled, the colliders are enabled again and the first
// point that can be offered is shown.
void ScanMissionAroundPlayer::ActiveRandomMission() {
    for (auto& [type, list] : DicRegisterActive) {
        bool shown = false;
        for (const auto& point : list) {
            if (!Available(point)) continue;
            point->ActiveVisual(true);
            shown = true;
            break;
        }
        if (shown || list.empty()) continue;
        engine::RandomGenerator rng(shuffleSeed ? shuffleSeed()
                                                : static_cast<uint64_t>(engine::Clock::SystemNow().utcTicks));
        // Fisher-Yates from the back: for A, B, C, a draw of 0 at n = 3 gives C, B, A, then a draw
        // of 1 at n = 2 leaves it so.
        for (size_t n = list.size(); n >= 2; --n) {
            const size_t r = static_cast<size_t>(rng.Range(0, static_cast<int>(n)));
            std::swap(list[n - 1], list[r]);
        }
        for (const auto& point : list)
            if (RegisterMission* p = point.Get()) p->ActiveThisPoint();
        for (const auto& point : list) {
            if (!Available(point)) continue;
            point->ActiveVisual(true);
            break;
        }
    }
}

// Clearing hasResult alone would leave the pass waiting out the rescanInterval stored by the last
// one; zeroing timer lets it run on the next step that CanUpdate allows.
void ScanMissionAroundPlayer::RequestRescan() {
    hasResult = false;
    timer = 0;
}

void ScanMissionAroundPlayer::ForceRescan() { RequestRescan(); }

void ScanMissionAroundPlayer::RescanAfterDeath() { RequestRescan(); }

void ScanMissionAroundPlayer::MissionFailed(const std::string&) { RequestRescan(); }

// The pass waits for FixedUpdate, so it does not matter whether the finished point disables its
// collider before or after this call.
void ScanMissionAroundPlayer::RescanAfterMissionCompleted(const std::string&,
                                                          MissionCore::IMissionForm::Status status) {
    if (status == MissionCore::IMissionForm::Status::Finish) RequestRescan();
}
