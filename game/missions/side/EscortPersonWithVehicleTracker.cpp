/*
 * Plays a taxi job up to its pay-out or failure. Init starts SetUp, which makes the cab, marker
 * and passengers and then awaits JobSequence; that runs OnPassengerSequence fare by fare, waits
 * for the return drive and pays. Beside these routines UpdateProcess watches the cab's health, the
 * fare timer and the player's distance on each fixed step. They meet in shared flags: isFailing
 * ends the routines at their next check, ended_ marks a finished job that is closing, and
 * boarding_ and the two passenger wait flags carry the progress of a fare. OnDestroy clears up
 * after every ending.
 */
#include "game/missions/side/EscortPersonWithVehicleTracker.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/characters/InputManager.h"
#include "game/characters/VehicleInput.h"
#include "game/characters/BotMovementController.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/missions/side/ISystemOfMission.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCInteractor.h"
#include "game/npc/brain/SequenceCommandQueue.h"
#include "game/npc/hub/DestinationCommand.h"
#include "game/npc/hub/DestinationWaypointCommand.h"
#include "game/npc/hub/InteractActivityCommand.h"
#include "game/npc/hub/LeaveControlEntityCommand.h"
#include "game/npc/hub/NPCCommandBehaviour.h"
#include "game/npc/hub/NPCCommandHub.h"
#include "game/npc/hub/NPCControlEntity.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/player/PlayerSpawner.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/vehicles/PassengerVehicleInteractive.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/TrafficVehicleSystem.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/vehicles/VehicleInteractive.h"

using MissionCore::EscortPersonWithVehicleTask;
using MissionCore::IMissionForm;
using MissionCore::ISystemOfMission;

GT_DEFINE_TYPE(EscortPersonWithVehicleTracker, "EscortPersonWithVehicleTracker") {
    t.Field("_targetHud", &EscortPersonWithVehicleTracker::_targetHud)
        .Field("_targetCanvas", &EscortPersonWithVehicleTracker::_targetCanvas)
        .Field("_targetTemplate", &EscortPersonWithVehicleTracker::_targetTemplate);
}

namespace {
constexpr const char* kFaresLine = "Complete taxi fares {0}/{1}";

// Both marks must be in the text, since replace throws when find has no position to give. One fare
// done of three gives "Complete taxi fares 1/3".
std::string FaresLine(int done, size_t total) {
    std::string s = kFaresLine;
    s.replace(s.find("{0}"), 3, std::to_string(done));
    s.replace(s.find("{1}"), 3, std::to_string(total));
    return s;
}

void Instruction(const std::string& text, bool closeByItself) { UIEvent::OnInstructionNotification.Raise(text, closeByItself); }
}  // namespace

// A local static is made on the first call, so listeners can subscribe at any time, whatever the
// order in which globals are set up. All trackers share it.
engine::Event<EscortPersonWithVehicleTracker&>& EscortPersonWithVehicleTracker::OnTrackerInit() {
    static engine::Event<EscortPersonWithVehicleTracker&> event;
    return event;
}

void EscortPersonWithVehicleTracker::Init(const MissionCore::TaskPtr& task) {
    auto escort = std::dynamic_pointer_cast<EscortPersonWithVehicleTask>(task);
    GT_CFAIL_IF(!escort, "the taxi tracker got a task that is not a taxi job");
    // Raised before the routine starts, so a listener can subscribe to this tracker's own events
    // before SetUp raises OnStartMission.
    OnTrackerInit().Raise(*this);
    StartRoutine(SetUp(std::move(escort)));
}

