/*
 * Runs the gameplay tutorial's steps as routines on top of the lesson overlay. A public Step
 * method hands a routine to Begin, which reports true and starts it; the routine opens the
 * overlay, awaits its lesson if it has one, closes the overlay and ends in Done, which reports
 * false and clears the handle that CanUse reads. LessonStep serves steps that need just a lesson,
 * optionally followed by a mission; ActStep adds an action in the game; PlayLogStep and
 * QuestRoutine have sequences of their own. Without an overlay the lessons are skipped, but the
 * rest of the step still runs.
 */
#include "game/tutorials/steps/TutorialNewPlayerSteps.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/VehicleInput.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/MissionSystem.h"
#include "game/tutorials/cutscenes/SubData.h"
#include "game/tutorials/cutscenes/SubUIController.h"
#include "game/tutorials/overlay/TutorialSystem.h"
#include "game/ui/CharacterUIController.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/ui/UITopGamePlay.h"
#include "game/ui/UIpopupPause.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/VehicleController.h"

// Registers the lesson ids, the scene references and the car's start pose. The manager references
// are left out, as they are looked up at run time.
GT_DEFINE_TYPE(TutorialNewPlayerSteps, "TutorialNewPlayerSteps") {
    using S = TutorialNewPlayerSteps;
    t.Field("ClickPhone", &S::ClickPhone)
        .Field("ClickMove", &S::ClickMove)
        .Field("ClickLook", &S::ClickLook)
        .Field("SprintToggle", &S::SprintToggle)
        .Field("ClickJump", &S::ClickJump)
        .Field("GasPedal", &S::GasPedal)
        .Field("BrakePedal", &S::BrakePedal)
        .Field("SteeringPart", &S::SteeringPart)
        .Field("HintCamera", &S::HintCamera)
        .Field("OutCar", &S::OutCar)
        .Field("DetectTarget", &S::DetectTarget)
        .Field("PlayLog", &S::PlayLog)
        .Field("PauseGame", &S::PauseGame)
        .Field("ExitGame", &S::ExitGame)
        .Field("StepQuest", &S::StepQuest)
        .Field("QuestComplete", &S::QuestComplete)
        .Field("QuestFailure", &S::QuestFailure)
        .Field("MoveToPoint", &S::MoveToPoint)
        .Field("PunchAttack", &S::PunchAttack)
        .Field("RobCar", &S::RobCar)
        .Field("FollowRuvizu", &S::FollowRuvizu)
        .Field("CompleteTutorial", &S::CompleteTutorial)
        .Field("ShootAllEnemy", &S::ShootAllEnemy)
        .Field("GotoHideOut", &S::GotoHideOut)
        .Field("IntereactCar", &S::IntereactCar)
        .Field("FollowRuvizuCar", &S::FollowRuvizuCar)
        .Field("character", &S::character)
        .Field("vehicleInput", &S::vehicleInput)
        .Field("carcontroller", &S::carcontroller)
        .Field("StartPos", &S::StartPos)
        .Field("StartDir", &S::StartDir);
}

TutorialNewPlayerSteps* TutorialNewPlayerSteps::instance() { return instance_.Get(); }

// Keeps the first instance: a later one destroys its whole game object and returns before it
// caches anything.
void TutorialNewPlayerSteps::Start() {
    if (instance_ && instance_.Get() != this) {
        engine::World::Destroy(&GetGameObject());
        return;
    }
    instance_ = engine::Ref<TutorialNewPlayerSteps>(this);
    uIGamePlayManager = engine::Ref<UIGamePlayManager>(UIGamePlayManager::Instance());
    tutorialSystem = engine::Ref<TutorialSystem>(TutorialSystem::Instance());
    if (UIGamePlayManager* hud = uIGamePlayManager.Get())
        characterUIController = engine::Ref<CharacterUIController>(hud->GetCharacterUIController());
}

// Looks the overlay up again if Start found none, so this component may start before the overlay
// does. The result can still be null.
TutorialSystem* TutorialNewPlayerSteps::Overlay() {
    if (!tutorialSystem) tutorialSystem = engine::Ref<TutorialSystem>(TutorialSystem::Instance());
    return tutorialSystem.Get();
}

// A missing overlay and an unknown id both leave rect null and so report the same failure.
void TutorialNewPlayerSteps::SetActiveBtn(const std::string& id, bool active) {
    TutorialSystem* overlay = Overlay();
    engine::RectTransform* rect = overlay ? overlay->GetRectansform(id) : nullptr;
    GT_CFAIL_IF(!rect, "no control registered as '" << id << "'");
    if (rect->GetGameObject().ActiveSelf() != active) rect->GetGameObject().SetActive(active);
}

// The callback may be empty. running_ is replaced without a check, so a caller that wants one step
// at a time has to ask CanUse first.
void TutorialNewPlayerSteps::Begin(StatusCallback cb, engine::Routine body) {
    if (cb) cb(true);
    running_ = StartRoutine(std::move(body));
}

void TutorialNewPlayerSteps::Done(const StatusCallback& cb) {
    if (cb) cb(false);
    running_.Reset();
}

