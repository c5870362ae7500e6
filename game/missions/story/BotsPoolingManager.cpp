/*
 * Supplies mission bots in two ways. Pooled agents come from PedestrianPoolingManager, at random
 * or by id, and go through Prepare; custom-skin bots are instantiated from agentTemplate under
 * this object, dressed and configured here, then switched off. A failure to get an agent is logged
 * and returned as null, so callers must test the result.
 */
#include "game/missions/story/BotsPoolingManager.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/framework/entity/Character.h"
#include "game/characters/EntityHealth.h"
#include "game/missions/story/AutoTurnOnGraphicNPC.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/world/rewards/RewardDropper.h"

GT_DEFINE_TYPE(AutoTurnOnGraphicNPC, "AutoTurnOnGraphicNPC") {
    t.Field("GraphicNPC", &AutoTurnOnGraphicNPC::GraphicNPC);
}
GT_DEFINE_TYPE(BotsPoolingManager, "BotsPoolingManager") {
    t.Field("maxNumberBot", &BotsPoolingManager::maxNumberBot).Field("agentTemplate", &BotsPoolingManager::agentTemplate);
}

void AutoTurnOnGraphicNPC::TurnOnGraphic() {
    if (engine::GameObject* g = GraphicNPC.Get()) g->SetActive(true);
}

BotsPoolingManager* BotsPoolingManager::Instance() { return engine::SceneSingleton<BotsPoolingManager>::Instance(); }

// The lower bound guards the cast: a maxNumberBot of -1 gives an empty list, where a bare cast to
// size_t would ask for an enormous one. The slots start as empty references.
void BotsPoolingManager::Start() { agentArr.assign(static_cast<size_t>(std::max(0, maxNumberBot)), {}); }

// ResetState comes first, so whatever it clears, the config's attributes and InitState are applied
// after it and are what remains.
void BotsPoolingManager::Prepare(PedestrianAgent& agent, const NPCConfig& config) {
    agent.ResetState();
    if (Character* character = agent.GetCharacter()) config.ApplyAttributes(*character);
    agent.Init(config.InitState, false);
}

engine::GameObject* BotsPoolingManager::GetPooledObject(const NPCConfig& config) {
    PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
    GT_CFAIL_IF_V(!pool, nullptr, "no pedestrian pool for a mission bot");
    PedestrianAgent* agent = pool->GetRandomAvailableAgent();
    GT_CFAIL_IF_V(!agent, nullptr, "the pedestrian pool has no agent for a mission bot");
    Prepare(*agent, config);
    // The switch component is optional; an agent without one is returned as it is.
    if (AutoTurnOnGraphicNPC* graphicSwitch = agent->GetComponent<AutoTurnOnGraphicNPC>()) graphicSwitch->TurnOnGraphic();
    return &agent->GetGameObject();
}

engine::GameObject* BotsPoolingManager::SpawnBotCustom(const NPCConfig& config, const engine::TemplateRef& customSkin) {
    engine::GameObject* made = engine::Instantiate(agentTemplate, &GetTransform(), true);
    PedestrianAgent* agent = made ? made->GetComponent<PedestrianAgent>() : nullptr;
    // One test covers both failures: a null copy, and a copy without the agent component. In the
    // second case the copy must be destroyed, or it would stay behind under this object.
    if (!agent) {
        GT_CLOG_ERROR("the bot template '" << agentTemplate.address << "' "
                                           << (made ? "has no PedestrianAgent" : "could not be created"));
        if (made) engine::World::Destroy(made);
        return nullptr;
    }
    // This first Init runs before GraphicRoot and the character are read; the second one, with the
    // config's state, follows once skin and attributes are in place.
    agent->Init();
    if (engine::Transform* root = agent->GraphicRoot.Get()) {
        // The field holds just the latest skin: the next custom-skin spawn overwrites the
        // reference, while the earlier skin stays under its own bot's root.
        graphic = engine::Instantiate(customSkin, root);
        if (engine::GameObject* skin = graphic.Get()) {
            skin->GetTransform().SetLocalPosition({0, 0, 0});
            // The glm constructor takes w first, so this is the identity: the skin sits on the
            // root without any turn of its own.
            skin->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        } else {
            // A skin that cannot be made is not fatal: the bot is still configured and returned,
            // just without it.
            GT_CLOG_ERROR("the bot skin '" << customSkin.address << "' could not be created");
        }
    }
    if (Character* character = agent->GetCharacter()) {
        config.ApplyAttributes(*character);
        // Hit points are reset after ApplyAttributes, so the reset works with the attributes just
        // applied.
        if (EntityHealth* health = character->CharacterHealth()) health->ResetCurrentHP();
    }
    agent->Init(config.InitState, false);
    if (RewardDropper* dropper = made->GetComponentInChildren<RewardDropper>(true)) dropper->DropAutoAssign = false;
    made->SetActive(false);
    return made;
}

// Takes an agent from the pool by id instead of copying the template, so no skin is made and
// graphic keeps its value.
PedestrianAgent* BotsPoolingManager::SpawnBotCustom(const NPCConfig& config, const std::string& id) {
    PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
    GT_CFAIL_IF_V(!pool, nullptr, "no pedestrian pool for mission bot '" << id << "'");
    PedestrianAgent* agent = pool->GetAvailableAgent(id);
    GT_CFAIL_IF_V(!agent, nullptr, "the pedestrian pool has no agent for mission bot '" << id << "'");
    Prepare(*agent, config);
    if (RewardDropper* dropper = agent->GetGameObject().GetComponentInChildren<RewardDropper>(true))
        dropper->DropAutoAssign = false;
    return agent;
}