engine::Routine EscortPersonWithVehicleTracker::SetUp(std::shared_ptr<EscortPersonWithVehicleTask> task) {
    // The tracker can be made before the player is there, while the rest of the job measures and
    // matches that player.
    co_await engine::WaitUntil([] { return EntityManager::Instance() && EntityManager::Instance()->LocalCharacter(); });
    // Without an input manager, or with a car input of another type, there is no _vehicleInput,
    // and ForceStop and LockExit do nothing.
    if (InputManager* inputs = InputManager::Instance())
        _vehicleInput = dynamic_cast<VehicleInput*>(inputs->GetInput(EntityInput::CAR));
    _targetCharacter = EntityManager::Instance()->LocalCharacter();
    GameWorldEvent::OnInteractWithItemEvent.Add(this, &EscortPersonWithVehicleTracker::OnInteractWithInteractiveCallback);
    subscribed_ = true;
    // Kept so that later mission updates and a quit can be matched to this job and not to another
    // mission.
    if (ISystemOfMission* service = ISystemOfMission::Instance(); service && service->currentMission())
        missionId = service->currentMission()->Id;

    TrafficVehicleSystem* traffic = TrafficVehicleSystem::Instance();
    const engine::TemplateRef* cabTemplate = traffic ? traffic->GetCityVehicle(task->VehicleID) : nullptr;
    engine::GameObject* cab = cabTemplate ? engine::Instantiate(*cabTemplate, task->VehicleSpawnPosition,
                                                                glm::quat(1, 0, 0, 0), nullptr)
                                          : nullptr;
    VehicleInteractive* seat = cab ? cab->GetComponent<VehicleInteractive>() : nullptr;
    if (!seat) {
        // Nothing is locked or placed yet: the job simply does not start.
        GT_CLOG_ERROR("the taxi job names vehicle " << task->VehicleID << ", which makes no cab; the job fails");
        if (cab) engine::World::Destroy(cab);
        Instruction("No cab is available for this job.", true);
        if (ISystemOfMission* service = ISystemOfMission::Instance()) service->SetCurrentMissionFailed();
        DestroySelf();
        co_return;
    }
    _targetVehicle = seat;
    _targetVehicleController = cab->GetComponent<VehicleController>();
    _timeTorReturnMission = task->TimeToReturnVehicle;
    seat->ForceInit(true);

    _checkSafeDistance = task->CheckSafeDistance;
    _pricePerDistUnit = task->PricePerDistUnit;
    _timePerDistanceUnit = task->TimerPerDistanceUnit;
    // A divisor for both the time limits and the fares, so 0 and negative values must not get
    // through.
    _distanceUnit = task->DistanceUnit > 0 ? task->DistanceUnit : 1;
    if (task->DistanceUnit <= 0) GT_CLOG_ERROR("DistanceUnit " << task->DistanceUnit << " is not above 0; 1 is used");
    minReward = task->MinReward;
    maxReward = task->MaxReward;

    if (PlayerSpawner* spawner = PlayerSpawner::Instance())
        spawner->OnSpawnPlayer.Add(this, &EscortPersonWithVehicleTracker::OnSpawnPlayer);
    if (!_targetHud.Empty()) hud = engine::Instantiate(_targetHud, nullptr, false);
    if (!_targetCanvas.Empty()) canvas = engine::Instantiate(_targetCanvas, nullptr, true);

    PedestrianPoolingManager* looks = PedestrianPoolingManager::Instance();
    // A fare without an agent is skipped before either list grows, so AgentList and
    // PassengerTripStatusList keep the same indexes: a trip number finds both the passenger and
    // its trip.
    for (const EscortPersonWithVehicleTask::EscortInfo& fare : task->Info) {
        engine::GameObject* made = engine::Instantiate(_targetTemplate, nullptr, true);
        PedestrianAgent* agent = made ? made->GetComponent<PedestrianAgent>() : nullptr;
        if (!agent) {
            GT_CLOG_ERROR("the passenger template '" << _targetTemplate.address << "' makes no PedestrianAgent");
            if (made) engine::World::Destroy(made);
            continue;
        }
        agent->Init();
        made->SetActive(true);
        int look = fare.RuntimeAvatarID;
        if (looks && !looks->GetRawGraphicData(look)) {
            // The fallback is the first look of the library, or 0 when the library is missing,
            // empty or begins with a null entry.
            const NPCGraphicDataLibrary* library = looks->pedestrianDataPool.get();
            const int fallback = library && !library->Data().empty() && library->Data()[0] ? library->Data()[0]->RuntimeID : 0;
            GT_CLOG_WARNING("passenger look " << look << " is unknown; the default look " << fallback << " is used");
            look = fallback;
        }
        if (NPCGraphicLoader* graphic = made->GetComponent<NPCGraphicLoader>()) graphic->LoadGraphic(look);
        NPCBrainStateMachine* brain = made->GetComponent<NPCBrainStateMachine>();
        if (brain) {
            // The brain loses its state and its movement stops, so the passenger does not wander
            // off while it waits for the commands of this job.
            brain->SetCurrentState(nullptr);
            if (BotMovementController* move = brain->MoveSystem()) move->Stop(true);
            if (EntityHealth* health = brain->HealthSystem()) health->IsImmortal = true;
        }
        made->GetTransform().SetPositionAndRotation(fare.SpawnPoint, glm::quat(1, 0, 0, 0));
        agent->SetOnMissionControlled(true);
        AgentList.emplace_back(agent);
        PassengerTripStatus trip;
        trip.Behaviour = brain ? brain->CommandBehaviour() : made->GetComponent<NPCCommandBehaviour>();
        trip.PickUpPoint = fare.PickupPoint;
        trip.DropPoint = fare.DropPoint;
        trip.DestinationPoint = fare.DestinationPoint;
        // The straight line between the two points, not the length of the road; it sets both the
        // time limit and the fare. With a distance of 600, 2 s per unit and a unit of 100, the
        // limit is 600 * 2 / 100 = 12 s.
        trip.Distance = glm::distance(fare.PickupPoint, fare.DropPoint);
        trip.TargetTimer = trip.Distance * _timePerDistanceUnit / static_cast<float>(_distanceUnit);
        PassengerTripStatusList.push_back(trip);
    }

    ReturnPosition = task->ReturnPoint;
    if (ISystemOfMission* service = ISystemOfMission::Instance())
        service->OnUpdateMission.Add(this, &EscortPersonWithVehicleTracker::Instance_OnUpdateMission);
    OnStartMission.Raise();
    co_await JobSequence();
}

