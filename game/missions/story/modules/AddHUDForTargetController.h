/*
 * Holds what a mission target needs: the number of bots, their look and config, the spawn and
 * patrol points, and references to the placed bots, the marker and the target's health. Placement
 * is a routine started apart from the fixed-step work, so code that reads the bot references must
 * cope with them being unset.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/npc/brain/MachineStatusState.h"

// Declared rather than included, since this header uses these types only through Ref, shared_ptr,
// pointers and references; code that calls into them needs their full headers.
class EntityHealth;
class MissionSystem;
class NPCBrainStateMachine;
class NPCConfig;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Places a mission's bots at its spawn points, floats a marker over the first (the target) and
// ends the mission when the target dies. Its bots walk the patrol points.
class AddHUDForTargetController : public engine::Component {
    GT_TYPE(AddHUDForTargetController, engine::Component)
public:
    static constexpr float kMarkerHeight = 2;
    static constexpr float kClosePlayer = 3;

    int maxNumberBot = 1;
    bool spawnCustomBot = false;
    engine::TemplateRef customSkinBot;
    std::string customSkinAvatar;
    engine::Ref<MissionSystem> _missionSystem;
    int index = 0;
    engine::Ref<engine::GameObject> HUD;
    // Shared ownership keeps the config alive for as long as this component holds it.
    std::shared_ptr<NPCConfig> config;
    std::vector<engine::Ref<engine::Transform>> listOfPointsSpawnBot;
    std::vector<engine::Ref<engine::Transform>> listOfPointsPatrol;
    bool IsDrop = false;
    bool IsBotImmortal = false;
    bool UnloadAfterKillTarget = false;
    engine::Ref<engine::Transform> startPoint;

    // Held by value, which is why its header is included above instead of a forward declaration.
    MachineStatusState _machineStatus;
    std::vector<engine::Ref<engine::GameObject>> Bots;
    engine::Ref<engine::GameObject> bot;
    engine::Ref<engine::Transform> currentBotTransform;
    bool flagEnd = false;
    engine::Ref<EntityHealth> healthTarget;
    engine::Ref<NPCBrainStateMachine> brain;

    // Null until a bot is set, so callers must test the result.
    engine::GameObject* currentBot() const { return bot.Get(); }
    engine::Transform* lastPoint() const;
    // Takes a reference, so the caller has to rule out a null transform first.
    void AddHUD(engine::Transform& t);
    bool IsClosePlayer() const;
    void HoldToWaitPlayer(bool value);
    void RemoveCustomBot(float delayTime);
    bool IsHoldingBot() const { return holding_; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // Objects looked up before a wait in a routine may be gone after it and need a fresh test.
    engine::Routine Place();
    void Walk(engine::GameObject& walker, size_t botIndex);

    std::vector<int> nextPatrol_;
    bool holding_ = false;
};
