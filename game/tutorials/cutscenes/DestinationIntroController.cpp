/*
 * Runs destination intros, one alone or several in sequence, and tells the game when they start
 * and stop. Start collects the intros below this object and subscribes to the events; a play
 * request sets currentIntro, Update advances it, and its end callback OnEnd moves to the next or
 * calls StopIntro. A sequenceIndex of -1 marks a single intro. Intros are held as raw pointers, so
 * lives_ tells which of them still exist.
 */
#include "game/tutorials/cutscenes/DestinationIntroController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/render_tools/GameplayCullingSystem.h"
#include "game/world/AudioListenerFollowCommand.h"

GT_DEFINE_TYPE(DestinationIntroController, "DestinationIntroController") {}

void DestinationIntroController::Start() {
    destinationIntroArr.clear();
    lives_.clear();
    for (engine::Component* c : GetGameObject().GetComponentsInChildren<engine::Component>(false)) {
        auto* intro = dynamic_cast<IDestinationIntro*>(c);
        if (!intro) continue;
        std::string reason;
        if (!intro->CanRun(reason)) {
            GT_LOG_OBJ_AT(engine::LogLevel::Error, *c, "intro '" << intro->DestinationID() << "' not registered: " << reason);
            continue;
        }
        // Both lists grow together, so index i means the same intro in each; GetIntro and Alive
        // depend on that.
        destinationIntroArr.push_back(intro);
        lives_.emplace_back(c);
    }
    GameWorldEvent::OnPlayIntroEvent.Add(this, &DestinationIntroController::OnPlayIntroEventCallback);
    GameWorldEvent::OnLoadTargetAddictiveScene.Add(this, &DestinationIntroController::OnLoadAddictiveSceneCallback);
    GameWorldEvent::OnIntroPlaying.Add(this, &DestinationIntroController::OnIntroPlaying);
}

void DestinationIntroController::OnIntroPlaying(bool isPlaying) {
    GT_CLOG_ERROR("is Playing: " << (isPlaying ? "True" : "False"));
}

void DestinationIntroController::OnPlayIntroEventCallback(const std::vector<std::string>& targetIds,
                                                          const std::string& id) {
    if (targetIds.empty()) return;
    std::vector<IDestinationIntro*> found;
    for (const std::string& key : targetIds) {
        if (IDestinationIntro* intro = GetIntro(key))
            found.push_back(intro);
        else
            GT_CLOG_WARNING("no intro '" << key << "'; skipped");
    }
    // A request with no known id returns here, before StopIntro, so it does not disturb a running
    // intro.
    if (found.empty()) return;
    // One request at a time: the running one is put back and reported stopped first.
    if (currentIntro || introPlaying_) StopIntro();
    // Stored only after StopIntro, which reports the old request under the old id.
    cacheNavId = id;
    // Counts the intros found, not the ids asked for: two ids with one unknown play as a single
    // intro.
    if (found.size() > 1) {
        PlaySequence(found);
    } else {
        currentIntro = found.front();
        currentIntro->PlayIntro(false);
        sequenceIndex = -1;
    }
    introPlaying_ = true;
    GameWorldEvent::OnIntroPlaying.Raise(true);
}

void DestinationIntroController::PlayIntro(const std::string& id) {
    IDestinationIntro* intro = GetIntro(id);
    if (!intro) return;
    currentIntro = intro;
    intro->PlayIntro(false);
    sequenceIndex = -1;
}

void DestinationIntroController::PlaySequence(const std::vector<IDestinationIntro*>& intros) {
    sequenceIndex = 0;
    // Appends, so it relies on StopIntro having emptied the previous sequence.
    sequence.insert(sequence.end(), intros.begin(), intros.end());
    if (sequence.empty()) return;
    currentIntro = sequence.front();
    currentIntro->PlayIntro(true);
}

void DestinationIntroController::PlayIntro() {
    std::vector<IDestinationIntro*> intros;
    for (const char* key : {"night_club_destination_outside", "night_club_interior"})
        if (IDestinationIntro* intro = GetIntro(key)) intros.push_back(intro);
    PlaySequence(intros);
}

// Destroyed intros are passed over before their id is read. If two share an id, the first
// registered wins.
IDestinationIntro* DestinationIntroController::GetIntro(const std::string& id) const {
    for (size_t i = 0; i < destinationIntroArr.size(); ++i)
        if (lives_[i] && destinationIntroArr[i]->DestinationID() == id) return destinationIntroArr[i];
    return nullptr;
}