// Leads the player through the job: get in, serve the fares, drive back, get paid. The failure
// routine runs beside this one and cannot stop it directly, so isFailing is checked again between
// the steps; a new wait needs such a check too, or a failed job would carry on to the pay-out.
engine::Routine EscortPersonWithVehicleTracker::JobSequence() {
    // The marker and the first instruction are held back while the player is inside a building. A
    // missing player does not block the job.
    co_await engine::WaitUntil([this] {
        Character* player = _targetCharacter.Get();
        return !player || !player->IsAtTheBuilding();
    });
    SetHUD(true, CabPosition());
    Instruction("Get in the target cab", false);
    OnCompletedStep.Raise();
    // OnInteractWithInteractiveCallback sets the first flag when the player uses the cab. A
    // failure must end the wait as well, or the routine would stay here.
    co_await engine::WaitUntil([this] { return _onInteractTarget || isFailing; });
    if (isFailing) co_return;
    // The cab is held until OnPassengerSequence lets it go. The exit lock lasts much longer:
    // CloseCallback or OnDestroy takes it off.
    ForceStop(true);
    LockExit(true);
    UIEvent::OnShowStaticNotif.Raise(true);
    UIEvent::OnCloseInstruction.Raise();
    // A pass that succeeds completes the trip at tripIndex and moves the index on; one that fails
    // leaves through the check after it.
    while (!IsAllTripComplete()) {
        if (isFailing) co_return;
        SetCurrentPassengerEnter(tripIndex);
        co_await OnPassengerSequence();
        if (isFailing) co_return;
        OnCompletedStep.Raise();
    }
    Instruction("Return to job center", true);
    OnCompletedStep.Raise();
    UIEvent::OnShowStaticNotif.Raise(false);
    SetHUD(true, ReturnPosition);
    co_await engine::WaitForFrame{};
    while (!AtReturn(glm::distance(CabPosition(), ReturnPosition))) {
        if (isFailing) co_return;
        co_await engine::WaitForFrame{};
    }
    if (isFailing) co_return;
    ForceStop(true);
    Instruction("Finished", true);
    OnCompletedStep.Raise();
    SetHUD(false, ReturnPosition);
    ShowGameplayUI(false);
    UIEvent::OnShowStaticNotif.Raise(false);
    co_await engine::WaitForSeconds(2);
    if (isFailing) co_return;

    int sum = 0;
    std::vector<int> fares;
    CaculateMoneys(sum, fares);
    // Booked before the reward is shown, so neither a missing HUD nor an ad that was not earned
    // takes the base pay away.
    if (ProgressManager* progress = ProgressManager::Instance()) progress->UpdateCurrency("COIN_TYPE", static_cast<float>(sum));
    if (UIEvent::OnShowGenericReward.Empty()) {
        // No job HUD to ask: the pay-out stands and the job closes.
        GT_CLOG_WARNING("no job HUD shows the reward; the job closes at once");
        CloseCallback();
        co_return;
    }
    // The HUD may call back long after this routine has ended, so both callbacks hold a Ref and
    // test it. The sum is copied for the same reason.
    engine::Ref<EscortPersonWithVehicleTracker> self(this);
    UIEvent::OnShowGenericReward.Raise(
        fares, sum,
        [self] {
            if (self) self->CloseCallback();
        },
        [self, sum](UIEvent::Callback continuation) {
            if (self) self->AdsCallback(std::move(continuation), sum);
        });
}

