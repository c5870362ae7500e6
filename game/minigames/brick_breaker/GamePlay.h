#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class BrickBreakerController;

namespace BrickBracker {

class BoxSpawner;

// The brick breaker's turns and panels (won, lost, paused); the panels freeze game time.
class GamePlay : public engine::Component {
    GT_TYPE(GamePlay, engine::Component)
public:
    engine::Ref<BrickBreakerController> coreGame;
    engine::Ref<BoxSpawner> spawner;
    engine::Ref<engine::GameObject> Reload;
    engine::Ref<engine::GameObject> exit;
    engine::Ref<engine::GameObject> win;
    engine::Ref<engine::GameObject> over;
    engine::Ref<engine::GameObject> ctn;
    engine::Ref<engine::GameObject> Opacity;
    engine::Ref<engine::GameObject> TextPause;
    engine::Ref<engine::GameObject> pause;
    bool isPaused = false;

    void Init();
    // After a volley: the points, then won (no box left), lost (no shot left) or boxes down.
    void EndOfTun();
    void GameWin();
    void GameOver();
    void GamePause();
    void GameContinue();
    void GameReload();
    void GameExit();

private:
    void Click();
    void Unpause();
};

}  // namespace BrickBracker