void TutorialNewPlayerSteps::Show(bool on) {
    if (TutorialSystem* overlay = Overlay()) {
        if (on)
            overlay->StartTutorial();
        else
            overlay->EndTutorial();
    }
}

// Takes the id by value, since a routine outlives the call and a reference could dangle across the
// wait. With no overlay it ends at once, so the awaiting step goes on instead of hanging.
engine::Routine TutorialNewPlayerSteps::Lesson(std::string id) {
    TutorialSystem* overlay = Overlay();
    if (!overlay) {
        GT_CLOG_ERROR("no lesson overlay for '" << id << "'; the lesson is skipped");
        co_return;
    }
    co_await overlay->LoadTutorial(std::move(id));
}

void TutorialNewPlayerSteps::TogglePhone() {
    if (!characterUIController && uIGamePlayManager)
        characterUIController = engine::Ref<CharacterUIController>(uIGamePlayManager->GetCharacterUIController());
    if (CharacterUIController* ui = characterUIController.Get()) ui->UpdatePhone();
}

// The overlay closes before the mission wait, so this step does not keep it on show while the
// mission is still open.
engine::Routine TutorialNewPlayerSteps::LessonStep(std::string id, bool waitMission, StatusCallback cb) {
    Show(true);
    co_await Lesson(std::move(id));
    Show(false);
    if (waitMission) {
        // Keeps waiting while there is no mission system, and needs both the check and
        // allCompleted to hold.
        co_await engine::WaitUntil([] {
            MissionSystem* ms = engine::SceneSingleton<MissionSystem>::Instance();
            return ms && ms->CheckMissionCompleted() && ms->allCompleted;
        });
    }
    Done(cb);
}

// Plays the lesson first and the action second, with the overlay still open during the action and
// its wait. EnterCar has no lesson, so its id is empty and is not loaded.
engine::Routine TutorialNewPlayerSteps::ActStep(std::string id, Act act, StatusCallback cb) {
    Show(true);
    if (act != Act::EnterCar) co_await Lesson(id);
    switch (act) {
        case Act::Phone:
            TogglePhone();
            break;
        case Act::Sprint:
            co_await engine::WaitForSecondsRealtime(1);
            break;
        case Act::EnterCar:
            PhoneEvent::OnCallVehicle.Raise(3.0f);
            if (Character* c = character.Get())
                if (CharacterInteractor* interactor = c->InteractorController()) interactor->RequestInteractiveViaPriority();
            co_await engine::WaitForSecondsRealtime(2);
            break;
        case Act::Pause: {
            UITopGamePlay* top = nullptr;
            // Capturing top by reference works because it lives in the routine's frame, which
            // outlasts the wait. The wait ends only once top is set, so the call below needs no
            // null check.
            co_await engine::WaitUntil([&top] {
                if (engine::World* w = engine::World::Current()) top = w->FindObjectOfType<UITopGamePlay>();
                return top != nullptr;
            });
            top->ClickPause();
            // Real time, so a pause that stops the game clock cannot hold the step up.
            co_await engine::WaitForSecondsRealtime(0.5f);
            break;
        }
        case Act::Exit:
            // Ends as soon as a pause popup object is found; what the player chooses in it is not
            // examined.
            co_await engine::WaitUntil([] {
                engine::World* w = engine::World::Current();
                return w && w->FindObjectOfType<UIpopupPause>() != nullptr;
            });
            break;
        case Act::OutCar:
            if (VehicleInput* input = vehicleInput.Get())
                if (auto* car = dynamic_cast<PlayerCarController*>(input->GetPlayerCarController())) car->ExitCar();
            co_await engine::WaitForSecondsRealtime(3);
            break;
        default:
            break;
    }
    Show(false);
    Done(cb);
}

// Has its own routine because it carries a view and a log. The view is held as a Ref and resolved
// after the lesson, as it may be gone by then; the phone is updated either way.
engine::Routine TutorialNewPlayerSteps::PlayLogStep(engine::Ref<SubUIController> view, std::shared_ptr<SubData> log,
                                                    StatusCallback cb) {
    Show(true);
    co_await Lesson(PlayLog);
    Show(false);
    if (SubUIController* v = view.Get()) v->PlayLog(std::move(log));
    TogglePhone();
    Done(cb);
}

// Repeats the attempt until Step_tut is Complete, so a failed one starts over from the car's start
// pose. If Step_tut is already Complete on entry, the loop is skipped and the step ends at once.
engine::Routine TutorialNewPlayerSteps::QuestRoutine(StatusCallback cb) {
    Show(true);
    while (Step_tut != StatusStep::Complete) {
        Step_tut = StatusStep::Processing;
        if (VehicleController* car = carcontroller.Get()) {
            // Clears the pedals and steering left from the attempt before, so the car does not
            // take them into the next one.
            car->throttleInput = car->brakeInput = car->steerInput = 0;
            engine::Transform& t = car->GetTransform();
            t.SetPosition(StartPos);
            // StartDir holds Euler angles in degrees: (0, 90, 0) becomes a quarter turn about y.
            t.SetRotation(glm::quat(glm::radians(StartDir)));
        }
        co_await Lesson(StepQuest);
        Show(false);
        co_await engine::WaitForSecondsRealtime(10);
        Show(true);
        // Three draws in ten fail, so the lesson is seen more than once now and then.
        if (engine::Random::Range(0, 10) < 3) {
            Step_tut = StatusStep::Fafailure;
            co_await Lesson(QuestFailure);
        } else {
            Step_tut = StatusStep::Complete;
            co_await Lesson(QuestComplete);
        }
        co_await engine::WaitUntil([this] { return Step_tut != StatusStep::Processing; });
    }
    Show(false);
    Done(cb);
}