// Serves the fare chosen by SetCurrentPassengerEnter: drive to the pick-up, board, drive to the
// drop point against the timer, stop, let the passenger out. On failure it returns early and
// leaves completed and tripIndex as they were, so the caller has to test isFailing before it goes
// on.
engine::Routine EscortPersonWithVehicleTracker::OnPassengerSequence() {
    const int trip = currentTrip;
    const size_t total = PassengerTripStatusList.size();
    // Held across all the waits below, so PassengerTripStatusList must not grow or shrink while a
    // fare runs; SetUp fills it before the job begins.
    PassengerTripStatus& status = PassengerTripStatusList[static_cast<size_t>(trip)];
    UIEvent::OnUpdateStaticNotifContent.Raise(FaresLine(completed, total));
    Instruction("Drive to destination to pick up passenger.", true);
    ForceStop(false);
    SetHUD(true, status.PickUpPoint);
    co_await engine::WaitForFrame{};
    while (!AtPickUp(glm::distance(CabPosition(), status.PickUpPoint), CabSpeed())) {
        if (isFailing) co_return;
        co_await engine::WaitForFrame{};
    }
    if (isFailing) co_return;
    SetHUD(true, status.DropPoint);
    ForceStop(true);
    UIEvent::OnActiveTow.Raise(false);
    // SetCurrentPassengerEnter has put the hub on hold; the hold is lifted on the next line, once
    // the boarding commands have been registered.
    SetPassengerEnterCommand();
    if (NPCCommandHub* hub = NPCCommandHub::Instance()) hub->SetIsOnHold(false);
    Instruction("Wait for the passenger to enter the car.", true);
    if (PedestrianAgent* passenger = Passenger(trip)) passenger->GetGameObject().SetActive(true);
    // The flag is cleared by the finished commands or by SeatDirectly, so either way of boarding
    // ends the wait. FailBoarding leads to isFailing instead.
    co_await engine::WaitUntil([this] { return !_waitForPassengerEnter || isFailing; });
    if (isFailing) co_return;

    ForceStop(false);
    UIEvent::OnActiveTow.Raise(true);
    // Set only after boarding, so the passenger's walk to the cab costs the player no time.
    // UpdateProcess counts currentTimePerTrip down while the flag is set.
    _timerFlag = true;
    UIEvent::OnShowTimer.Raise(true);
    currentTimePerTrip = status.TargetTimer;
    Instruction("Drive to the marked destination.", true);
    co_await engine::WaitForFrame{};
    while (!AtDropOff(glm::distance(CabPosition(), status.DropPoint), CabSpeed())) {
        if (isFailing) co_return;
        co_await engine::WaitForFrame{};
    }
    ForceStop(true);
    co_await engine::WaitForFrame{};
    // The cab may still be rolling after the forced stop, so the stop is repeated each frame until
    // the speed passes the test; the passenger is let out only then.
    while (!Stopped(CabSpeed())) {
        if (isFailing) co_return;
        ForceStop(true);
        co_await engine::WaitForFrame{};
    }
    if (isFailing) co_return;
    Instruction("Wait till the passenger exit the cab and leave.", false);
    SetHUD(false, status.DropPoint);
    SetCurrentPassengerExit();
    // This flag works the other way round from the boarding one: it starts false for the fare and
    // turns true when the passenger has left.
    co_await engine::WaitUntil([this] { return _waitForPassengerLeave || isFailing; });
    if (isFailing) co_return;

    UIEvent::OnCloseInstruction.Raise();
    _timerFlag = false;
    UIEvent::OnShowTimer.Raise(false);
    ForceStop(false);
    // These go together: IsComplete ends the caller's loop after the last fare, and tripIndex
    // picks the passenger of the next pass.
    status.IsComplete = true;
    ++completed;
    ++tripIndex;
    UIEvent::OnUpdateStaticNotifContent.Raise(FaresLine(completed, total));
}

// Resets the shared flags for a fare and must run before its sequence. currentTrip also serves as
// a guard: callbacks and watches of an earlier fare compare their own number with it and leave the
// flags of the new fare alone.
void EscortPersonWithVehicleTracker::SetCurrentPassengerEnter(int trip) {
    _waitForPassengerLeave = false;
    if (NPCCommandHub* hub = NPCCommandHub::Instance()) hub->SetIsOnHold(true);
    // True from the drive to the pick-up onwards, not just during the walk, so a failure on that
    // drive also goes through SetCurrentPassengerExit.
    _waitForPassengerEnter = true;
    currentTrip = trip;
}

// Sends the passenger to the cab with two commands in sequence: a walk along the points round the
// cab to the entry position of a seat, then the interaction that boards. The hub's completion
// clears the wait flag, while BoardingWatch limits how long this may take.
void EscortPersonWithVehicleTracker::SetPassengerEnterCommand() {
    const int trip = currentTrip;
    boarding_ = true;
    VehicleInteractive* cab = Cab();
    auto* seats = cab ? cab->GetGameObject().GetComponent<PassengerVehicleInteractive>() : nullptr;
    PedestrianAgent* passenger = Passenger(trip);
    NPCCommandHub* hub = NPCCommandHub::Instance();
    NPCCommandBehaviour* behaviour = CurrentTrip() ? CurrentTrip()->Behaviour.Get() : nullptr;
    std::vector<glm::vec3> ring;
    int closest = -1, seat = -1;
    const SeatProfile* profile = nullptr;
    // The calls fill ring, closest and seat in turn, and profile stays null unless all of them
    // succeed, so the one test below covers each failure.
    if (seats && passenger && seats->TryGetSurroundingPath(ring) &&
        seats->TryFindClosest(passenger->GetGameObject().GetTransform().GetPosition(), closest) &&
        seats->TryGetSeatIndex(seat))
        profile = seats->GetSeatProfile(seat);
    if (!profile || !profile->EnterPos.Get() || !hub || !behaviour) {
        // A passenger that cannot walk round to a door still gets in, so the player is not left
        // waiting in a locked, stopped cab.
        GT_CLOG_WARNING("no boarding walk for fare " << trip << "; the passenger is seated directly");
        SeatDirectly(trip);
        return;
    }
    auto walk = std::make_shared<DestinationWaypointCommand>();
    // The goal is the seat's entry position; the walk round the cab begins at the ring point
    // closest to the passenger.
    walk->Destination = profile->EnterPos->GetPosition();
    walk->WaypointIndex = closest;
    walk->Waypoints = ring;
    walk->IsSprint = false;
    walk->SafeDistance = 1;
    walk->Speed = 3;
    walk->BlinkTime = 10;
    auto board = std::make_shared<InteractActivityCommand>();
    board->TargetInteractive = seats;
    board->Time = 0.5f;
    engine::Ref<EscortPersonWithVehicleTracker> self(this);
    // The completion checks the trip as well as the tracker: a late call for an earlier fare must
    // not end the wait for the next one.
    hub->RegisterCommandEntity(
        behaviour,
        std::make_shared<Core::AI::SequenceCommandQueue>(std::vector<std::shared_ptr<Core::AI::ICommand>>{walk, board}),
        [self, trip] {
            if (self && self->currentTrip == trip) {
                self->boarding_ = false;
                self->_waitForPassengerEnter = false;
            }
        });
    StartRoutine(BoardingWatch(trip));
}

