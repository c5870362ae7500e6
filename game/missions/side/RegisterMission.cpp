/*
 * Runs a city mission point from start-up to the moment its mission is offered. StartUp checks the
 * asset, waits for the mission service, hides the marker and subscribes to the service's events.
 * The scan then shows the marker through ActiveVisual, and OnTriggerEnter hands the mission to the
 * service when the player walks in. Any registration or finish hides the marker again.
 */
#include "game/missions/side/RegisterMission.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/missions/side/GotoDestinationData.h"
#include "game/missions/side/KillTargetData.h"
#include "game/missions/side/SurvivalData.h"

using MissionCore::ISystemOfMission;

GT_DEFINE_TYPE(RegisterMission, "RegisterMission") {
    t.Field("mission", &RegisterMission::mission).Field("missionFX", &RegisterMission::missionFX);
}

// A null asset fails each cast and gives -1, like an asset of another kind; the scan skips points
// below 0 and groups the rest by this number.
int RegisterMission::GetMissionType(const MissionCore::DataOfMission* data) {
    if (dynamic_cast<const MissionCore::GotoDestinationData*>(data)) return 0;
    if (dynamic_cast<const MissionCore::KillTargetData*>(data)) return 1;
    if (dynamic_cast<const MissionCore::SurvivalData*>(data)) return 2;
    return -1;
}

bool RegisterMission::canActive() const {
    const engine::Collider* c = collider_.Get();
    return c && c->IsEnabled();
}

void RegisterMission::Start() {
    StartRoutine(StartUp());
}

engine::Routine RegisterMission::StartUp() {
    missionType_ = GetMissionType(mission.get());
    if (mission) missionId_ = mission->missionId;
    collider_ = GetGameObject().GetComponent<engine::Collider>();
    if (!mission) {
        refused_ = true;
        GT_CLOG_ERROR("mission point '" << GetGameObject().GetName() << "' has no mission asset; it stays hidden");
    } else if (missionType_ >= 0 && !mission->GenerateMission()) {
        // A trial record (these kinds draw nothing at random); the scan never shows other kinds.
        refused_ = true;
        GT_CLOG_ERROR("mission point '" << GetGameObject().GetName() << "' cannot make '" << missionId_
                                        << "'; it stays hidden");
    }
    // The type and the refusal are settled before this wait, since the events to subscribe to
    // belong to a service that may not exist yet.
    co_await engine::WaitUntil([] { return ISystemOfMission::Instance() != nullptr; });
    HideMarker();
    ISystemOfMission* service = ISystemOfMission::Instance();
    service_ = service;
    service->OnUpdateMission.Add(this, &RegisterMission::SetStatus);
    service->OnRegisterMission.Add(this, &RegisterMission::TurnOffThisObj);
}

void RegisterMission::OnDestroy() {
    // Detaches from the service that was subscribed to; the reference is empty if the point goes
    // before StartUp got that far.
    if (ISystemOfMission* service = service_.Get()) {
        service->OnUpdateMission.RemoveAll(this);
        service->OnRegisterMission.RemoveAll(this);
    }
}

void RegisterMission::HideMarker() {
    if (engine::GameObject* fx = missionFX.Get(); fx && fx->ActiveSelf()) fx->SetActive(false);
    isActive = false;
}

void RegisterMission::ActiveVisual(bool value) {
    engine::GameObject* fx = missionFX.Get();
    if (!fx || fx->ActiveSelf() == value) return;
    // A point that cannot make its mission is never offered.
    if (value && refused_) return;
    fx->SetActive(value);
    isActive = value;
}

void RegisterMission::ActiveThisPoint() {
    if (engine::Collider* c = collider_.Get()) c->SetEnabled(true);
}

// With points A and B, a finish of A hides both markers but disables only A's collider, so B can
// be shown by the next pass.
void RegisterMission::SetStatus(const std::string& id, MissionCore::IMissionForm::Status status) {
    if (status != MissionCore::IMissionForm::Status::Finish) return;
    HideMarker();
    if (id == missionId_)
        if (engine::Collider* c = collider_.Get()) c->SetEnabled(false);
}

void RegisterMission::TurnOffThisObj(const std::string&) {
    HideMarker();
}

void RegisterMission::OnTriggerEnter(engine::Collider& other) {
    if (!isActive) return;
    if (!other.GetGameObject().CompareTag("Player")) return;
    auto* control = other.GetGameObject().GetComponent<CharacterControlEntity>();
    if (!control || control->IsControlEntity()) return;
    ISystemOfMission* service = ISystemOfMission::Instance();
    if (!service || !mission) return;
    // A mission the service already holds is offered again without making a second record.
    if (!service->HasMission(missionId_)) {
        MissionCore::MissionPtr record = mission->GenerateMission();
        if (!record) {
            refused_ = true;
            HideMarker();
            return;
        }
        service->AddMission(record);
        // AddMission may not take the record; the notice goes out only for an id the service
        // knows.
        if (!service->HasMission(missionId_)) return;
    }
    service->NoticeForRegisterMission(missionId_);
}
