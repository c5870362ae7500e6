/*
 * Carries out a police wave for one rating, either by sending cars that let officers out or by
 * placing officers on foot near the player. PlaceCar picks a point and a heading, SendCar takes a
 * car from the handler and seats a driver, and callbacks on the car run LetOut when it first
 * reaches its target or gets stuck. Both ways end in SetupPolice, which equips officers, assigns
 * them to the battlefield and activates them. The cars and officers belong to the handler's pools;
 * this code only configures them.
 */
#include "game/npc/police/PoliceResponse.h"

#include <algorithm>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCGraphicData.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/NavmeshNavigationManager.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/police/PoliceObjectHandler.h"
#include "game/vehicles/AIAutoDrive.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(PoliceResponse, "PoliceResponse") {
    t.Field("Rating", &PoliceResponse::Rating);
}

GT_DEFINE_TYPE(LowPoliceResponseData, "LowPoliceResponseData") {
    t.Field("GraphicData", &LowPoliceResponseData::GraphicData)
        .Field("numberOfPolicePed", &LowPoliceResponseData::numberOfPolicePed)
        .Field("driverConfig", &LowPoliceResponseData::driverConfig)
        .Field("policeConfigs", &LowPoliceResponseData::policeConfigs)
        .Field("spawnPolicesDirectly", &LowPoliceResponseData::spawnPolicesDirectly)
        .Field("maxHP", &LowPoliceResponseData::maxHP)
        .Field("policeRadius", &LowPoliceResponseData::policeRadius)
        .Field("minDistance", &LowPoliceResponseData::minDistance)
        .Field("maxDistance", &LowPoliceResponseData::maxDistance)
        .Field("newWaveDelay", &LowPoliceResponseData::newWaveDelay)
        .Field("maxVisionDistance", &LowPoliceResponseData::maxVisionDistance)
        .Field("maxCullingDistance", &LowPoliceResponseData::maxCullingDistance)
        .Field("hotspotRadius", &LowPoliceResponseData::hotspotRadius)
        .Field("hotspotTeleportationInterval", &LowPoliceResponseData::hotspotTeleportationInterval)
        .Field("maxVehicle", &LowPoliceResponseData::maxVehicle)
        .Field("distanceToStopTheVehicle", &LowPoliceResponseData::distanceToStopTheVehicle)
        .Field("vehicleRadius", &LowPoliceResponseData::vehicleRadius);
}

// Casts a ray straight down from height 6, so surfaces above that, such as a high roof, are not
// seen. Ground at 0.2 gives 0.2; where nothing is hit the result is 6, the starting height.
float PoliceGroundHeight(float x, float z) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(glm::vec3(x, 6, z), glm::vec3(0, -1, 0), hit)) return hit.point.y;
    return 6;
}

namespace {

// 0 when there is no config or it has no initial state.
int StateId(const std::shared_ptr<NPCConfig>& config) {
    return config && config->InitState ? config->InitState->runtimeID : 0;
}

// Waves need the pools of the concrete handler, which the interface does not offer. Another
// implementation gives null, and callers then place nothing; the static flag limits the error to
// one line per run.
PoliceObjectHandler* Pools(IPoliceObjectHandler& handler) {
    auto* pools = dynamic_cast<PoliceObjectHandler*>(&handler);
    if (!pools) {
        static bool logged = false;
        if (!std::exchange(logged, true))
            GT_LOG_ERROR("the police object handler keeps no pools: no wave is placed");
    }
    return pools;
}

// The enemy is set before the reset and the role after it, so the officer is police whatever
// ResetState changes. Callers do this while he is not yet activated.
void Prepare(PedestrianAgent& officer, int enemy) {
    if (auto* brain = officer.GetComponent<NPCBrainStateMachine>()) brain->StateStatus.DesignedEnemyAttack = enemy;
    officer.ResetState();
    if (auto* character = officer.GetComponent<Character>()) character->SetRole(Entity::EntityRole::POLICE);
}

}  // namespace

