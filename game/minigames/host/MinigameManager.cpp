/*
 * Hosts a mini-game in a separate scene with its own 2D physics world. CreateMiniGame finds the
 * library entry, makes the scene and an inactive copy of the template, and only then hides the
 * player, hands over the launch commands and starts the game. Each frame Tick turns elapsed time
 * into fixed steps and then gives the game one GameUpdate. QuitMiniGame brings the player back,
 * tells the launcher, hands over the quit commands and unloads the scene. Scene, game and launcher
 * are held as references that may go empty, so they are looked up again at use.
 */
#include "game/minigames/host/MinigameManager.h"

#include <cmath>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/physics2d/Physics2D.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/minigames/host/MinigameInteractive.h"
#include "game/player/FrameTrace.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(MinigameManager, "MinigameManager") {
    t.Field("miniGameLibrary", &MinigameManager::miniGameLibrary);
}

MinigameManager* MinigameManager::Instance() {
    return engine::SceneSingleton<MinigameManager>::Instance();
}

void MinigameManager::Awake() {
    IMinigameManager::SetInstance(this);
    // The trace's "minigame": the current game's id, null while none runs.
    FrameTrace::AddValue("minigame", [] {
        MinigameManager* host = MinigameManager::Instance();
        IMinigameApplication* game = host ? host->CurrentGame() : nullptr;
        return game ? engine::Value(static_cast<double>(game->Id())) : engine::Value();
    });
}

engine::GameObject* MinigameManager::localPlayer() const {
    EntityManager* entities = EntityManager::Instance();
    Character* local = entities ? entities->LocalCharacter() : nullptr;
    return local ? &local->GetGameObject() : nullptr;
}

IMinigameApplication* MinigameManager::CurrentGame() const {
    return dynamic_cast<IMinigameApplication*>(currentGame_.Get());
}

// Casts across from the interface to the component behind it, since the reference can only hold a
// component. Null, or a game that is not a component, leaves no current game.
void MinigameManager::SetCurrentGame(IMinigameApplication* game) {
    currentGame_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(game));
}

// Returns null without a mini-game scene, so games can use Instantiate only while one is open.
engine::GameObject* MinigameManager::InstantiateInScene(const engine::TemplateRef& tmpl, bool active) {
    engine::Scene* scene = sceneMinigame.Get();
    if (!scene) return nullptr;
    auto& scenes = engine::World::Get().Scenes();
    engine::Scene* was = scenes.GetActiveScene();
    // New roots go to the active scene: make it the mini-game's for the copy.
    scenes.SetActiveScene(scene);
    engine::GameObject* copy =
        engine::Instantiate(tmpl, glm::vec3(0), glm::quat(1, 0, 0, 0), nullptr, active);
    // Put back at once, or roots made later by the rest of the program would land in the mini-game
    // scene.
    if (was) scenes.SetActiveScene(was);
    GT_CLOG_DEBUG("'" << tmpl.address << "' placed in " << scene->Name());
    return copy;
}

engine::GameObject* MinigameManager::Instantiate(const engine::TemplateRef& tmpl) {
    return InstantiateInScene(tmpl, true);
}

// madeScene is true only when this launch created the scene; one that was already open is left
// alone. Clearing isInteract is how the launcher learns of the refusal.
void MinigameManager::FailLaunch(MinigameInteractive* interactive, bool madeScene) {
    if (madeScene)
        if (engine::Scene* scene = sceneMinigame.Get()) engine::World::Get().Scenes().UnloadSceneAsync(scene);
    if (madeScene) sceneMinigame = nullptr;
    if (interactive) interactive->isInteract = false;
}

void MinigameManager::CreateMiniGame(const std::string& minigameID, MinigameInteractive* interactive) {
    // A launch that cannot produce a game changes nothing: checked before the player is hidden.
    MiniGameData* data = nullptr;
    if (!miniGameLibrary || !miniGameLibrary->TryGetMiniGame(minigameID, data) || !data) {
        GT_CLOG_ERROR("no mini-game '" << minigameID << "' in the library; nothing launched");
        FailLaunch(interactive, false);
        return;
    }
    bool madeScene = false;
    if (!sceneMinigame) {
        engine::Scene* scene = engine::World::Get().Scenes().CreateScene(kSceneName);
        if (!scene) {
            GT_CLOG_ERROR("the mini-game scene could not be made; '" << minigameID << "' not launched");
            FailLaunch(interactive, false);
            return;
        }
        engine::Physics2D::CreateWorld(*scene);
        sceneMinigame = engine::Ref<engine::Scene>(scene);
        madeScene = true;
    }
    // Made inactive so that a template without a game component can be destroyed before it is ever
    // switched on.
    engine::GameObject* root = InstantiateInScene(data->gameData, false);
    IMinigameApplication* game = nullptr;
    // Takes the first match among the root's own components; children are not searched.
    if (root)
        for (const auto& c : root->Components())
            if ((game = dynamic_cast<IMinigameApplication*>(c.get()))) break;
    if (!game) {
        GT_CLOG_ERROR("mini-game '" << minigameID << "': template '" << data->gameData.address
                                    << "' has no game component; nothing launched");
        if (root) engine::World::Destroy(root);
        FailLaunch(interactive, madeScene);
        return;
    }

    if (engine::GameObject* player = localPlayer()) player->SetActive(false);
    timeCount = 0;
    if (interactive) currentInteractive = interactive;
    inCommands = data->inCommands;
    // Kept in a member because QuitMiniGame has no library entry at hand.
    outCommands = data->outCommands;
    if (CommandManager* commands = CommandManager::Instance()) commands->SetupCommands(inCommands);
    root->SetActive(true);
    // Must come before Initialize: a game may quit from there, which clears the current game, and
    // setting it afterwards would bring the ended game back.
    SetCurrentGame(game);
    game->Initialize(this);
    // If Initialize quit the game, as the plane shooter does on bad template data, its rate is not
    // taken.
    if (CurrentGame() == game) currentFrameRate = game->frameRate();
    onCreateGame_.Raise();
}