// Sums the frame times of a boarding walk and seats the passenger directly once they pass
// kBoardingTimeout. The loop ends without action when the passenger has boarded, another fare is
// current or the job fails.
engine::Routine EscortPersonWithVehicleTracker::BoardingWatch(int trip) {
    float waited = 0;
    while (boarding_ && currentTrip == trip && !isFailing) {
        co_await engine::WaitForFrame{};
        waited += engine::Time::DeltaTime();
        // The flags are read again because the frame just awaited may have brought the boarding, a
        // new fare or a failure.
        if (waited > kBoardingTimeout && boarding_ && currentTrip == trip && !isFailing) {
            GT_CLOG_WARNING("fare " << trip << " took over " << kBoardingTimeout << " s to board; seated directly");
            SeatDirectly(trip);
            co_return;
        }
    }
}

// Boards the passenger without the walk, for a cab that offers no path and for a walk that takes
// too long. It either clears the boarding flags, which lets OnPassengerSequence go on, or calls
// FailBoarding, so the wait for the passenger ends in both cases.
void EscortPersonWithVehicleTracker::SeatDirectly(int trip) {
    PedestrianAgent* passenger = Passenger(trip);
    VehicleInteractive* cab = Cab();
    auto* seats = cab ? cab->GetGameObject().GetComponent<PassengerVehicleInteractive>() : nullptr;
    NPCBrainStateMachine* brain = passenger ? passenger->BrainState() : nullptr;
    NPCInteractor* interactor = brain ? brain->InteractorBehaviour() : nullptr;
    NPCControlEntity* control = brain ? brain->ControlEntityBehaviour() : nullptr;
    int seat = -1;
    if (!seats || !interactor || !control || !seats->TryGetSeatIndex(seat)) {
        FailBoarding();
        return;
    }
    // The boarding commands may still be registered when the watch runs out, and they must not go
    // on steering a passenger who is being seated.
    if (NPCCommandHub* hub = NPCCommandHub::Instance(); hub && brain->CommandBehaviour())
        hub->ForceRemoveCommandBehaviour(brain->CommandBehaviour());
    // A passenger who already controls an entity or is in a sequence is not made to interact
    // again. The same test afterwards shows whether the interaction took hold.
    if (!control->IsControlEntity() && !control->IsInSequence()) interactor->Interact(seats);
    if (!control->IsControlEntity() && !control->IsInSequence()) {
        FailBoarding();
        return;
    }
    boarding_ = false;
    _waitForPassengerEnter = false;
}

void EscortPersonWithVehicleTracker::FailBoarding() {
    GT_CLOG_ERROR("the passenger of fare " << currentTrip << " cannot get into the cab; the job fails");
    // Cleared first, so BoardingWatch does not try to seat the passenger once more while the
    // failure is under way.
    boarding_ = false;
    SetMissionFailed(true);
}

// Takes the current passenger out and sends it to DestinationPoint, both after a normal trip and
// when the job fails before boarding is done. When the two commands are finished, leave hides the
// passenger and releases the wait in OnPassengerSequence; without a hub or behaviour it runs at
// once, so that wait still ends.
void EscortPersonWithVehicleTracker::SetCurrentPassengerExit() {
    boarding_ = false;
    const PassengerTripStatus* status = CurrentTrip();
    NPCCommandHub* hub = NPCCommandHub::Instance();
    NPCCommandBehaviour* behaviour = status ? status->Behaviour.Get() : nullptr;
    const int trip = currentTrip;
    engine::Ref<EscortPersonWithVehicleTracker> self(this);
    auto leave = [self, trip] {
        if (!self) return;
        if (PedestrianAgent* passenger = self->Passenger(trip)) passenger->GetGameObject().SetActive(false);
        // The passenger is hidden by its own trip number even when a later fare is current, but
        // only the current fare may release the wait.
        if (self->currentTrip == trip) self->_waitForPassengerLeave = true;
    };
    if (!hub || !behaviour) {
        leave();
        return;
    }
    // Whatever is left of the boarding commands goes first, so they do not compete with the exit.
    hub->ForceRemoveCommandBehaviour(behaviour);
    auto out = std::make_shared<LeaveControlEntityCommand>();
    out->Time = 0.5f;
    auto away = std::make_shared<DestinationCommand>();
    away->Destination = status->DestinationPoint;
    away->IsSprint = false;
    away->BlinkTime = 10;
    away->Speed = 2;
    hub->RegisterCommandEntity(
        behaviour,
        std::make_shared<Core::AI::SequenceCommandQueue>(std::vector<std::shared_ptr<Core::AI::ICommand>>{out, away}),
        leave);
}

