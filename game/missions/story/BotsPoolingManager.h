#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class NPCConfig;
class PedestrianAgent;
namespace engine {
class GameObject;
}

// Hands out mission bots: pedestrians from the crowd's pool with a random or a given look, or
// new copies of the agent template in a custom skin. Bots come back inactive; the caller places
// and activates them.
class BotsPoolingManager : public engine::Component {
    GT_TYPE(BotsPoolingManager, engine::Component)
public:
    static BotsPoolingManager* Instance();

    int maxNumberBot = 0;
    engine::TemplateRef agentTemplate;
    // The skin copy made by the last custom-skin spawn.
    engine::Ref<engine::GameObject> graphic;

    const std::vector<engine::Ref<PedestrianAgent>>& Agents() const { return agentArr; }

    // Null (with a log line) while the crowd's pool is not there.
    engine::GameObject* GetPooledObject(const NPCConfig& config);
    // Drops nothing at random when killed.
    engine::GameObject* SpawnBotCustom(const NPCConfig& config, const engine::TemplateRef& customSkin);
    PedestrianAgent* SpawnBotCustom(const NPCConfig& config, const std::string& id);

protected:
    void Start() override;

private:
    // Reset, attributes, brain state outside the crowd's updates.
    static void Prepare(PedestrianAgent& agent, const NPCConfig& config);

    std::vector<engine::Ref<PedestrianAgent>> agentArr;
};
