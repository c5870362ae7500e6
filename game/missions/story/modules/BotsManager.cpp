#include "game/missions/story/modules/BotsManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterMotor.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCGraphicData.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/MissionBots.h"
#include "game/missions/story/modules/MissionModuleEnd.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/missions/story/BotsPoolingManager.h"

GT_DEFINE_TYPE(BotsManager, "BotsManager") {
    t.Field("timeDelaySpawn", &BotsManager::timeDelaySpawn)
        .Field("maxNumberBot", &BotsManager::maxNumberBot)
        .Field("graphicDatas", &BotsManager::graphicDatas)
        .Field("config", &BotsManager::config)
        .Field("listOfPointsSpawnBot", &BotsManager::listOfPointsSpawnBot)
        .Field("botHpMultiply", &BotsManager::botHpMultiply);
}

void BotsManager::Start() {
    OnSpawn.Clear();
    OnSpawn.Add(this, &BotsManager::SpawnBot);
}

bool BotsManager::CanSpawn() {
    const bool looks = std::any_of(graphicDatas.begin(), graphicDatas.end(), [](const auto& g) { return g != nullptr; });
    const bool points = std::any_of(listOfPointsSpawnBot.begin(), listOfPointsSpawnBot.end(),
                                    [](const auto& p) { return p.Get() != nullptr; });
    if ((!looks || !points || !config) && !reported_) {
        reported_ = true;
        GT_CLOG_ERROR("the wave has " << (looks ? "" : "no look, ") << (points ? "" : "no spawn point, ")
                                      << (config ? "" : "no config, ") << "so it cannot place a bot");
    }
    return looks && points && config;
}

void BotsManager::SetWaveHealth(EntityHealth& health) const {
    // Kept between 1 and the maximum, and only while alive.
    if (health.IsAlive()) health.SetCurrentHP(botHpMultiply * 100);
}

void BotsManager::Update() {
    for (size_t i = 0; i < healthPending_.size() && i < Bots.size(); ++i) {
        if (!healthPending_[i]) continue;
        engine::GameObject* bot = Bots[i].Get();
        EntityHealth* health = bot ? MissionBots::HealthOf(*bot) : nullptr;
        if (health && !health->HasStarted()) continue;
        if (health) SetWaveHealth(*health);
        healthPending_[i] = false;
    }
    if (service_) return;
    MissionSystem* service = StoryService::Find();
    if (!service) return;
    service_ = service;
    service->OnCancelMissionScene.AddOnce(this, &BotsManager::ClearAllBot);
}

void BotsManager::SpawnBot(bool isEnd) {
    if (isEnd) return;
    if (spawn.IsRunning()) {
        GT_CLOG_WARNING("a spawn was asked for while the last one still runs; the last one stops");
        StopRoutine(spawn);
    }
    // Until the routine fills it, an empty list reads as a wave still coming.
    Bots.clear();
    spawn = StartRoutine(SpawnRoutine());
}

engine::Routine BotsManager::SpawnRoutine() {
    // The wave controller sets this wave's count in the frame the spawn is asked for.
    co_await engine::WaitForFrame();
    index = 0;
    Bots.assign(static_cast<size_t>(std::max(0, maxNumberBot)), {});
    deadFor_.assign(Bots.size(), 0.0f);
    healthPending_.assign(Bots.size(), false);
    std::vector<engine::Transform*> points;
    for (const auto& p : listOfPointsSpawnBot)
        if (p) points.push_back(p.Get());
    BotsPoolingManager* pool = BotsPoolingManager::Instance();
    if (!pool) GT_CLOG_ERROR("no bot pool; the wave stays empty");
    if (!pool || points.empty() || !config || graphicDatas.empty()) {
        // Nothing can be placed: the wave counts as gone rather than standing for ever.
        Bots.clear();
        co_return;
    }
    for (size_t i = 0; i < Bots.size(); ++i) {
        const size_t g = std::min(i, graphicDatas.size() - 1);
        const NPCGraphicData* look = graphicDatas[g].get();
        PedestrianAgent* agent = look ? pool->SpawnBotCustom(*config, look->AvatarID) : nullptr;
        if (agent) {
            // Every point takes its turn, whatever the wave's size.
            engine::Transform& point = *points[i % points.size()];
            engine::GameObject& bot = agent->GetGameObject();
            MissionBots::PlaceAt(bot, point);
            agent->SetOnMissionControlled(true);
            bot.SetActive(true);
            Bots[i] = &bot;
            // A new agent's health fills itself when it starts; the wave's health goes on after.
            if (EntityHealth* health = MissionBots::HealthOf(bot); health && health->HasStarted())
                SetWaveHealth(*health);
            else
                healthPending_[i] = true;
        } else {
            // A bot that never came cannot be beaten; it must not hold the wave open.
            GT_CLOG_WARNING("bot " << i << " of the wave could not be taken from the pool");
            Bots[i] = {};
            --maxNumberBot;
        }
        // Nothing to wait for after the last bot: the wave is all out.
        if (i + 1 < Bots.size()) co_await engine::WaitForSeconds(timeDelaySpawn);
    }
}

bool BotsManager::CheckEndCurrentWave() {
    // Until the spawn has begun, the array read would be the last wave's.
    if (spawn.IsRunning() && Bots.empty()) return false;
    if (Bots.empty()) return true;
    int gone = 0;
    for (const auto& ref : Bots)
        if (engine::GameObject* bot = ref.Get(); bot && !bot->ActiveSelf()) ++gone;
    numberOfCurrentBots = maxNumberBot - gone;
    OnSetInforWave.Raise(numberOfCurrentBots, maxNumberBot);
    return numberOfCurrentBots <= 0;
}

void BotsManager::PutAway(engine::GameObject& bot) {
    if (auto* agent = bot.GetComponent<PedestrianAgent>()) agent->SetOnMissionControlled(false);
    bot.SetActive(false);
}

void BotsManager::ClearAllBot(MissionEndType) {
    if (spawn.IsRunning()) StopRoutine(spawn);
    for (const auto& ref : Bots)
        if (engine::GameObject* bot = ref.Get(); bot && bot->ActiveSelf()) PutAway(*bot);
}

void BotsManager::FixedUpdate() {
    const float dt = engine::Time::DeltaTime();
    for (size_t i = 0; i < Bots.size() && i < deadFor_.size(); ++i) {
        engine::GameObject* bot = Bots[i].Get();
        if (!bot || !bot->ActiveSelf()) continue;
        EntityHealth* health = MissionBots::HealthOf(*bot);
        if (health && !health->IsAlive() && (deadFor_[i] += dt) >= kDeadBotLinger) PutAway(*bot);
    }
}

void BotsManager::OnDestroy() {
    // Pooled agents live on in the city; none may keep fighting for a scene that is gone.
    ClearAllBot(MissionEndType::NOT_COMPLETED);
    if (MissionSystem* service = service_.Get()) service->OnCancelMissionScene.RemoveAll(this);
}