void EscortPersonWithVehicleTracker::FixedUpdate() {
    UpdateProcess(engine::Time::FixedDeltaTime());
}

// Watches a running job in a fixed order: cab destroyed, fare time used up, player too far away. A
// cause found early returns before the later ones are looked at, and once isVehicleDeath,
// isFailing or ended_ is set nothing is checked, so one job does not start several endings.
void EscortPersonWithVehicleTracker::UpdateProcess(float step) {
    ISystemOfMission* service = ISystemOfMission::Instance();
    if (!service || !service->currentMission() || !_targetCharacter || isVehicleDeath || isFailing || ended_) return;
    VehicleInteractive* cab = Cab();
    if (!cab) return;
    if (VehicleHealth* health = cab->Health(); health && !health->IsAlive()) {
        // IEndGame waits 5 s before it raises isFailing; until then this flag keeps the next fixed
        // step from starting it again.
        isVehicleDeath = true;
        StartRoutine(IEndGame());
        return;
    }
    // The time is shown before the step is taken off. With 0.01 s left and a step of 0.02 s the
    // HUD first gets 0.01, the time falls to -0.01, is set to 0 and shown again, and the job
    // fails.
    if (_timerFlag && currentTimePerTrip > 0) {
        UIEvent::OnTimerFormat.Raise(currentTimePerTrip);
        currentTimePerTrip -= step;
        if (currentTimePerTrip < 0) {
            currentTimePerTrip = 0;
            UIEvent::OnTimerFormat.Raise(0);
            if (_waitForPassengerEnter) SetCurrentPassengerExit();
            StartRoutine(IEMissionFailed(true));
            UIEvent::OnShowStaticNotif.Raise(false);
            UIEvent::OnShowTimer.Raise(false);
            return;
        }
    }
    Character* player = _targetCharacter.Get();
    const glm::vec3 playerAt = player->GetTransform().GetPosition();
    // Beyond the limit the return time runs down; being near the cab or inside a building fills it
    // up again. With 10 s allowed, a player who comes back after 4 s has the full 10 s the next
    // time.
    if (!player->IsAtTheBuilding() && glm::distance(playerAt, CabPosition()) > _checkSafeDistance) {
        if (currentReturnTime > 0) {
            currentReturnTime -= step;
            if (currentReturnTime < 0) {
                if (_waitForPassengerEnter) SetCurrentPassengerExit();
                StartRoutine(IEMissionFailed(true));
                currentReturnTime = 0;
            }
        }
    } else {
        currentReturnTime = _timeTorReturnMission;
    }
}

// Fails the job for a cause found outside UpdateProcess, such as a passenger who cannot board. A
// passenger still awaited is sent away first, because the failure routine itself does not deal
// with it.
void EscortPersonWithVehicleTracker::SetMissionFailed(bool haveUseUI) {
    if (isFailing || ended_) return;
    if (_waitForPassengerEnter) SetCurrentPassengerExit();
    StartRoutine(IEMissionFailed(haveUseUI));
}

engine::Routine EscortPersonWithVehicleTracker::IEndGame() {
    Instruction("You destroyed the cab. You're fired !", true);
    co_await engine::WaitForSeconds(5);
    // The job may have failed or closed for another reason during the 5 s, and that ending then
    // stands.
    if (isFailing || ended_) co_return;
    if (_waitForPassengerEnter) SetCurrentPassengerExit();
    co_await IEMissionFailed(false);
}

// Ends the job as failed. Without the UI it reports to the service and destroys the tracker at
// once; with it, a pause of 2 s, the failure banner and a fade come before EndAfterFailure does
// the same.
engine::Routine EscortPersonWithVehicleTracker::IEMissionFailed(bool haveUseUI) {
    // The first cause wins; whatever fails after it finds the job already ending.
    if (isFailing || ended_) co_return;
    // Raised before any wait, so the job routines and UpdateProcess stop at their next check and a
    // second failure turns back above.
    isFailing = true;
    _timerFlag = false;
    boarding_ = false;
    SetHUD(false, ReturnPosition);
    UIEvent::OnShowTimer.Raise(false);
    UIEvent::OnShowStaticNotif.Raise(false);
    OnFailMission.Raise();
    ShowGameplayUI(false);
    if (!haveUseUI) {
        ShowGameplayUI(true);
        if (ISystemOfMission* service = ISystemOfMission::Instance()) service->SetCurrentMissionFailed();
        DestroySelf();
        co_return;
    }
    co_await engine::WaitForSeconds(2);
    engine::Ref<EscortPersonWithVehicleTracker> self(this);
    // Called by the banner, or directly when nothing listens for it. The tracker may be destroyed
    // before the call or during the fade, so both layers test self.
    auto after = [self] {
        if (self) self->JobFade([self] {
            if (self) self->EndAfterFailure();
        });
    };
    if (UIEvent::OnShowBannerFailed.Empty()) {
        GT_CLOG_WARNING("no job HUD shows the failure banner; the job ends at once");
        after();
        co_return;
    }
    UIEvent::OnShowBannerFailed.Raise(after);
}

