/*
 * Declares the calls through which games, launchers and observers reach the mini-game host, with
 * one static slot for the current host. A launcher asks for a game by id, the game polls its input
 * and reports its coins, and observers subscribe to the create and quit events.
 */
#pragma once
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/minigames/host/MinigameTypes.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
class IMinigameApplication;
class MinigameInteractive;

// The mini-game host as games, launchers and observers see it.
class IMinigameManager {
public:
    virtual ~IMinigameManager() = default;

    // The host that registered last; null once it is gone.
    static IMinigameManager* Instance();
    // The component must also implement IMinigameManager, or Instance() returns null.
    static void SetInstance(engine::Component* host);

    // A null interactive means a launch without a launcher to notify.
    virtual void CreateMiniGame(const std::string& minigameID, MinigameInteractive* interactive) = 0;
    virtual void QuitMiniGame() = 0;
    virtual void GameOverEvt(float currentCoin) = 0;
    virtual glm::vec2 JoystickInput() const = 0;
    virtual bool GetButton(MinigameButtons button) const = 0;
    virtual bool GetButtonDown(MinigameButtons button) const = 0;
    virtual float GetTimeSinceStart() const = 0;
    virtual engine::GameObject* Instantiate(const engine::TemplateRef& tmpl) = 0;
    virtual IMinigameApplication* CurrentGame() const = 0;
    virtual engine::Event<>& OnCreateGame() = 0;
    virtual engine::Event<>& OnQuitGame() = 0;
    virtual void OnShowAdsRewarded(std::function<void()> callback) = 0;
    virtual void CreateGameEvt(IMinigameApplication* miniGame) = 0;
    virtual void QuitGameCallback() = 0;

private:
    static inline engine::Ref<engine::Component> instance_;
};
