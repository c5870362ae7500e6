#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/missions/side/CreatorMission.h"
#include "game/npc/brain/MachineStatusState.h"

class EntityHealth;
class NPCConfig;
class PedestrianAgent;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Plays a kill-target task: a bot from the mission pool attacks the player and patrols the task's
// points under a marker; its death is the task done, the player's death resets the mission. The
// police are switched as the task says and put back as they were however the task ends.
class KillTargetTracker : public engine::Component, public CreatorMission::ITracker {
    GT_TYPE(KillTargetTracker, engine::Component)
public:
    struct BotProfiles {
        GT_RECORD(BotProfiles)
    public:
        std::string SkinAvatar;
        engine::TemplateRef SkinBot;
    };

    float updateRate = 30;
    float timeSinceLastUpdate = 0;
    std::vector<BotProfiles> _botProfiles;
    engine::TemplateRef HUD;
    std::shared_ptr<NPCConfig> config;
    bool IsDrop = false;

    engine::TemplateRef customSkinBot;
    std::string customSkinAvatar;
    MachineStatusState _machineStatus;
    engine::Ref<engine::Transform> hud;
    engine::Ref<PedestrianAgent> bot;
    engine::Ref<EntityHealth> healthTarget;
    bool isEndTask = false;

    void Init(const MissionCore::TaskPtr& value) override;
    void CustomUpdateFunction();
    void AddHUD(engine::Transform* target);
    void MissionFailed();
    // The profile a draw picks: [0, n).
    int DrawProfile();

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine SetupStateForBot(glm::vec3 spawnPoint);
    void RestorePolice();
    void Fail(const char* why);

    engine::Ref<EntityHealth> playerHealth;
    bool policeKnown_ = false;
    bool failAtStart_ = false;
    bool targetDied_ = false;
    bool policeWasActive_ = false;
};
