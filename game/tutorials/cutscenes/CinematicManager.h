#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CutSceneManager;
class SubUIController;
namespace engine {
class AsyncOperation;
}

// In the gameplay scene: loads the cutscene scene additively while the gameplay tutorial is
// unfinished and plays one cutscene at a time by index.
class CinematicManager : public engine::Component {
    GT_TYPE(CinematicManager, engine::Component)
public:
    std::string sceneCutscene;
    engine::Ref<CutSceneManager> cutSceneManager;
    bool isLoaded = false;
    bool loadFailed = false;  // the cutscene scene did not load: callers go on without cutscenes
    engine::RoutineHandle playingCutscene;

    static CinematicManager* Instance();

    bool isPlaying() const;
    engine::GameObject* TPScam() const;

    void Init();
    void LoadScene();
    void SetSubUIController(SubUIController* view);
    // Ignored while a cutscene plays.
    void PlayCutscene(int index);

protected:
    void Start() override;

private:
    engine::Routine LoadRoutine(std::shared_ptr<engine::AsyncOperation> op);
    engine::Routine ReadyRoutine();
    engine::Routine HandViewRoutine(engine::Ref<SubUIController> view);
    engine::Routine PlayRoutine(int index);

    bool loadStarted_ = false;
    bool loadedOnce_ = false;
};
