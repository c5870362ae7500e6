/*
 * Turns the authored slots of a crowd asset into pedestrian records, then passes them to the
 * pedestrian system to be streamed by distance. Start tries the build and Update repeats it until
 * the asset and an initialized system are both there. From then on FixedUpdate streams around the
 * local character, unless onUpdate_ is set.
 */
#include "game/npc/pedestrians/DestinationController.h"

#include "engine/core/Log.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/pedestrians/PedestrianCrowdAreaSetting.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/pedestrians/PedestrianSystem.h"

GT_DEFINE_TYPE(DestinationController, "DestinationController") {
    t.Field("areaSetting", &DestinationController::areaSetting)
        .Field("boundingDestinationID", &DestinationController::boundingDestinationID)
        .Field("addictiveSceneLoad", &DestinationController::addictiveSceneLoad);
}

void DestinationController::Start() {
    GameWorldEvent::OnTeleportEvent.AddOnce(this, &DestinationController::OnTeleport);
    TryInitialize();
}

void DestinationController::OnDestroy() {
    GameWorldEvent::OnTeleportEvent.RemoveAll(this);
}

void DestinationController::Update() {
    if (!isInitialized_) TryInitialize();
}

// Returns false as long as something is missing, and Update then tries again on the next frame.
// The records are built only once, since isInitialized_ ends the retries.
bool DestinationController::TryInitialize() {
    if (!areaSetting) {
        // Update comes back here every frame without an asset, so the flag keeps the error to one
        // line.
        if (!reportedNoAsset_) GT_CLOG_ERROR("destination '" << boundingDestinationID << "' has no crowd asset: no crowd here");
        reportedNoAsset_ = true;
        return false;
    }
    PedestrianSystem* system = PedestrianSystem::Instance();
    if (!system || !system->IsInitialized()) return false;
    system_ = system;
    const PedestrianPoolingManager* pool = system->PoolingManager();
    std::vector<PedestrianAgentData> agentList;
    int slotIndex = 0;
    for (const CrowdAreaSetting& crowd : areaSetting->Crowds)
        for (const PedestrianInfoData& slot : crowd.PedestrianData) {
            // Numbers the slots across all crowds and counts skipped ones too: after a first crowd
            // of 3 slots, the second crowd's first slot is 3.
            const int index = slotIndex++;
            // A slot the pool cannot dress or start would never spawn: say so once, here.
            const char* problem = slot.GraphicIndex == -1                        ? "has an unresolved skin (-1)"
                                  : pool && !pool->HasSkin(slot.GraphicIndex)    ? "names a skin the pool lacks"
                                  : pool && !pool->HasState(slot.InitStateIndex) ? "names a state the pool lacks"
                                                                                 : nullptr;
            // A bad slot is left out on its own and the rest of the crowd is still built. Without
            // a pool only the -1 check applies.
            if (problem) {
                GT_CLOG_ERROR("destination '" << boundingDestinationID << "', slot " << index << " " << problem
                                              << " (skin " << slot.GraphicIndex << ", state " << slot.InitStateIndex
                                              << "): skipped");
                continue;
            }
            PedestrianAgentData record;
            record.AgentTypeID = slot.GraphicIndex;
            // Both states start equal, so a fresh record's last state is its authored one.
            record.InitStateID = record.LastStateID = slot.InitStateIndex;
            record.CrowdIndex = static_cast<int>(slot.CrowdType);
            record.AgentLastPos = slot.Position;
            record.AgentLastRot = slot.Rotation;
            agentList.push_back(record);
        }
    // The list replaces agentData_ only when it is complete, just before isInitialized_ allows
    // streaming.
    agentData_ = std::move(agentList);
    isInitialized_ = true;
    return true;
}

void DestinationController::FixedUpdate() {
    // While onUpdate_ is set this step stands back, so another caller can stream the same records
    // around its own target through UpdateAgentDistance.
    if (!isInitialized_ || onUpdate_) return;
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!local || !system_.Get()) return;
    UpdateAgentDistance(&local->GetTransform());
}

// Works with whatever target it is given. It does nothing before system_ is found, so it may be
// called before initialization.
void DestinationController::UpdateAgentDistance(engine::Transform* target) {
    PedestrianSystem* system = system_.Get();
    if (!system || !areaSetting) return;
    system->UpdateAgentDistance(agentData_, target, areaSetting->activeDistance, areaSetting->closeDistance);
}

// The records are built once and kept: a reset leaves the crowd as it stands.
void DestinationController::ResetController() {}

void DestinationController::OnTeleport(const std::string& id) {
    if (id == boundingDestinationID) ResetController();
}