// Needs a driver config and at least one entry that really is an NPCGraphicData; null or other
// entries do not count. policeConfigs is not covered, so the code that places officers has to
// check it separately.
bool LowPoliceResponseData::Usable() const {
    return driverConfig && std::any_of(GraphicData.begin(), GraphicData.end(), [](const auto& a) {
               return dynamic_cast<const NPCGraphicData*>(a.get()) != nullptr;
           });
}

bool LowPoliceResponseData::Validate() const {
    if (Usable()) return true;
    // Names one cause only: when both are missing, the driver config is the one reported.
    GT_CLOG_ERROR("the police response for rating " << CrimeRatingName(Rating) << " has "
                                                    << (driverConfig ? "no skins" : "no driver config")
                                                    << "; it sends no wave");
    return false;
}

// Filters before drawing, so the draw cannot land on an unusable entry: with three entries of
// which one is null, it picks between two. Null when no skin is left.
const NPCGraphicData* LowPoliceResponseData::RandomSkin() const {
    std::vector<const NPCGraphicData*> skins;
    for (const auto& a : GraphicData)
        if (const auto* skin = dynamic_cast<const NPCGraphicData*>(a.get())) skins.push_back(skin);
    if (skins.empty()) return nullptr;
    return skins[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(skins.size())))];
}

// Writes a point on the ground and a flat, normalized heading. Without a player the world origin
// takes his place, and without a camera the view direction falls back to the player's forward,
// then to +Z.
void LowPoliceResponseData::PlaceCar(glm::vec3& position, glm::vec3& facing) {
    PoliceManager* manager = PoliceManager::Instance();
    const Character* player = manager ? manager->Player() : nullptr;
    const glm::vec3 P = player ? player->GetTransform().GetPosition() : glm::vec3(0);
    const engine::Camera* camera = engine::Camera::Main();
    const glm::vec3 forward = camera ? camera->GetTransform().Forward()
                                     : (player ? player->GetTransform().Forward() : glm::vec3(0, 0, 1));
    // GetVehicleSpawnPoints appends, so points left from an earlier call must go first.
    cachedCarSpawnPoints.clear();
    if (manager) manager->GetVehicleSpawnPoints(cachedCarSpawnPoints, P, minDistance, maxDistance, forward);
    glm::vec3 at;
    if (cachedCarSpawnPoints.empty()) {
        // With no ranked point, the car lands at a random spot around the player, offset by at
        // most vehicleRadius along the ground.
        const glm::vec3 r = engine::Random::InsideUnitSphere() * static_cast<float>(vehicleRadius);
        at = glm::vec3(P.x + r.x, 0, P.z + r.z);
    } else {
        // The first entry has the shortest path among the points behind the view, or among those
        // in front when none lies behind.
        at = cachedCarSpawnPoints.front().first;
        cachedCarSpawnPoints.erase(cachedCarSpawnPoints.begin());
    }
    // The height of the chosen point is dropped in favour of the ground found below it.
    position = glm::vec3(at.x, PoliceGroundHeight(at.x, at.z), at.z);
    glm::vec3 d = P - glm::vec3(at.x, 6, at.z);
    // Straight at the player would point a car in a street lane into the block beside it: it
    // faces along the first leg of its way there instead, when there is one.
    std::vector<glm::vec3> corners;
    NavmeshNavigationManager::RequestNewPath(position, P, corners);
    // Legs are measured from the path's start, and corners within 1 unit of it are skipped because
    // they give no dependable direction. With corners at (0, 0), (0.4, 0) and (0.4, 8) in x and z,
    // the second is passed over and the heading becomes (0.4, 8).
    for (size_t i = 1; i < corners.size(); ++i) {
        const glm::vec3 leg = corners[i] - corners[0];
        if (glm::length(glm::vec2(leg.x, leg.z)) > 1) {
            d = leg;
            break;
        }
    }
    d.y = 0;
    // When the car stands right at the player's x and z there is no direction to normalize, so the
    // heading is zero and SendCar uses no rotation.
    facing = glm::length(d) > 0.00001f ? glm::normalize(d) : glm::vec3(0);
}

