#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/SceneLoaderUI.h"

// Boots the game and serves every later return to the main menu. When it starts it gives the
// remote-values fetch at most 3 s of real time from its start, waits for the tutorial-progress
// record, then loads the gameplay scene alone (a new player, or one who finished the main-menu
// tutorial) or "MainMenu" with "Mainmenu_Garage". Kept across scene loads.
class SceneLoader : public engine::Component {
    GT_TYPE(SceneLoader, engine::Component)
public:
    static constexpr double RemoteValuesCapSeconds = 3.0;
    // A scene that fails to load ends the game (exit code 1); a window shows why this long first.
    static constexpr float FailureMessageSeconds = 3.0f;

    engine::Ref<SceneLoaderUI> sceneLoaderUI;
    std::string gameplayScene;

    static SceneLoader* Instance();

    void LoadMainmenuScene();
    void LoadMulipleScene(std::vector<std::string> scenes);

    // The scenes the boot chose; empty until then.
    const std::vector<std::string>& BootChoice() const { return bootChoice_; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine StartRoutineBody();
    engine::Routine IELoadScene(std::vector<std::string> scenes);

    std::vector<std::string> bootChoice_;
};
