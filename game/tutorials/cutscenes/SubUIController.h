#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "game/tutorials/cutscenes/SubData.h"

namespace engine {
class Button;
class Text;
class TimelinePlayer;
}
class CutSceneManager;
struct DataLog;

// The dialogue-log view: subtitle lines in step with the cutscene timeline (or one every 2 s),
// and a button that jumps the timeline to the end of the current line.
class SubUIController : public engine::Component {
    GT_TYPE(SubUIController, engine::Component)
public:
    engine::Ref<CutSceneManager> cutSceneManager;
    engine::Ref<engine::TimelinePlayer> timelinePlayer;
    engine::Ref<engine::Text> Dialogue;
    engine::Ref<engine::GameObject> noticeCanNextDialogue;
    engine::Ref<engine::GameObject> noticeCanPreviousDialogue;
    engine::Ref<engine::GameObject> CanvasLog;
    engine::Ref<engine::Button> buttonNextLog;
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float duration = 1;
    float startScale = 1;
    float endScale = 0.5f;

    double timeTarget = 0;
    glm::vec3 initialScale{1};
    float elapsedTime = 0;
    bool isMoving = false;
    bool IsInitialized = false;
    std::shared_ptr<SubData> currentSubData;
    int lastIndex = -1;

    void Initialize();
    void PlayLog(std::shared_ptr<SubData> log);
    // One line every 2 s (game time), independent of the timeline.
    engine::RoutineHandle PlayTimedLog(std::shared_ptr<SubData> log);
    void RunLog(const DataLog& line);
    void DisableLog();
    void SkipCutscene();
    void SetActiveCanvasLog(bool value);
    double GetCurrentTime() const;
    int GetIndexLogByTime(double time) const;

    // The text on show (empty when none), for tests and the trace.
    std::string ShownLine() const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine InitRoutine();
    engine::Routine TimedLogRoutine(std::shared_ptr<SubData> log);
    bool skipBound_ = false;
};