void DestinationIntroController::OnLoadAddictiveSceneCallback(const std::string& scene) {
    if (scene.empty()) return;
    // The scene belongs to the running intro, because StopIntro is where it gets unloaded.
    if (!currentIntro) {
        GT_CLOG_WARNING("no intro runs; scene '" << scene << "' is not loaded");
        return;
    }
    engine::World* world = engine::World::Current();
    if (!world) return;
    if (!world->Scenes().GetSceneByName(scene)) world->Scenes().LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    currentLoadedScene = scene;
}

// Compares addresses without touching the intro, so it may be given a pointer to a destroyed one.
// A pointer that was not registered counts as dead.
bool DestinationIntroController::Alive(const IDestinationIntro* intro) const {
    for (size_t i = 0; i < destinationIntroArr.size(); ++i)
        if (destinationIntroArr[i] == intro) return static_cast<bool>(lives_[i]);
    return false;
}

void DestinationIntroController::Update() {
    if (!currentIntro) return;
    // A destroyed intro cannot report its own end. Ending the request here still resets the
    // surviving intros and lets listeners know.
    if (!Alive(currentIntro)) {
        GT_CLOG_WARNING("the running intro is gone; the request ends");
        currentIntro = nullptr;
        std::erase_if(sequence, [this](IDestinationIntro* intro) { return !Alive(intro); });
        StopIntro();
        return;
    }
    // OnEnd can run inside this call and change or clear currentIntro, so nothing after it may
    // rely on the old value.
    currentIntro->UpdateTime(engine::Time::DeltaTime(), [this] { OnEnd(); });
}

void DestinationIntroController::OnEnd() {
    // With two intros, the first end moves the index from 0 to 1 and starts the second; the next
    // end makes it 2, the size, and falls through to StopIntro. A single intro, at -1, goes there
    // directly.
    if (sequenceIndex != -1) {
        ++sequenceIndex;
        if (sequenceIndex != static_cast<int>(sequence.size())) {
            currentIntro = sequence[static_cast<size_t>(sequenceIndex)];
            // The argument says whether another intro follows: for the last of two, 1 + 1 < 2 is
            // false.
            currentIntro->PlayIntro(sequenceIndex + 1 < static_cast<int>(sequence.size()));
            return;
        }
    }
    StopIntro();
}

void DestinationIntroController::StopIntro() {
    IDestinationIntro* running = currentIntro;
    currentIntro = nullptr;
    // A single intro cut short has not put itself back yet.
    if (running && Alive(running) && sequenceIndex == -1 && running->IsRunning()) running->Reset();
    // Resets the whole sequence, including intros that have already ended, since OnEnd does not
    // reset them when it moves on.
    for (IDestinationIntro* intro : sequence)
        if (Alive(intro)) intro->Reset();
    sequence.clear();
    // Must follow the reset of the single intro above, which tests for -1.
    sequenceIndex = -1;
    engine::World* world = engine::World::Current();
    if (world && !currentLoadedScene.empty() && world->Scenes().GetSceneByName(currentLoadedScene))
        world->Scenes().UnloadSceneAsync(currentLoadedScene);
    EntityManager* entities = EntityManager::Instance();
    Character* local = entities ? entities->LocalCharacter() : nullptr;
    // Points the audio listener and the culling system at the local character. This happens on
    // every stop, even when no request was announced.
    if (local) {
        if (CommandManager* queue = CommandManager::Instance()) {
            auto follow = std::make_shared<AudioListenerFollowCommand>();
            follow->tfs = engine::Ref<engine::Transform>(&local->GetTransform());
            queue->AddCommand(follow);
        }
        if (GameplayCullingSystem* culling = GameplayCullingSystem::Instance())
            culling->SetTargetTrackPoint(&local->GetTransform());
    }
    // Only requests from OnPlayIntroEventCallback set this flag, so intros started through either
    // PlayIntro end without events. It is lowered before raising them, so a nested StopIntro
    // returns here instead of announcing the stop twice.
    if (!introPlaying_) return;
    introPlaying_ = false;
    GameWorldEvent::OnStopIntro.Raise(cacheNavId);
    GameWorldEvent::OnIntroPlaying.Raise(false);
}
