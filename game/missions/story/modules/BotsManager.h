#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/missions/story/StoryMissionTypes.h"

class EntityHealth;
class MissionSystem;
class NPCConfig;
class NPCGraphicData;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Spawns one enemy wave of pooled bots, one by one, at the spawn points, and tells how many
// still stand (their config's brain rushes them at the defended place). Bots are crowd agents that outlive the mission scene, so they are put away on
// every end and when this module goes.
class BotsManager : public engine::Component {
    GT_TYPE(BotsManager, engine::Component)
public:
    // A killed bot lies this long before it is put away (and stops counting as standing).
    static constexpr float kDeadBotLinger = 3;

    float timeDelaySpawn = 1;
    int maxNumberBot = 0;
    int numberOfCurrentBots = 0;
    std::vector<std::shared_ptr<NPCGraphicData>> graphicDatas;
    std::shared_ptr<NPCConfig> config;
    std::vector<engine::Ref<engine::Transform>> listOfPointsSpawnBot;
    std::vector<engine::Ref<engine::GameObject>> Bots;
    float botHpMultiply = 1;
    int index = 0;
    engine::RoutineHandle spawn;

    engine::Event<bool> OnSpawn;
    engine::Event<int, int> OnSetInforWave;

    void SpawnBot(bool isEnd);
    bool CheckEndCurrentWave();
    void ClearAllBot(MissionEndType type);
    void Initialize(int valueSetMaxNumberBot) { maxNumberBot = valueSetMaxNumberBot; }
    const std::vector<engine::Ref<engine::GameObject>>& GetListBots() const { return Bots; }
    void ClearEvent() { OnSetInforWave.Clear(); }
    // False (logged once) when the wave cannot place a bot: no look or no spawn point.
    bool CanSpawn();

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine SpawnRoutine();
    void PutAway(engine::GameObject& bot);
    void SetWaveHealth(EntityHealth& health) const;

    engine::Ref<MissionSystem> service_;
    std::vector<float> deadFor_;
    std::vector<bool> healthPending_;
    bool reported_ = false;
};
