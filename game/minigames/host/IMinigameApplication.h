#pragma once
#include "engine/core/Event.h"
#include "game/minigames/host/MinigameTypes.h"

class IMinigameManager;

// The root component of every mini-game. The host calls Initialize, frameRate, GameFixedUpdate
// and GameUpdate; the rest belongs to the game's own buttons and play objects.
class IMinigameApplication {
public:
    virtual ~IMinigameApplication() = default;
    virtual int Id() const = 0;
    virtual int frameRate() const = 0;
    virtual MinigameStatus Status() const = 0;
    virtual void Initialize(IMinigameManager* manager) = 0;
    virtual void Restart() = 0;
    virtual void Pause() = 0;
    virtual void Continue() = 0;
    virtual void Suspend() = 0;
    virtual void GameUpdate(float deltaTime) = 0;
    virtual void GameFixedUpdate(float fixedDeltaTime) = 0;
    virtual void QuitGame() = 0;
    virtual void Select() = 0;
    virtual bool OnPress() const = 0;
    virtual bool isPause() const = 0;
    virtual void AddPoint(float value) = 0;
    virtual void AddCoin(float value) = 0;
    virtual engine::Event<MinigameResult>& OnGameResultEvt() = 0;
};