// Takes a car, places and activates it, then seats a driver. Null only when the handler has no
// car; a missing skin, officer or driver component is logged and the car goes out empty. The
// driver is not assigned to the battlefield here, unlike the officers of SetupPolice.
AIAutoDrive* LowPoliceResponseData::SendCar(PoliceObjectHandler& handler, const glm::vec3& position,
                                            const glm::vec3& facing) {
    AIAutoDrive* car = handler.GetAvailableAutoDrive();
    if (!car) return nullptr;
    const glm::quat rotation =
        glm::length(facing) > 0.00001f ? engine::math::LookRotation(glm::normalize(facing)) : glm::quat(1, 0, 0, 0);
    // Placed while still inactive, so the car never shows at the spot where it was last put away.
    car->GetTransform().SetPositionAndRotation(position, rotation);
    GameWorldEvent::OnReactionEvent.Raise(ReactionEventType::POLICE_APPEAR, position);
    car->GetGameObject().SetActive(true);
    car->SetTarget(handler.Target());
    const NPCGraphicData* skin = RandomSkin();
    PedestrianAgentData record;
    record.AgentTypeID = skin ? skin->RuntimeID : 0;
    record.InitStateID = record.LastStateID = StateId(driverConfig);
    PedestrianAgent* officer = skin ? handler.GetAvailablePolice(record) : nullptr;
    auto* driver = officer ? officer->GetComponent<NPCTrafficDriver>() : nullptr;
    if (!driver) {
        GT_CLOG_ERROR("no officer to drive the police car: it drives empty");
        return car;
    }
    // The driver is given his enemy and state before activation, and the driving mark is cleared
    // before SetDriver seats him.
    Prepare(*officer, handler.TargetId());
    driver->SetIsDriving(false);
    driver->GetGameObject().SetActive(true);
    car->SetDriver(skin, driver);
    return car;
}

// Two forms of the same wave: officers placed at once around the player, or one car that brings
// them.
void LowPoliceResponseData::Execute(IPoliceObjectHandler& objectHandler, const PoliceResponseParam& param) {
    PoliceObjectHandler* handler = Pools(objectHandler);
    if (!handler || policeConfigs.empty() || !Usable()) return;
    if (spawnPolicesDirectly) {
        const Character* player = handler->Target();
        const glm::vec3 P = player ? player->GetTransform().GetPosition() : glm::vec3(0);
        // The offset (r, 0, r) shifts the scatter to one side. With policeRadius 10 and the player
        // at the origin, x and z fall between 0 and 20. Heights do not matter, since SetupPolice
        // puts each officer on the ground.
        const float r = static_cast<float>(policeRadius);
        std::vector<glm::vec3> positions;
        // One position per config, so this form places the whole list and does not look at the
        // number asked for in param.
        for (size_t i = 0; i < policeConfigs.size(); ++i)
            positions.push_back(P + glm::vec3(r, 0, r) + engine::Random::InsideUnitSphere() * r);
        SetupPolice(*handler, positions, policeConfigs);
        return;
    }
    glm::vec3 position, facing;
    PlaceCar(position, facing);
    AIAutoDrive* car = SendCar(*handler, position, facing);
    if (!car) return;
    // Capped by MaxPolice(), because LetOut takes that many entries from the front of
    // policeConfigs.
    const int n = std::min(MaxPolice(), param.NumberOfPolice);
    engine::Ref<AIAutoDrive> ref(car);
    // The car is held by a Ref because it may be destroyed before it arrives. This response and
    // the handler are held as plain pointers, so both must outlive the callbacks stored in the
    // car.
    auto exit = [this, handler, ref, n] {
        if (AIAutoDrive* c = ref.Get()) LetOut(*handler, *c, n);
    };
    car->SetOnFirstTimeReachedTarget(exit);
    car->SetOnStuck(exit);
}

// The form with several cars. With two vehicles, three officers inside and a MaxPolice() of 4, two
// cars go out and each is to let out three. spawnPolicesDirectly plays no part here.
void LowPoliceResponseData::Execute(IPoliceObjectHandler& objectHandler, const VehicleResponseParam& param) {
    PoliceObjectHandler* handler = Pools(objectHandler);
    if (!handler || !Usable()) return;
    glm::vec3 position, facing;
    PlaceCar(position, facing);
    const int n = std::min(MaxPolice(), param.NumberOfPoliceInside);
    for (int i = 0; i < param.NumberOfVehicle; ++i) {
        AIAutoDrive* car = SendCar(*handler, position, facing);
        // A car that could not be had does not stop the rest of the wave.
        if (!car) continue;
        engine::Ref<AIAutoDrive> ref(car);
        auto exit = [this, handler, ref, n] {
            if (AIAutoDrive* c = ref.Get()) LetOut(*handler, *c, n);
        };
        car->SetOnFirstTimeReachedTarget(exit);
        car->SetOnStuck(exit);
    }
}