void MinigameManager::QuitMiniGame() {
    if (engine::GameObject* player = localPlayer()) player->SetActive(true);
    if (MinigameInteractive* launcher = currentInteractive.Get()) {
        // Cleared before the callback, so a quit called from inside it does not notify the
        // launcher twice.
        currentInteractive = nullptr;
        launcher->OnQuitMiniGame();
    }
    currentGame_ = nullptr;
    if (CommandManager* commands = CommandManager::Instance()) {
        commands->SetupCommands(outCommands);
    } else if (!outCommands.empty()) {
        GT_CLOG_WARNING("no command manager; the exit commands are skipped");
    }
    if (engine::Scene* scene = sceneMinigame.Get()) engine::World::Get().Scenes().UnloadSceneAsync(scene);
    // Emptied right after the unload request, so Tick takes no more fixed steps and the next
    // launch makes a new scene.
    sceneMinigame = nullptr;
    onQuitGame_.Raise();
}

void MinigameManager::GameOverEvt(float currentCoin) {
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->UpdateCurrency("COIN_TYPE", currentCoin);
}

glm::vec2 MinigameManager::JoystickInput() const {
    return glm::vec2(engine::TouchControls::GetAxis("Horizontal"),
                     engine::TouchControls::GetAxis("Vertical"));
}

// The codes are ASCII, which lets KeyName cast them straight to a character: BUTTON_A gives 113,
// then "q".
int MinigameManager::MapkeyCode(MinigameButtons button) {
    switch (button) {
        case MinigameButtons::BUTTON_UP:
            return 119;
        case MinigameButtons::BUTTON_DOWN:
            return 115;
        case MinigameButtons::BUTTON_LEFT:
            return 97;
        case MinigameButtons::BUTTON_RIGHT:
            return 100;
        case MinigameButtons::BUTTON_A:
            return 113;
        case MinigameButtons::BUTTON_B:
            return 101;
    }
    return 48;
}

std::string MinigameManager::KeyName(MinigameButtons button) {
    return std::string(1, static_cast<char>(MapkeyCode(button)));
}

bool MinigameManager::GetButton(MinigameButtons button) const {
    return engine::TouchControls::GetKey(KeyName(button));
}

bool MinigameManager::GetButtonDown(MinigameButtons button) const {
    return engine::TouchControls::GetKeyDown(KeyName(button));
}

void MinigameManager::OnShowAdsRewarded(std::function<void()> callback) {
    IAds* ads = ThirdPartyPlugin::Ads();
    GT_CFAIL_IF(!ads, "no ads service; the rewarded ad is not shown");
    // The callback moves into the handler to live until the ad answers; it runs only for a claimed
    // reward, and an empty one is skipped.
    ads->ShowRewardedAd([callback = std::move(callback)](bool isClaimed) {
        if (isClaimed && callback) callback();
    });
}

// Makes a game current and announces it without touching the scene, the player or the frame rate.
void MinigameManager::CreateGameEvt(IMinigameApplication* miniGame) {
    SetCurrentGame(miniGame);
    onCreateGame_.Raise();
}

// Only forgets the game: the scene stays loaded and no quit event is raised.
void MinigameManager::QuitGameCallback() {
    currentGame_ = nullptr;
}

void MinigameManager::Update() {
    Tick(engine::Time::UnscaledDeltaTime(), engine::Time::DeltaTime());
}

// Fixed steps are paid for with unscaled time and GameUpdate gets scaled time, so slowing the time
// scale affects only the latter.
void MinigameManager::Tick(float unscaledDelta, float scaledDelta) {
    if (sceneMinigame) {
        timeCount += unscaledDelta;
        if (currentFrameRate > 0) {
            const float step = 1.0f / static_cast<float>(currentFrameRate);
            int steps = 0;
            // A game may quit from its own step: the scene and the game are read again each time.
            while (timeCount >= step && steps < kMaxCatchUpSteps && sceneMinigame) {
                timeCount -= step;
                // Physics goes first, so the game's step sees the world as just simulated.
                engine::Physics2D::Simulate(sceneMinigame.Get(), step);
                if (IMinigameApplication* game = CurrentGame()) game->GameFixedUpdate(step);
                ++steps;
            }
            // Drops whole steps but keeps the fraction. At rate 50 the step is 0.02; from zero, a
            // 0.13 second frame runs 5 steps, leaves 0.03, and keeps about 0.01.
            if (timeCount >= step) timeCount = std::fmod(timeCount, step);
        } else {
            timeCount = 0;  // no rate, no fixed steps: nothing to catch up later
        }
    }
    // Outside the scene check, so a game set through CreateGameEvt is updated even without a
    // mini-game scene.
    if (IMinigameApplication* game = CurrentGame()) game->GameUpdate(scaledDelta);
}
