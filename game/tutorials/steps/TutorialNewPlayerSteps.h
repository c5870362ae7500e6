/*
 * Declares the tutorial's step interface, meant for one step at a time: ask CanUse, call a Step
 * method, and wait for its callback to go from true to false. The private routines do the work;
 * running_ is their shared handle and Step_tut is the result the quest step loops on. The public
 * lesson ids and scene references are their input.
 */
#pragma once
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Character;
class CharacterUIController;
class SubData;
class SubUIController;
class TutorialSystem;
class UIGamePlayManager;
class VehicleController;
class VehicleInput;

// The gameplay tutorial's lessons: each shows an overlay lesson, waits until the player has done
// it (and, for some, until the story mission is complete) and reports true at its start and
// false when it is done.
class TutorialNewPlayerSteps : public engine::Component {
    GT_TYPE(TutorialNewPlayerSteps, engine::Component)
public:
    using StatusCallback = std::function<void(bool)>;
    // Only Complete ends the quest step; Fafailure sends it round for another attempt.
    enum class StatusStep : int { Processing = 0, Fafailure = 1, Complete = 2 };

    // Ids handed to the overlay when a step asks for its lesson. They are registered fields, so
    // the values here are defaults.
    std::string ClickPhone = "click_phone";
    std::string ClickMove = "click_move";
    std::string ClickLook = "click_look";
    std::string SprintToggle = "sprint";
    std::string ClickJump = "jump";
    std::string GasPedal = "gas_pedal";
    std::string BrakePedal = "brake_pedal";
    std::string SteeringPart = "steering_part";
    std::string HintCamera = "hint_camera";
    std::string OutCar = "out_car";
    std::string DetectTarget = "detect_target";
    std::string PlayLog = "play_log";
    // Here id and member name differ: StepPause loads out_mainmenu, and StepExit loads
    // exit_mainmenu.
    std::string PauseGame = "out_mainmenu";
    std::string ExitGame = "exit_mainmenu";
    std::string StepQuest = "step_quest";
    std::string QuestComplete = "quest_complete";
    std::string QuestFailure = "quest_failure";
    std::string MoveToPoint = "move_to_point";
    std::string PunchAttack = "punch_attack";
    std::string RobCar = "rob_car";
    std::string FollowRuvizu = "follow_ruvizu";
    std::string CompleteTutorial = "complete_tutorial";
    std::string ShootAllEnemy = "shoot_all_enemy";
    std::string GotoHideOut = "go_to_hideout";
    std::string IntereactCar = "intereact_car";
    std::string FollowRuvizuCar = "follow_ruvizu_car";

    engine::Ref<Character> character;
    engine::Ref<VehicleInput> vehicleInput;
    engine::Ref<VehicleController> carcontroller;
    glm::vec3 StartPos{0};
    // Euler angles in degrees; the quest step converts them to radians when it puts the car back
    // at StartPos.
    glm::vec3 StartDir{0};

    // Filled by Start; the overlay and the character UI are looked up again later if still null.
    engine::Ref<UIGamePlayManager> uIGamePlayManager;
    engine::Ref<TutorialSystem> tutorialSystem;
    engine::Ref<CharacterUIController> characterUIController;
    StatusStep Step_tut = StatusStep::Processing;

    // Null until the first component's Start has run; while that one exists, later ones do not
    // replace it.
    static TutorialNewPlayerSteps* instance();

    // True when no step is running. The Step methods do not check it themselves.
    bool CanUse() const { return !running_.IsRunning(); }
    void OnCompleteStep() { Step_tut = StatusStep::Complete; }
    void OnFailureStep() { Step_tut = StatusStep::Fafailure; }
    void SetActiveBtn(const std::string& id, bool active);

    // A Step method does not wait for its step to end: the routine keeps its own copy of the
    // callback and calls it with false when done. An empty callback is accepted.
    void StepClickPhone(StatusCallback cb);
    void StepSprint(StatusCallback cb);
    void StepLook(StatusCallback cb);
    void StepMove(StatusCallback cb);
    void StepJump(StatusCallback cb);
    void StepEnterCar(StatusCallback cb);
    void StepGasPedal(StatusCallback cb);
    void StepPause(StatusCallback cb);
    void StepExit(StatusCallback cb);
    void StepBrakePedal(StatusCallback cb);
    void StepSteeringPart(StatusCallback cb);
    void StepHintCameral(StatusCallback cb);
    void StepQuest_Tut(StatusCallback cb);
    void StepOutCar(StatusCallback cb);
    void ShowTextStepMoveToPoint(StatusCallback cb);
    void StepMoveToPoint(StatusCallback cb);
    void StepFollowRuvizuCar(StatusCallback cb);
    void StepShootAllEnemy(StatusCallback cb);
    void StepGotoHideOut(StatusCallback cb);
    void StepFollowRuvizu(StatusCallback cb);
    void StepPlayLog(SubUIController* view, std::shared_ptr<SubData> log, StatusCallback cb);
    void StepDetect(StatusCallback cb);
    void StepAttackPunch(StatusCallback cb);
    void StepIntereactCar(StatusCallback cb);
    void StepRobCar(StatusCallback cb);
    void StepCompleteTutorial(StatusCallback cb);

protected:
    void Start() override;

private:
    // Picks what ActStep does after the lesson; EnterCar is the one value that skips the lesson.
    enum class Act { None, Phone, Sprint, EnterCar, Pause, Exit, OutCar, PlayLog };
    void Begin(StatusCallback cb, engine::Routine body);
    void Done(const StatusCallback& cb);
    void Show(bool on);
    TutorialSystem* Overlay();
    engine::Routine Lesson(std::string id);
    // waitMission holds the step open until the story mission is complete, after the overlay has
    // closed.
    engine::Routine LessonStep(std::string id, bool waitMission, StatusCallback cb);
    engine::Routine ActStep(std::string id, Act act, StatusCallback cb);
    engine::Routine PlayLogStep(engine::Ref<SubUIController> view, std::shared_ptr<SubData> log, StatusCallback cb);
    engine::Routine QuestRoutine(StatusCallback cb);
    void TogglePhone();

    engine::RoutineHandle running_;
    static inline engine::Ref<TutorialNewPlayerSteps> instance_;
};
