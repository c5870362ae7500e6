// NPC nerves at crowd size. BM_GunFireTo500Reactions: one GUN_FIRE world event heard by 500
// reaction models (a character with health and combat each) standing 2 m apart on a grid around
// the shot; every model measures its distance, and the near ones add stress and report.
// BM_Frame500ReactionsAndTalk: one engine frame of the same 500 NPCs, each with its reaction
// model's countdowns and a talk controller, the main camera in the middle of the crowd, with the
// content sound manager playing their lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/content/ContentScenes.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/GameConfig.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/stress/CharacterReaction.h"
#include "game/npc/stress/NPCSoundController.h"

namespace {

constexpr int kNpcs = 500;

struct Crowd {
    engine::World world;
    std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
    std::vector<CharacterReaction*> reactions;

    Crowd() {
        // The registry and sound manager every city has: without them each lookup scans the scene.
        engine::InstallContent(world);
        world.CreateObject("Registry")->AddComponent<EntityManager>();
        engine::Instantiate(engine::TemplateRef{"templates/SoundManager.json"});
        config->Reaction.ratings = {{ReactionEventType::GUN_FIRE, {{15, 30}, {30, 10}}}};
        GameConfig::SetInstance(config.get());
        auto talk = std::make_shared<TalkSoundData>();
        talk->groupSounds = {{TypeTalk::Patrol, {"talk_calm_1"}}};
        engine::GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        for (int i = 0; i < kNpcs; ++i) {
            engine::GameObject* npc = world.CreateObject("npc");
            npc->SetActive(false);
            npc->GetTransform().SetPosition({float(i % 25 - 12) * 2, 0, float(i / 25 - 10) * 2});
            auto* health = npc->AddComponent<EntityHealth>();
            health->MaxHP = 100;
            auto* combat = npc->AddComponent<CharacterCombat>();
            auto* character = npc->AddComponent<Character>();
            character->_health = health;
            character->_characterCombat = combat;
            auto* reaction = npc->AddComponent<CharacterReaction>();
            reaction->profiles = {{1.5f, 8, 30}, {1, 20, 10}};
            engine::GameObject* model = world.CreateObject("model");
            model->GetTransform().SetParent(&npc->GetTransform(), false);
            model->AddComponent<NPCSoundController>()->talkSound = talk;
            npc->SetActive(true);
            reactions.push_back(reaction);
        }
        world.StepFrames(2);
    }
    ~Crowd() { GameConfig::SetInstance(nullptr); }
};

void BM_GunFireTo500Reactions(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        GameWorldEvent::OnReactionEvent.Raise(ReactionEventType::GUN_FIRE, {0, 0, 0});
        state.PauseTiming();
        for (CharacterReaction* r : crowd.reactions) r->Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GunFireTo500Reactions)->Unit(benchmark::kMicrosecond);

void BM_Frame500ReactionsAndTalk(benchmark::State& state) {
    Crowd crowd;
    for (CharacterReaction* r : crowd.reactions) r->AddStressPoint(100);
    for (auto _ : state) crowd.world.StepFrames(1);
}
BENCHMARK(BM_Frame500ReactionsAndTalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
