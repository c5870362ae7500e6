/*
 * Hands out police cars and officers for a chase and takes them back for reuse. A car counts as
 * free while its object is inactive; handing one out resets it and lists it as in use, and the
 * caller then places and activates it. Officers come from the pedestrian pool, so none can be
 * handed out until that pool exists. An officer who joins the chase gets a removal handler, kept
 * in watches_ under the object's instance id, which lowers activePoliceCount when he goes.
 * RemoveVehicle and ResetActiveList end a use by emptying seats and deactivating objects, and both
 * leave a player's seat alone.
 */
#include "game/npc/police/PoliceObjectHandler.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCGraphicData.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/FriendlyFireTag.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/police/PoliceManager.h"
#include "game/vehicles/AIAutoDrive.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(PoliceObjectHandler, "PoliceObjectHandler") {
    t.Field("policeCar", &PoliceObjectHandler::policeCar)
        .Field("vehicleSize", &PoliceObjectHandler::vehicleSize)
        .Field("activePoliceCount", &PoliceObjectHandler::activePoliceCount)
        .Field("testPosition", &PoliceObjectHandler::testPosition)
        .Field("defaultAgentType", &PoliceObjectHandler::defaultAgentType)
        .Field("defaultPoliceState", &PoliceObjectHandler::defaultPoliceState)
        .Field("data", &PoliceObjectHandler::data)
        .Field("policePedBehavior", &PoliceObjectHandler::policePedBehavior);
}

namespace {
// Compares by object identity. A null item would match a reference whose object is gone, so
// callers pass a live pointer.
template <class T>
bool Listed(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.Get() == item; });
}
}  // namespace

void PoliceObjectHandler::Start() {
    // May still be null here; BuildPool looks it up again on later frames.
    poolingManager_ = PedestrianPoolingManager::Instance();
    BuildPool();
}

// The pool waits for the pedestrian pool and the registry; cars are made on demand until then.
void PoliceObjectHandler::Update() {
    if (!poolBuilt_) BuildPool();
}

// Does its work once, on the first call that finds both the pedestrian pool and the entity
// registry.
void PoliceObjectHandler::BuildPool() {
    if (poolBuilt_) return;
    if (!poolingManager_) poolingManager_ = PedestrianPoolingManager::Instance();
    if (!poolingManager_ || !EntityManager::Instance()) return;
    // Set before the loop, so a template that makes no car is not tried again on each frame.
    poolBuilt_ = true;
    // The cars are put away inactive, which is what marks them as free for GetAvailableAutoDrive.
    for (int i = 0; i < vehicleSize; ++i)
        if (AIAutoDrive* car = MakeCar()) car->GetGameObject().SetActive(false);
}

void PoliceObjectHandler::OnDestroy() { UnwatchAll(); }

// Adds the new car to vehicleList_, the pool, but not to the cars in use. An object made without
// an AIAutoDrive is destroyed again, so a bad template leaves nothing behind.
AIAutoDrive* PoliceObjectHandler::MakeCar() {
    engine::GameObject* made = engine::Instantiate(policeCar, &GetTransform(), false);
    AIAutoDrive* car = made ? made->GetComponent<AIAutoDrive>() : nullptr;
    if (!car) {
        GT_CLOG_ERROR("police car template '" << policeCar.address << "' "
                                              << (made ? "has no AIAutoDrive" : "could not be created"));
        if (made) engine::World::Destroy(made);
        return nullptr;
    }
    vehicleList_.emplace_back(car);
    return car;
}

// -1 stands for no target. ReleaseDriver writes the same -1 into an empty seat, so code that
// compares a driver with the target must rule out -1 first, or an empty car would pass for the
// player's.
int PoliceObjectHandler::TargetId() const {
    const Character* target = character_.Get();
    return target ? target->id : -1;
}

void PoliceObjectHandler::SetTarget(Character* target) { character_ = target; }

int PoliceObjectHandler::PoliceSkinRuntimeID() const { return data ? data->RuntimeID : 0; }