// Runs as the action of the fade. The driver is released while the cab still exists, and
// DestroySelf comes last because OnDestroy removes the cab and the passengers; if the service's
// update has already led there, the second call has no effect.
void EscortPersonWithVehicleTracker::EndAfterFailure() {
    for (const auto& agent : AgentList)
        if (PedestrianAgent* a = agent.Get()) a->GetGameObject().SetActive(false);
    if (VehicleInteractive* cab = Cab()) cab->ForceReleaseControl();
    ShowGameplayUI(true);
    if (ISystemOfMission* service = ISystemOfMission::Instance()) service->SetCurrentMissionFailed();
    DestroySelf();
}

// Offers an ad from the reward screen. When it is earned, twice the reward is passed to
// UpdateCurrency, so 300 for a reward of 150, then the HUD's continuation runs and the job closes.
// Otherwise nothing changes here, and closing is left to the HUD's other callback.
void EscortPersonWithVehicleTracker::AdsCallback(std::function<void()> continuation, int moneyReward) {
    IAds* ads = ThirdPartyPlugin::Ads();
    if (!ads) {
        GT_CLOG_WARNING("no ads service; the job keeps its base pay");
        return;
    }
    engine::Ref<EscortPersonWithVehicleTracker> self(this);
    ads->ShowRewardedAd([self, continuation = std::move(continuation), moneyReward](bool earned) {
        if (!earned || !self) return;
        if (ProgressManager* progress = ProgressManager::Instance())
            progress->UpdateCurrency("COIN_TYPE", static_cast<float>(2 * moneyReward));
        if (continuation) continuation();
        self->CloseCallback();
    });
}

// Closes a finished job behind a fade: passengers hidden, driver released, mission set to Finish,
// tracker destroyed.
void EscortPersonWithVehicleTracker::CloseCallback() {
    if (ended_) return;
    // Set before the fade, so a second close is ignored, and a failure, a spawn or a quit during
    // the fade no longer marks the mission as failed.
    ended_ = true;
    engine::Ref<EscortPersonWithVehicleTracker> self(this);
    JobFade([self] {
        EscortPersonWithVehicleTracker* tracker = self.Get();
        if (!tracker) return;
        for (const auto& agent : tracker->AgentList)
            if (PedestrianAgent* a = agent.Get()) a->GetGameObject().SetActive(false);
        if (VehicleInteractive* cab = tracker->Cab()) cab->ForceReleaseControl();
        ShowGameplayUI(true);
        if (ISystemOfMission* service = ISystemOfMission::Instance())
            service->SetStatusCurrentMission(IMissionForm::Status::Finish);
        tracker->LockExit(false);
        // Raised while the tracker still exists, so listeners can read from it.
        tracker->OnWinMission.Raise();
        tracker->DestroySelf();
    });
}

void EscortPersonWithVehicleTracker::SetHUD(bool active, const glm::vec3& position) {
    engine::GameObject* marker = hud.Get();
    if (!marker) return;
    // Moved before it is switched on, so the marker does not flash up at its former place.
    marker->GetTransform().SetPosition(position);
    marker->SetActive(active);
}

// True for an empty list, so a job whose fares were all skipped goes straight on to the return
// drive.
bool EscortPersonWithVehicleTracker::IsAllTripComplete() const {
    for (const PassengerTripStatus& t : PassengerTripStatusList)
        if (!t.IsComplete) return false;
    return true;
}

// Pays whole distance units only, kept between minReward and maxReward. With a unit of 100, a
// price of 20 and limits of 50 and 100, a distance of 370 has 3 units and pays 60; 199 has 1 unit,
// worth 20, and is raised to 50; 900 comes to 180 and is cut to 100.
int EscortPersonWithVehicleTracker::Fare(float distance) const {
    const int units = static_cast<int>(std::trunc(distance)) / (_distanceUnit > 0 ? _distanceUnit : 1);
    const int product = _pricePerDistUnit * units;
    return product < minReward ? minReward : std::min(product, maxReward);
}

// Both outputs are filled afresh, with the fares in trip order: fares of 60 and 50 give a reward
// of 110.
void EscortPersonWithVehicleTracker::CaculateMoneys(int& moneyReward, std::vector<int>& moneysUI) const {
    moneyReward = 0;
    moneysUI.clear();
    for (const PassengerTripStatus& t : PassengerTripStatusList) {
        const int fare = Fare(t.Distance);
        moneyReward += fare;
        moneysUI.push_back(fare);
    }
}

void EscortPersonWithVehicleTracker::OnInteractWithInteractiveCallback(int interactive, int interactor) {
    const VehicleInteractive* cab = Cab();
    const Character* player = _targetCharacter.Get();
    // Both ids must match, so another character in this cab or the player in another vehicle does
    // not start the job.
    if (cab && player && interactive == cab->id && interactor == player->id) _onInteractTarget = true;
}

