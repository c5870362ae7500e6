#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/framework/commands/IObjectCommand.h"
#include "game/minigames/host/IMinigameApplication.h"
#include "game/minigames/host/IMinigameManager.h"
#include "game/minigames/host/MiniGameLibrary.h"

class MinigameInteractive;

// The city's mini-game host: launches a game of its library into a run-time scene with its own
// 2D world, steps that world and the game's fixed step at the game's rate, answers its input
// queries, pays its coins and takes it down again at quit.
class MinigameManager : public engine::Component, public IMinigameManager {
    GT_TYPE(MinigameManager, engine::Component)
public:
    static constexpr const char* kSceneName = "minigame_scene";
    // A long frame catches up at most this many fixed steps; the rest of the backlog is dropped.
    static constexpr int kMaxCatchUpSteps = 5;

    static MinigameManager* Instance();

    std::shared_ptr<MiniGameLibrary> miniGameLibrary;

    engine::Ref<engine::Scene> sceneMinigame;
    CommandList inCommands;
    CommandList outCommands;
    engine::Ref<MinigameInteractive> currentInteractive;
    int currentFrameRate = 0;
    float timeCount = 0;

    engine::GameObject* localPlayer() const;
    float customDeltaTime() const { return currentFrameRate >= 1 ? 1.0f / currentFrameRate : 0; }

    void CreateMiniGame(const std::string& minigameID, MinigameInteractive* interactive) override;
    void QuitMiniGame() override;
    void GameOverEvt(float currentCoin) override;
    glm::vec2 JoystickInput() const override;
    bool GetButton(MinigameButtons button) const override;
    bool GetButtonDown(MinigameButtons button) const override;
    float GetTimeSinceStart() const override { return 0; }
    engine::GameObject* Instantiate(const engine::TemplateRef& tmpl) override;
    IMinigameApplication* CurrentGame() const override;
    engine::Event<>& OnCreateGame() override { return onCreateGame_; }
    engine::Event<>& OnQuitGame() override { return onQuitGame_; }
    void OnShowAdsRewarded(std::function<void()> callback) override;
    void CreateGameEvt(IMinigameApplication* miniGame) override;
    void QuitGameCallback() override;

    // Key codes of w, s, a, d, q, e; 48 (the digit 0) for anything else.
    static int MapkeyCode(MinigameButtons button);
    // The touch-controls key a button reads: the key code's character.
    static std::string KeyName(MinigameButtons button);

    // Developer launch of "au_game".
    void Test() { CreateMiniGame("au_game", nullptr); }

    // One frame of the step loop (Update calls it with the engine's frame times).
    void Tick(float unscaledDelta, float scaledDelta);

protected:
    void Awake() override;
    void Update() override;

private:
    void SetCurrentGame(IMinigameApplication* game);
    engine::GameObject* InstantiateInScene(const engine::TemplateRef& tmpl, bool active);
    void FailLaunch(MinigameInteractive* interactive, bool madeScene);

    engine::Ref<engine::Component> currentGame_;
    engine::Event<> onCreateGame_;
    engine::Event<> onQuitGame_;
};