// Takes the first inactive car in the pool, or makes one. The car is returned inactive and so
// still looks free: the caller must activate it before asking for another, or it gets the same car
// twice.
AIAutoDrive* PoliceObjectHandler::GetAvailableAutoDrive() {
    // References to destroyed cars go first, because the loop below uses each one without a null
    // test.
    std::erase_if(vehicleList_, [](const engine::Ref<AIAutoDrive>& r) { return !r.Get(); });
    AIAutoDrive* car = nullptr;
    for (const auto& ref : vehicleList_)
        if (!ref->GetGameObject().ActiveInHierarchy()) {
            car = ref.Get();
            break;
        }
    if (!car) car = MakeCar();
    if (!car) return nullptr;
    car->GetGameObject().SetActive(false);
    car->ResetAutoDrive();
    // Without this a reused car would start with the speed and spin it had when it was put away.
    if (auto* rb = car->GetComponent<engine::Rigidbody>()) {
        rb->SetVelocity(glm::vec3(0));
        rb->SetAngularVelocity(glm::vec3(0));
    }
    if (auto* health = car->GetComponent<VehicleHealth>()) health->ResetHealth();
    AddVehicleInUse(car);
    return car;
}

// Kept free of duplicates because ActiveVehicleCount is the size of this list.
void PoliceObjectHandler::AddVehicleInUse(AIAutoDrive* vehicle) {
    if (vehicle && !Listed(vehicleInUse_, vehicle)) vehicleInUse_.emplace_back(vehicle);
}

// The officer is returned with the police role, a friendly-fire tag equal to the record's agent
// type, and an entry in activeAgent_, through which ResetActiveList later puts him away. Null when
// the pool is missing or has no agent to give.
PedestrianAgent* PoliceObjectHandler::GetAvailablePolice(const PedestrianAgentData& record) {
    if (!poolingManager_) poolingManager_ = PedestrianPoolingManager::Instance();
    PedestrianPoolingManager* pool = poolingManager_.Get();
    GT_CFAIL_IF_V(!pool, nullptr, "no pedestrian pool in the scene: no officer can be placed");
    PedestrianAgent* agent = pool->GetPolicePedestrianAgent(record);
    if (!agent) return nullptr;
    engine::GameObject& go = agent->GetGameObject();
    // A new life: the handler of the previous one must not lower the count again.
    Unwatch(go.GetInstanceId());
    if (auto* character = go.GetComponent<Character>()) character->SetRole(Entity::EntityRole::POLICE);
    if (!Listed(activeAgent_, agent)) activeAgent_.emplace_back(agent);
    if (auto* tag = go.GetComponent<FriendlyFireTag>()) tag->SetTag(record.AgentTypeID);
    return agent;
}

// Lists the officer once and watches for his removal. An object without an Entity is still listed
// but gets no handler. The count is not raised here, although the handler lowers it by one.
void PoliceObjectHandler::AddPolice(engine::GameObject& police) {
    if (!Listed(activePoliceList_, &police)) activePoliceList_.emplace_back(&police);
    Entity* entity = police.GetComponent<Entity>();
    if (!entity) return;
    const uint64_t key = police.GetInstanceId();
    // One handler per officer: a second assignment replaces the first.
    Unwatch(key);
    engine::Ref<engine::GameObject> ref(&police);
    // The handler detaches itself first, so one officer lowers the count only once. It holds a Ref
    // and the key instead of a bare pointer, since the object may be gone when the event comes;
    // dead references are then still swept from the list. SetActivePoliceCount stops at zero: a
    // count of 0 becomes -1 and is stored as 0.
    const auto token = entity->OnRemoveRequestEvt().Add(this, [this, key, ref](int) {
        Unwatch(key);
        SetActivePoliceCount(activePoliceCount - 1);
        engine::GameObject* go = ref.Get();
        std::erase_if(activePoliceList_, [go](const auto& r) { return !r.Get() || r.Get() == go; });
        if (go)
            if (auto* health = go->GetComponent<EntityHealth>()) health->ReduceHP(999);
    });
    watches_[key] = Watch{engine::Ref<engine::Component>(entity), token};
}