void TutorialNewPlayerSteps::StepLook(StatusCallback cb) { Begin(cb, LessonStep(ClickLook, false, cb)); }
void TutorialNewPlayerSteps::StepMove(StatusCallback cb) { Begin(cb, LessonStep(ClickMove, false, cb)); }
void TutorialNewPlayerSteps::StepJump(StatusCallback cb) { Begin(cb, LessonStep(ClickJump, false, cb)); }
void TutorialNewPlayerSteps::StepGasPedal(StatusCallback cb) { Begin(cb, LessonStep(GasPedal, false, cb)); }
void TutorialNewPlayerSteps::StepBrakePedal(StatusCallback cb) { Begin(cb, LessonStep(BrakePedal, false, cb)); }
void TutorialNewPlayerSteps::StepSteeringPart(StatusCallback cb) { Begin(cb, LessonStep(SteeringPart, false, cb)); }
void TutorialNewPlayerSteps::StepHintCameral(StatusCallback cb) { Begin(cb, LessonStep(HintCamera, false, cb)); }
// Same lesson as StepMoveToPoint, without the mission wait.
void TutorialNewPlayerSteps::ShowTextStepMoveToPoint(StatusCallback cb) { Begin(cb, LessonStep(MoveToPoint, false, cb)); }
void TutorialNewPlayerSteps::StepDetect(StatusCallback cb) { Begin(cb, LessonStep(DetectTarget, false, cb)); }
void TutorialNewPlayerSteps::StepCompleteTutorial(StatusCallback cb) { Begin(cb, LessonStep(CompleteTutorial, false, cb)); }

// From here to StepRobCar the steps pass true, so they report false only after the mission is
// complete as well.
void TutorialNewPlayerSteps::StepMoveToPoint(StatusCallback cb) { Begin(cb, LessonStep(MoveToPoint, true, cb)); }
void TutorialNewPlayerSteps::StepFollowRuvizuCar(StatusCallback cb) { Begin(cb, LessonStep(FollowRuvizuCar, true, cb)); }
void TutorialNewPlayerSteps::StepShootAllEnemy(StatusCallback cb) { Begin(cb, LessonStep(ShootAllEnemy, true, cb)); }
void TutorialNewPlayerSteps::StepGotoHideOut(StatusCallback cb) { Begin(cb, LessonStep(GotoHideOut, true, cb)); }
void TutorialNewPlayerSteps::StepFollowRuvizu(StatusCallback cb) { Begin(cb, LessonStep(FollowRuvizu, true, cb)); }
void TutorialNewPlayerSteps::StepAttackPunch(StatusCallback cb) { Begin(cb, LessonStep(PunchAttack, true, cb)); }
void TutorialNewPlayerSteps::StepIntereactCar(StatusCallback cb) { Begin(cb, LessonStep(IntereactCar, true, cb)); }
void TutorialNewPlayerSteps::StepRobCar(StatusCallback cb) { Begin(cb, LessonStep(RobCar, true, cb)); }

// From here to StepOutCar the steps go through ActStep, and the Act value picks what happens
// besides the lesson.
void TutorialNewPlayerSteps::StepClickPhone(StatusCallback cb) { Begin(cb, ActStep(ClickPhone, Act::Phone, cb)); }
void TutorialNewPlayerSteps::StepSprint(StatusCallback cb) { Begin(cb, ActStep(SprintToggle, Act::Sprint, cb)); }
void TutorialNewPlayerSteps::StepEnterCar(StatusCallback cb) { Begin(cb, ActStep({}, Act::EnterCar, cb)); }
void TutorialNewPlayerSteps::StepPause(StatusCallback cb) { Begin(cb, ActStep(PauseGame, Act::Pause, cb)); }
void TutorialNewPlayerSteps::StepExit(StatusCallback cb) { Begin(cb, ActStep(ExitGame, Act::Exit, cb)); }
void TutorialNewPlayerSteps::StepOutCar(StatusCallback cb) { Begin(cb, ActStep(OutCar, Act::OutCar, cb)); }
void TutorialNewPlayerSteps::StepQuest_Tut(StatusCallback cb) { Begin(cb, QuestRoutine(cb)); }

// The raw view pointer is wrapped in a Ref before the routine takes it, since the step goes on
// after this call returns.
void TutorialNewPlayerSteps::StepPlayLog(SubUIController* view, std::shared_ptr<SubData> log, StatusCallback cb) {
    Begin(cb, PlayLogStep(engine::Ref<SubUIController>(view), std::move(log), cb));
}