// When the player is spawned during the job, it fails at once, without banner or fade; a job that
// is already closing is left to finish.
void EscortPersonWithVehicleTracker::OnSpawnPlayer() {
    if (ended_) return;
    if (ISystemOfMission* service = ISystemOfMission::Instance()) service->SetCurrentMissionFailed();
    DestroySelf();
}

void EscortPersonWithVehicleTracker::Instance_OnUpdateMission(const std::string& id, IMissionForm::Status status) {
    // Only our own mission's end stops the job: another mission's update leaves it running.
    if (status != IMissionForm::Status::Not_Active || id != missionId) return;
    DestroySelf();
}

void EscortPersonWithVehicleTracker::OnApplicationQuit() {
    if (ended_) return;
    // The current mission may be another one by now, and that one must not be failed for this job.
    if (ISystemOfMission* service = ISystemOfMission::Instance(); service && service->currentMission() &&
                                                                  service->currentMission()->Id == missionId)
        service->SetCurrentMissionFailed();
}

// Gives null both for a trip number outside the list and for a passenger that no longer exists, so
// callers test only the pointer.
PedestrianAgent* EscortPersonWithVehicleTracker::Passenger(int trip) const {
    return trip >= 0 && trip < static_cast<int>(AgentList.size()) ? AgentList[static_cast<size_t>(trip)].Get() : nullptr;
}

const EscortPersonWithVehicleTracker::PassengerTripStatus* EscortPersonWithVehicleTracker::CurrentTrip() const {
    return currentTrip >= 0 && currentTrip < static_cast<int>(PassengerTripStatusList.size())
               ? &PassengerTripStatusList[static_cast<size_t>(currentTrip)]
               : nullptr;
}

void EscortPersonWithVehicleTracker::ForceStop(bool stop) {
    VehicleInput* input = _vehicleInput.Get();
    // The controller is looked up on each call and not kept, so the setting goes to the one in use
    // now; with none, or one of another type, nothing happens.
    if (auto* car = input ? dynamic_cast<PlayerCarController*>(input->GetPlayerCarController()) : nullptr) car->IsForceStop(stop);
}

void EscortPersonWithVehicleTracker::LockExit(bool locked) {
    VehicleInput* input = _vehicleInput.Get();
    if (auto* car = input ? dynamic_cast<PlayerCarController*>(input->GetPlayerCarController()) : nullptr) car->LockExitCar(locked);
}

float EscortPersonWithVehicleTracker::CabSpeed() const {
    const VehicleController* controller = _targetVehicleController.Get();
    // Reversing counts as moving: a speed of -5 gives 5. Without a controller the cab counts as
    // standing.
    return controller ? std::fabs(controller->m_speed) : 0.0f;
}

glm::vec3 EscortPersonWithVehicleTracker::CabPosition() const {
    const VehicleInteractive* cab = Cab();
    // The fallback gives callers a position even without a cab, so they need no test of their own.
    return cab ? cab->GetGameObject().GetTransform().GetPosition() : ReturnPosition;
}

// Runs the action through the HUD's fade, or directly when there is no HUD. Both endings of the
// job rest on that action, so it must not be lost.
void EscortPersonWithVehicleTracker::JobFade(std::function<void()> action) {
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) {
        ui->Fade(std::move(action));
        return;
    }
    GT_LOG_WARNING("no gameplay HUD to fade; the job goes on at once");
    if (action) action();
}

void EscortPersonWithVehicleTracker::ShowGameplayUI(bool shown) {
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->EnableGameplayUI(shown);
}

void EscortPersonWithVehicleTracker::DestroySelf() {
    // Several endings can reach this for one tracker, for example a failure report whose update
    // comes back here.
    if (IsDestroyed()) return;
    engine::World::Destroy(&GetGameObject());
}

// Clears up after every ending, also one that comes before SetUp has made anything, which is why
// each object is tested first.
void EscortPersonWithVehicleTracker::OnDestroy() {
    for (const auto& agent : AgentList)
        if (PedestrianAgent* a = agent.Get()) engine::World::Destroy(&a->GetGameObject());
    // Lock and stop are settings of the player's car controller, so they are undone while the cab
    // still exists.
    LockExit(false);
    ForceStop(false);
    if (VehicleInteractive* cab = Cab()) {
        // The driver is let go first, so the player is not left in control of a destroyed cab.
        if (cab->IsHavingDriver()) cab->ForceReleaseControl();
        engine::World::Destroy(&cab->GetGameObject());
    }
    if (engine::GameObject* marker = hud.Get()) engine::World::Destroy(marker);
    if (engine::GameObject* overlay = canvas.Get()) engine::World::Destroy(overlay);
    // The events belong to objects that can outlive the tracker, and a subscription left behind
    // would call into a destroyed one.
    if (subscribed_) GameWorldEvent::OnInteractWithItemEvent.RemoveAll(this);
    if (PlayerSpawner* spawner = PlayerSpawner::Instance()) spawner->OnSpawnPlayer.RemoveAll(this);
    if (ISystemOfMission* service = ISystemOfMission::Instance()) service->OnUpdateMission.RemoveAll(this);
}