// Does nothing for an unknown key, so callers need not check first. If the entity is already gone
// there is no event to detach from, and just the entry is erased.
void PoliceObjectHandler::Unwatch(uint64_t key) {
    auto it = watches_.find(key);
    if (it == watches_.end()) return;
    if (auto* entity = dynamic_cast<Entity*>(it->second.entity.Get())) entity->OnRemoveRequestEvt().Remove(it->second.token);
    watches_.erase(it);
}

// Unwatch erases the entry it is given, so the loop takes the first one again each time instead of
// keeping an iterator that the erase would invalidate.
void PoliceObjectHandler::UnwatchAll() {
    while (!watches_.empty()) Unwatch(watches_.begin()->first);
}

// Empties the seat whoever sits in it, so a caller that must spare the player checks the driver id
// beforehand. A car without a seat is left as it is.
void PoliceObjectHandler::ReleaseDriver(AIAutoDrive& car) {
    VehicleInteractive* seat = car.vehicleInteractive.Get();
    if (!seat) return;
    // A seated officer stays marked as driving, which no pool hands out again.
    if (auto* officer = dynamic_cast<NPCTrafficDriver*>(seat->_interactiveDriver.Get())) {
        officer->SetIsDriving(false);
        if (Character* c = officer->character.Get()) c->SetControlComponent(Character::kOnFoot);
    }
    // The three driver fields are cleared together, so that the id, the entity and the interactive
    // driver agree that the seat is empty.
    seat->_driverId = -1;
    seat->_driverEntity = nullptr;
    seat->_interactiveDriver = nullptr;
}

// Puts away the cars in use, except one the player is driving, which stays active and listed.
// Survivors are collected in a new list, so nothing is erased while the old one is being walked,
// and references to destroyed cars drop out on the way.
void PoliceObjectHandler::RemoveVehicle(int) {
    engine::TrafficSystem* traffic = engine::TrafficSystem::Instance();
    const int player = TargetId();
    std::vector<engine::Ref<AIAutoDrive>> kept;
    for (const auto& ref : vehicleInUse_) {
        AIAutoDrive* car = ref.Get();
        if (!car) continue;
        const VehicleInteractive* seat = car->vehicleInteractive.Get();
        // The test against -1 keeps an empty seat from matching when there is no target.
        if (seat && player != -1 && seat->DriverId() == player) {
            kept.push_back(ref);
            continue;
        }
        // Traffic is told while the collider still belongs to an active car; deactivation follows.
        if (traffic)
            if (auto* collider = car->GetComponent<engine::Collider>()) traffic->OnColliderRemoved(collider);
        ReleaseDriver(*car);
        car->GetGameObject().SetActive(false);
    }
    vehicleInUse_ = std::move(kept);
}

// Deactivates pooled and listed cars, even one the player sits in, though that seat keeps its
// driver. A car may appear in more than one list; going over it again is harmless because its seat
// is already empty and its object inactive.
void PoliceObjectHandler::ResetActiveList() {
    const int player = TargetId();
    for (auto* list : {&activeAutoDriveList_, &vehicleList_, &vehicleInUse_})
        for (const auto& ref : *list)
            if (AIAutoDrive* car = ref.Get()) {
                const VehicleInteractive* seat = car->vehicleInteractive.Get();
                if (!seat || player == -1 || seat->DriverId() != player) ReleaseDriver(*car);
                car->GetGameObject().SetActive(false);
            }
    for (const auto& ref : activeAgent_)
        if (PedestrianAgent* agent = ref.Get()) agent->GetGameObject().SetActive(false);
    // Officers out of play carry no handler that could lower the next wave's count.
    UnwatchAll();
    // vehicleList_ is not cleared with the others: it is the pool itself, and its cars are now
    // free to be handed out.
    vehicleInUse_.clear();
    activeAutoDriveList_.clear();
    activeAgent_.clear();
}