// Places officers at the car's spawn points, then empties its seat. count must not be negative or
// exceed the size of policeConfigs, since the first count entries are copied from it.
void LowPoliceResponseData::LetOut(PoliceObjectHandler& handler, AIAutoDrive& car, int count) {
    cachedSpawnPoints.clear();
    car.GetSpawnPoints(cachedSpawnPoints);
    // Empty points are removed before counting, so the size below is the number of usable ones and
    // none of them is null when read.
    std::erase(cachedSpawnPoints, nullptr);
    // A car with two points asked for four officers lets out two. The set of addresses keeps this
    // to one message per car template.
    if (static_cast<int>(cachedSpawnPoints.size()) < count) {
        static std::set<std::string> logged;
        if (logged.insert(handler.policeCar.address).second)
            GT_CLOG_ERROR("police car '" << handler.policeCar.address << "' has " << cachedSpawnPoints.size()
                                         << " officer spawn points for " << count
                                         << " officers; it lets out as many as it has");
        count = static_cast<int>(cachedSpawnPoints.size());
    }
    std::vector<glm::vec3> positions;
    for (int i = 0; i < count; ++i) positions.push_back(cachedSpawnPoints[static_cast<size_t>(i)]->GetPosition());
    SetupPolice(handler, positions,
                std::vector<std::shared_ptr<NPCConfig>>(policeConfigs.begin(), policeConfigs.begin() + count));
    // The driver leaves the seat as well, which takes away his driving mark and puts him back in
    // on-foot control.
    PoliceObjectHandler::ReleaseDriver(car);
}

// Pairs positions with configs by index and stops at the shorter list: three positions and two
// configs give two officers.
void LowPoliceResponseData::SetupPolice(PoliceObjectHandler& handler, const std::vector<glm::vec3>& targetPositions,
                                        const std::vector<std::shared_ptr<NPCConfig>>& polices) {
    PoliceManager* manager = PoliceManager::Instance();
    const size_t n = std::min(targetPositions.size(), polices.size());
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& at = targetPositions[i];
        const NPCGraphicData* skin = RandomSkin();
        // Ends the loop instead of skipping one officer, because the skins are the same for the
        // rest.
        if (!skin) return;
        PedestrianAgentData record;
        record.AgentTypeID = skin->RuntimeID;
        record.InitStateID = record.LastStateID = StateId(polices[i]);
        // The given height is ignored, so an officer stands on the ground even if the spawn point
        // on the car is higher.
        record.AgentLastPos = glm::vec3(at.x, PoliceGroundHeight(at.x, at.z), at.z);
        PedestrianAgent* officer = handler.GetAvailablePolice(record);
        // The pool may have no agent for this record; the remaining officers are still tried.
        if (!officer) continue;
        engine::GameObject& go = officer->GetGameObject();
        if (auto* health = go.GetComponent<EntityHealth>()) health->SetMaxHP(maxHP);
        // Five result slots are made anew for each officer, so he does not go on using an array
        // from his previous life.
        if (auto* brain = go.GetComponent<NPCBrainStateMachine>())
            brain->StateStatus.RaycastHits = SharedArray<engine::RaycastHit>::Make(std::vector<engine::RaycastHit>(5));
        Prepare(*officer, handler.TargetId());
        if (manager) manager->AssignPoliceToBattlefield(go);
        // Applied after Prepare, so that nothing ResetState writes can override the config's
        // attributes.
        if (auto* character = go.GetComponent<Character>(); character && polices[i]) polices[i]->ApplyAttributes(*character);
        // Activation comes last, so the officer's first active frame already finds his health,
        // enemy, role and attributes in place.
        go.SetActive(true);
    }
}