// True when a listed officer stands within the current rating's vision distance, the limit
// included. Without a manager the range is 0, so an officer would have to be at the very same
// point.
bool PoliceObjectHandler::IsPoliceAround(engine::GameObject& character) {
    if (activePoliceList_.empty()) return false;
    const PoliceManager* manager = PoliceManager::Instance();
    const float range = manager ? manager->stats.MaxVisionDistance : 0;
    const glm::vec3 at = character.GetTransform().GetPosition();
    for (const auto& ref : activePoliceList_)
        if (const engine::GameObject* police = ref.Get())
            if (glm::distance(police->GetTransform().GetPosition(), at) <= range) return true;
    return false;
}

// Returns the active pool cars within maxDistance, the limit included, in pool order and not
// sorted by distance.
std::vector<engine::GameObject*> PoliceObjectHandler::GetNearestCars(const glm::vec3& position, float maxDistance) {
    std::vector<engine::GameObject*> out;
    for (const auto& ref : vehicleList_) {
        AIAutoDrive* car = ref.Get();
        if (!car || !car->GetGameObject().ActiveInHierarchy()) continue;
        if (glm::distance(car->GetTransform().GetPosition(), position) <= maxDistance)
            out.push_back(&car->GetGameObject());
    }
    return out;
}

// Builds an officer from the default type and state and sets the target as his enemy before the
// reset. The role is set again afterwards, so he ends up as police whatever ResetState changes. He
// is returned inactive, or null when the pool gives none.
PedestrianAgent* PoliceObjectHandler::ScriptedOfficer(const glm::vec3& position) {
    PedestrianAgentData record;
    record.AgentTypeID = defaultAgentType;
    record.InitStateID = record.LastStateID = defaultPoliceState;
    record.AgentLastPos = position;
    PedestrianAgent* officer = GetAvailablePolice(record);
    if (!officer) return nullptr;
    if (auto* brain = officer->GetComponent<NPCBrainStateMachine>()) brain->StateStatus.DesignedEnemyAttack = TargetId();
    officer->ResetState();
    if (auto* character = officer->GetComponent<Character>()) character->SetRole(Entity::EntityRole::POLICE);
    return officer;
}

AIAutoDrive* PoliceObjectHandler::SetPoliceCarAtPoint(const glm::vec3& position, const glm::quat& rotation,
                                                      Character* target) {
    // The position does not matter here, as this officer is going to be seated. If no car can be
    // had, he simply stays inactive.
    PedestrianAgent* officer = ScriptedOfficer(glm::vec3(0));
    AIAutoDrive* car = GetAvailableAutoDrive();
    if (!car) return nullptr;
    car->GetTransform().SetPositionAndRotation(position, rotation);
    car->GetGameObject().SetActive(true);
    car->SetTarget(target);
    // A reused car may still carry the callbacks of an earlier wave, which would let officers out
    // on arrival. Clearing both keeps the scripted driver inside.
    car->SetOnFirstTimeReachedTarget(nullptr);
    car->SetOnStuck(nullptr);
    if (!Listed(activeAutoDriveList_, car)) activeAutoDriveList_.emplace_back(car);
    auto* driver = officer ? officer->GetComponent<NPCTrafficDriver>() : nullptr;
    // Seating needs both a driver component and a skin. When either is lacking the car is still
    // returned, active and with its target, but with nobody at the wheel.
    if (driver && data) {
        officer->GetGameObject().SetActive(true);
        car->SetDriver(data.get(), driver);
    } else {
        GT_CLOG_ERROR("the scripted police car has no driver: " << (data ? "the officer has no driver component" : "no police skin"));
    }
    return car;
}

// The position travels in the record as AgentLastPos; only the rotation is set on the transform
// here.
PedestrianAgent* PoliceObjectHandler::SetPoliceAtPoint(const glm::vec3& position, const glm::quat& rotation) {
    PedestrianAgent* officer = ScriptedOfficer(position);
    if (!officer) return nullptr;
    officer->GetTransform().SetRotation(rotation);
    officer->GetGameObject().SetActive(true);
    return officer;
}

void PoliceObjectHandler::Test() {
    if (const engine::Transform* at = testPosition.Get())
        SetPoliceCarAtPoint(at->GetPosition(), at->GetRotation(), Target());
}
