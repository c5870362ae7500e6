/*
 * Runs the player's wanted level. World events go through Award and AddPoint to
 * ValidateCrimePoint, which picks a rating from the points, applies that rating's limits and calls
 * a wave of officers. Tick drives the rest each frame: officer teleports, point decay through
 * ReducePoint, repeat waves, culling, shared vision and hotspot moves. The Assign methods take
 * officers into play and watch for their removal, and RemoveCarAndPolice takes them out again.
 * These paths share stats and currentRating_, and Initialize has to succeed before points can be
 * added or Tick does its work.
 */
#include "game/npc/police/PoliceManager.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCConfig.h"
#include "game/npc/NavmeshNavigationManager.h"
#include "game/npc/police/HotspotMinimapEvent.h"
#include "game/npc/police/IPoliceObjectHandler.h"
#include "game/player/PlayerPoliceHooks.h"

// What a CurrentTime of 0 means depends on the timer. WaveCountdown and intervalUpdateChecking run
// only while it is above 0, so starting at 0 leaves them stopped. For teleportationCooldown and
// hotspotTeleportationCountdown, 0 means ready.
GT_DEFINE_TYPE(PoliceManager::Countdown, "PoliceManager.Countdown") {
    t.Field("DefaultTime", &PoliceManager::Countdown::DefaultTime)
        .Field("CurrentTime", &PoliceManager::Countdown::CurrentTime);
}

GT_DEFINE_TYPE(PoliceManager::PoliceSystemStatus, "PoliceManager.PoliceSystemStatus") {
    using S = PoliceManager::PoliceSystemStatus;
    t.Field("Point", &S::Point)
        .Field("MinPoint", &S::MinPoint)
        .Field("HotspotRadius", &S::HotspotRadius)
        .Field("MaxVehicleWanted", &S::MaxVehicleWanted)
        .Field("MaxPoliceWanted", &S::MaxPoliceWanted)
        .Field("MaxPolicePedWanted", &S::MaxPolicePedWanted)
        .Field("SharedVision", &S::SharedVision)
        .Field("MaxVisionDistance", &S::MaxVisionDistance)
        .Field("MaxCullingDistance", &S::MaxCullingDistance)
        .Field("WaveCountdown", &S::WaveCountdown);
}

GT_DEFINE_TYPE(PoliceManager, "PoliceManager") {
    t.Field("config", &PoliceManager::config)
        .Field("teleportationLibrary", &PoliceManager::teleportationLibrary)
        .Field("teleportationCooldown", &PoliceManager::teleportationCooldown)
        .Field("crimePointReductionLibrary", &PoliceManager::crimePointReductionLibrary)
        .Field("stats", &PoliceManager::stats)
        .Field("Hotspot", &PoliceManager::Hotspot)
        .Field("responses", &PoliceManager::responses)
        .Field("hotspotTeleportationCountdown", &PoliceManager::hotspotTeleportationCountdown)
        .Field("intervalUpdateChecking", &PoliceManager::intervalUpdateChecking)
        .Field("debugMode", &PoliceManager::debugMode)
        .Field("IsActive", &PoliceManager::IsActive);
}

namespace {

// The spawner sits below this library, so it reaches the police through these.
[[maybe_unused]] const bool kHooksInstalled = [] {
    // Both hooks look the manager up when they are called, because they are installed during
    // static initialisation, before a scene can hold one. Without a manager the call does nothing.
    PlayerPoliceHooks::resetRating = [](Character* player) {
        if (PoliceManager* police = PoliceManager::Instance()) police->ResetCurrentRating(player);
    };
    PlayerPoliceHooks::initialize = [](Character* player) {
        if (PoliceManager* police = PoliceManager::Instance()) police->Initialize(player);
    };
    return true;
}();

}  // namespace

PoliceManager* PoliceManager::Instance() { return engine::SceneSingleton<PoliceManager>::Instance(); }

IPoliceObjectHandler* PoliceManager::Handler() const {
    // An object of the wrong type in handler_ fails the cast and falls through to the parent
    // search. The result can still be null, so callers have to check it.
    if (auto* set = dynamic_cast<IPoliceObjectHandler*>(handler_.Get())) return set;
    return GetGameObject().GetComponentInParent<IPoliceObjectHandler>(true);
}

void PoliceManager::NoHandlerOnce() const {
    if (noHandlerLogged_) return;
    noHandlerLogged_ = true;
    GT_CLOG_WARNING("no police object handler in the scene: waves, officer lists and resets of officers are skipped");
}

bool PoliceManager::IsPlayerAroundHotspot() const {
    const Character* player = character_.Get();
    if (!player || !Hotspot) return false;
    // The edge counts as inside, and the distance includes height.
    return glm::distance(player->GetTransform().GetPosition(), Hotspot->GetPosition()) <= stats.HotspotRadius;
}

bool PoliceManager::IsPlayerOnVehicle() const {
    const Character* player = character_.Get();
    if (!player) return false;
    const auto* control = player->GetComponent<CharacterControlEntity>();
    return control && control->IsControlEntity();
}

bool PoliceManager::IsPlayer(int id) const {
    const Character* player = character_.Get();
    return player && player->id == id;
}

// Can run again for a new player: the tables are rebuilt, while points, rating and limits in stats
// stay as they are. ResetCurrentRating is what clears those. When the rating table is missing,
// configured_ stays false, and that stops Tick, AddPoint and the handlers that award points.
void PoliceManager::Initialize(Character* player) {
    character_ = player;
    crimeRatingDict_.clear();
    crimePointDict_.clear();
    responseDict_.clear();
    configured_ = config && !config->RatingConfig.empty();
    if (!configured_) {
        GT_CLOG_ERROR("the rating table (config.RatingConfig) is empty or missing: the police stay off");
        return;
    }
    int previous = 0;
    for (size_t i = 0; i < config->RatingConfig.size(); ++i) {
        const ProfileRating& row = config->RatingConfig[i];
        // The ratings are searched one by one because the container keeps the table's row order.
        // ValidateCrimePoint and ReducePoint depend on that order, since both take the first row
        // that matches.
        const bool repeated = std::any_of(crimeRatingDict_.begin(), crimeRatingDict_.end(),
                                          [&](const auto& kv) { return kv.first == row.Rating; });
        if (repeated) {
            GT_CLOG_ERROR("rating " << CrimeRatingName(row.Rating) << " is listed twice in the rating table; the first row is kept");
            continue;
        }
        // A row out of order is reported but still added. With thresholds 20, 50, 40, a point
        // value below 40 already matches one of the first two rows, so the threshold search never
        // gets to the third.
        if (i > 0 && row.Point <= previous)
            GT_CLOG_ERROR("the rating table is not in ascending order at " << CrimeRatingName(row.Rating) << " ("
                                                                          << row.Point << " after " << previous << ")");
        previous = row.Point;
        crimeRatingDict_.emplace_back(row.Rating, row.Point);
    }
    for (const CrimeActivity& row : config->Activities)
        if (!crimePointDict_.emplace(row.Type, row.Point).second)
            GT_CLOG_ERROR("crime type " << static_cast<int>(row.Type) << " is listed twice in the crime table; the first row is kept");
    // The subscriptions are made once and survive later calls. Adding them again for a new player
    // would award each crime twice.
    if (!initialized_) {
        GameWorldEvent::OnKillEvent.Add(this, &PoliceManager::OnKill);
        GameWorldEvent::OnHitPoliceEvent.Add(this, &PoliceManager::OnHitPolice);
        GameWorldEvent::OnVehicleDestroyEvent.Add(this, &PoliceManager::OnVehicleDestroy);
        GameWorldEvent::OnVehicleTheftEvent.Add(this, &PoliceManager::OnVehicleTheft);
        GameWorldEvent::OnVehicleHitEvent.Add(this, &PoliceManager::OnVehicleHit);
    }
    initialized_ = true;
    for (const auto& response : responses) {
        if (!response) continue;
        // A duplicate is skipped before Validate, so only the response that will be used for a
        // rating is checked.
        if (!responseDict_.emplace(response->Rating, response).second) {
            GT_CLOG_ERROR("two responses serve rating " << CrimeRatingName(response->Rating) << "; the first is kept");
            continue;
        }
        if (auto* low = dynamic_cast<LowPoliceResponseData*>(response.get())) low->Validate();
    }
    if (IPoliceObjectHandler* handler = Handler())
        handler->SetTarget(player);
    else
        NoHandlerOnce();
    IsActive = true;
    if (intervalUpdateChecking.CurrentTime <= 0)
        GT_CLOG_WARNING("intervalUpdateChecking.CurrentTime is not above 0: shared vision and officer culling never run");
}

void PoliceManager::Award(CrimeActivityType type) {
    auto it = crimePointDict_.find(type);
    if (it == crimePointDict_.end()) {
        // The set remembers which types were reported, so a crime that keeps happening logs one
        // error instead of flooding the log.
        if (unpricedLogged_.insert(type).second)
            GT_CLOG_ERROR("crime type " << static_cast<int>(type) << " has no row in the crime table; it adds no points");
        return;
    }
    AddPoint(it->second);
}

// The victim's role decides the crime, so the victim must still be in the registry when the event
// arrives. Roles other than civilian and police add no points.
void PoliceManager::OnKill(int killer, int victim) {
    if (!IsActive || !configured_ || !character_) return;
    EntityManager* registry = EntityManager::Instance();
    if (!registry) return;
    registry->Clean();
    Entity* entity = nullptr;
    if (!registry->TryGetEntity(victim, entity) || !entity || !IsPlayer(killer)) return;
    if (entity->Role() == Entity::EntityRole::CIVILIAN) Award(CrimeActivityType::KILL_CIVILLIAN);
    else if (entity->Role() == Entity::EntityRole::POLICE) Award(CrimeActivityType::KILL_POLICE_OFFICER);
}

void PoliceManager::OnHitPolice(int attacker) {
    if (IsActive && configured_ && IsPlayer(attacker)) Award(CrimeActivityType::ATTACK_POLICE);
}

void PoliceManager::OnVehicleDestroy(int attacker, int) {
    if (IsActive && configured_ && IsPlayer(attacker)) Award(CrimeActivityType::DESTROY_VEHICLE);
}

void PoliceManager::OnVehicleTheft(int, int thief) {
    if (IsActive && configured_ && IsPlayer(thief)) Award(CrimeActivityType::CAR_THEFT);
}

// Running people over carries no points yet; only the registry is asked.
void PoliceManager::OnVehicleHit(int vehicle, int) {
    if (!IsActive || !character_) return;
    if (EntityManager* registry = EntityManager::Instance()) (void)registry->IsEntityLocal(vehicle);
}

void PoliceManager::AddPoint(int added) {
    Character* player = character_.Get();
    if (!player || !configured_) return;
    // Points stay between 0 and the configured maximum: with a maximum of 100, adding 20 to 95
    // gives 100.
    stats.Point = std::clamp(stats.Point + added, 0, config->MaxCrimePoint());
    // The hotspot jumps to the player at each award of points, even when the rating does not
    // change.
    MoveHotspotPoint(player->GetTransform().GetPosition());
    ValidateCrimePoint(stats.Point);
}

void PoliceManager::MoveHotspotPoint(const glm::vec3& target) {
    if (Hotspot) Hotspot->SetPosition(target);
}

// Picks the first row whose threshold lies above the points. With MinPoint 0 and thresholds 20, 50
// and 100, 19 points give the first row and 20 points the second. ReducePoint compares with <=
// instead, so falling to exactly 20 gives the first row.
void PoliceManager::ValidateCrimePoint(int point) {
    CrimeRating found = CrimeRating::NONE;
    bool any = false;
    for (const auto& [rating, threshold] : crimeRatingDict_)
        if (stats.MinPoint < point && point < threshold) {
            found = rating;
            any = true;
            break;
        }
    // The clamped maximum sits on the last threshold: it belongs to the last row, not to none.
    if (!any && !crimeRatingDict_.empty() && point > stats.MinPoint && point == config->MaxCrimePoint()) {
        found = crimeRatingDict_.back().first;
        any = true;
    }
    // With no matching row the current rating stays, so points at or below MinPoint do not clear
    // it here. Clearing is left to ReducePoint and the reset methods.
    if (!any || found == currentRating_) return;
    currentRating_ = found;
    // The limits must be in stats before the two announcements: the minimap marker ignores the
    // announced value and reads the radius from stats. The wave at the end needs both the new
    // rating and the new limits.
    ApplyResponse(found);
    HotspotMinimapEvent::NotifyRadiusUpdate(stats.HotspotRadius);
    CrimeRatingChangeEvent.Raise(currentRating_);
    // A full cooldown holds the teleport rules back, so the wave called next is not replaced at
    // once.
    teleportationCooldown.CurrentTime = teleportationCooldown.DefaultTime;
    CallANewPolice();
}

// Copies the limits of the rating's response into stats. A rating with no response, or one of a
// type that carries no limits, keeps the previous limits and is logged once.
void PoliceManager::ApplyResponse(CrimeRating rating) {
    auto it = responseDict_.find(rating);
    auto* data = it == responseDict_.end() ? nullptr : dynamic_cast<LowPoliceResponseData*>(it->second.get());
    if (!data) {
        if (unansweredLogged_.insert(rating).second)
            GT_CLOG_ERROR("no police response for rating " << CrimeRatingName(rating) << "; the previous limits stay");
        return;
    }
    stats.MaxPoliceWanted = data->MaxPolice();
    stats.MaxPolicePedWanted = data->MaxPolicePed();
    // Setting both values restarts the countdown, so the next repeat wave comes a full delay after
    // the rating change. A delay of 0 leaves the countdown stopped, and then Tick sends no repeat
    // waves.
    stats.WaveCountdown.DefaultTime = stats.WaveCountdown.CurrentTime = data->NewWaveDelay();
    stats.MaxVehicleWanted = data->MaxVehicle();
    stats.MaxCullingDistance = data->MaxCullingDistance();
    stats.MaxVisionDistance = data->MaxVisionDistance();
    stats.HotspotRadius = data->HotspotRadius();
    hotspotTeleportationCountdown.DefaultTime = hotspotTeleportationCountdown.CurrentTime =
        data->HotspotTeleportationInterval();
}

// Sends one wave for the current rating if the limits leave room. wavesCalled_ counts calls,
// including those that send nothing. A player in a vehicle is answered with vehicles, a player on
// foot with a group of officers.
void PoliceManager::CallANewPolice() {
    ++wavesCalled_;
    IPoliceObjectHandler* handler = Handler();
    if (!handler) return NoHandlerOnce();
    auto it = responseDict_.find(currentRating_);
    if (it == responseDict_.end() || !it->second) return;
    PoliceResponse& response = *it->second;
    // Reported at load; counting officers it cannot send would hold the next waves back.
    if (auto* low = dynamic_cast<LowPoliceResponseData*>(&response); low && !low->Usable()) return;
    const int count = handler->ActivePoliceCount();
    if (IsPlayerOnVehicle()) {
        const int inUse = handler->ActiveVehicleCount();
        if (inUse >= stats.MaxVehicleWanted || stats.MaxPoliceWanted - count < 1 || stats.MaxVehicleWanted - inUse < 1)
            return;
        // Asks for the vehicles still missing, at most 3 at a time: with a limit of 4 and 2 in use
        // the request is 2, with none in use it is 3.
        response.Execute(*handler, PoliceResponse::VehicleResponseParam{std::min(stats.MaxVehicleWanted - inUse, 3), 1});
        handler->SetActivePoliceCount(handler->ActivePoliceCount() + 1);
        return;
    }
    const int missing = stats.MaxPoliceWanted - count;
    // A group smaller than MinPoliceInCar is not sent. Losses have to add up until the gap is
    // large enough, and MaxPoliceInCar then caps the group.
    if (missing < MinPoliceInCar) return;
    const int n = std::min(missing, MaxPoliceInCar);
    response.Execute(*handler, PoliceResponse::PoliceResponseParam{n});
    // The count is read again after Execute instead of reusing the earlier value, so a change made
    // to it during the call is not overwritten.
    handler->SetActivePoliceCount(handler->ActivePoliceCount() + n);
}

// Runs a response directly with 2 officers. It does not look at the limits in stats and does not
// raise the active count itself.
void PoliceManager::ExecuteResponse(PoliceResponse& response) {
    if (IPoliceObjectHandler* handler = Handler()) response.Execute(*handler, PoliceResponse::PoliceResponseParam{2});
}

// True when the target lies less than 80 degrees from the forward direction. For forward (0, 0,
// 1), an offset of (1, 0, 1) is at 45 degrees and counts as in front, while (1, 0, 0) is at 90 and
// does not. A target at the player's own position leaves the angle at 0 and also counts as in
// front.
bool PoliceManager::IsInFrontOfPlayer(const glm::vec3& targetPosition, const glm::vec3& playerPosition,
                                      const glm::vec3& forward) {
    glm::vec3 d = targetPosition - playerPosition;
    d = glm::length(d) > 0.00001f ? glm::normalize(d) : glm::vec3(0);
    // Single precision throughout, so a direction built at 80 degrees reads as 80.
    const float lengths = std::sqrt(glm::dot(d, d) * glm::dot(forward, forward));
    float angle = 0;
    // Rounding can push the cosine slightly past 1, where acos returns NaN, so it is clamped
    // first.
    if (lengths >= 1e-15f) angle = std::acos(std::clamp(glm::dot(d, forward) / lengths, -1.0f, 1.0f)) * 57.29578f;
    return angle < 80.0f;
}

// Appends usable spawn points to out, best first, without clearing what it already holds. Points
// behind the player come before points in front, and within each group the shorter path wins. With
// accepted lengths of 60 and 30 behind and 25 in front, the order is 30, 60, 25.
void PoliceManager::RankSpawnPoints(SpawnRanking& out, const std::vector<glm::vec3>& points,
                                    const glm::vec3& playerPosition, float minDistance, float maxDistance,
                                    const glm::vec3& forward) {
    SpawnRanking front, behind;
    std::vector<glm::vec3> corners;
    for (const glm::vec3& point : points) {
        const auto same = [&](const auto& kv) { return kv.first == point; };
        // A repeated position is one candidate: the first stands.
        if (std::any_of(front.begin(), front.end(), same) || std::any_of(behind.begin(), behind.end(), same)) continue;
        // Distance is measured along the navmesh path, not in a straight line, so a point that is
        // close but hard to reach ranks by its real route. A point without a path is dropped.
        NavmeshNavigationManager::RequestNewPath(point, playerPosition, corners);
        if (corners.empty()) continue;
        float length = 0;
        for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
        // The lower limit is exclusive and the upper one inclusive. Written as a negated test, it
        // also rejects a NaN length.
        if (!(minDistance < length && length <= maxDistance)) continue;
        (IsInFrontOfPlayer(point, playerPosition, forward) ? front : behind).emplace_back(point, length);
    }
    const auto shorter = [](const auto& a, const auto& b) { return a.second < b.second; };
    std::stable_sort(behind.begin(), behind.end(), shorter);
    std::stable_sort(front.begin(), front.end(), shorter);
    out.insert(out.end(), behind.begin(), behind.end());
    out.insert(out.end(), front.begin(), front.end());
}

void PoliceManager::GetVehicleSpawnPoints(SpawnRanking& fetchedSpawnPoints, const glm::vec3& playerPosition,
                                          float minDistance, float maxDistance, const glm::vec3& forward) const {
    // Before the first zone entry there is no spawn list: the caller's fallback places the car.
    const NavmeshNavigationManager* navigation = NavmeshNavigationManager::Instance();
    const NavmeshData* zone = navigation ? navigation->CurrentNavmeshData() : nullptr;
    if (!zone) return;
    RankSpawnPoints(fetchedSpawnPoints, zone->SpawnPoints(), playerPosition, minDistance, maxDistance, forward);
}

void PoliceManager::ReducePoint(int reductionPoint) {
    // This looks at the points left by the previous reduction. With MinPoint 0, taking 10 from 10
    // leaves 0, which matches no row and keeps the rating; the next call finds 0 and clears the
    // wanted state. The subtraction is not clamped, so points can also arrive here below 0.
    if (stats.Point <= 0) {
        stats.MaxVisionDistance = stats.MaxCullingDistance = 0;
        currentRating_ = CrimeRating::NONE;
        stats.SharedVision = false;
        stats.HotspotRadius = 0;
        stats.MaxVehicleWanted = stats.MaxPoliceWanted = stats.MaxPolicePedWanted = 0;
        RemoveCarAndPolice(true);
        HotspotMinimapEvent::NotifyRadiusUpdate(0);
        CrimeRatingChangeEvent.Raise(CrimeRating::NONE);
        return;
    }
    stats.Point -= reductionPoint;
    CrimeRating found = CrimeRating::NONE;
    bool any = false;
    for (const auto& [rating, threshold] : crimeRatingDict_)
        if (stats.MinPoint < stats.Point && stats.Point <= threshold) {
            found = rating;
            any = true;
            break;
        }
    if (!any || found == currentRating_) return;
    currentRating_ = found;
    ApplyResponse(found);
    // Officers are trimmed after ApplyResponse because the lower rating's limits decide how many
    // may stay. Unlike a change through ValidateCrimePoint, this one calls no new wave.
    RemoveCarAndPolice(false);
    teleportationCooldown.CurrentTime = teleportationCooldown.DefaultTime;
    HotspotMinimapEvent::NotifyRadiusUpdate(stats.HotspotRadius);
    CrimeRatingChangeEvent.Raise(currentRating_);
}

void PoliceManager::Update() { Tick(engine::Time::DeltaTime()); }

// Advances the whole system by dt and does nothing until there is a player and a usable rating
// table. The order matters: a rating changed by the reduction rules already sets the wave
// countdown and limits that the later steps use in the same frame.
void PoliceManager::Tick(float dt) {
    Character* player = character_.Get();
    if (!player || !configured_) return;
    if (debugMode) {
        if (engine::Input::GetKeyUp(engine::KeyCode::F5)) AddPoint(20);
        if (engine::Input::GetKeyUp(engine::KeyCode::H)) MoveHotspotPoint(player->GetTransform().GetPosition());
    }
    if (teleportationLibrary) {
        for (const auto& rule : teleportationLibrary->PoliceTeleportationList) {
            if (!rule) continue;
            // While the cooldown runs the rules are not consulted, so timers inside
            // ValidateTeleportation do not advance either.
            if (teleportationCooldown.CurrentTime > 0) {
                teleportationCooldown.CurrentTime -= dt;
                continue;
            }
            if (!rule->ValidateTeleportation(*this, dt)) continue;
            IPoliceObjectHandler* handler = Handler();
            // Officers already near the player make a teleport pointless, so the rule is passed
            // over and the next one is tried.
            if (handler && handler->IsPoliceAround(player->GetGameObject())) continue;
            // A teleport is a full removal followed by a fresh wave. The break below limits it to
            // one per frame.
            RemoveCarAndPolice(true);
            CallANewPolice();
            break;
        }
    }
    if (crimePointReductionLibrary)
        for (const auto& rule : crimePointReductionLibrary->CrimePointReductionList) {
            int n = 0;
            if (rule && rule->Reduce(*this, dt, n)) ReducePoint(n);
        }
    // Repeat waves come only while the player is seen or inside the hotspot. Otherwise the
    // countdown pauses and keeps its remaining time.
    if (stats.WaveCountdown.CurrentTime > 0 && (stats.SharedVision || IsPlayerAroundHotspot())) {
        stats.WaveCountdown.CurrentTime -= dt;
        if (stats.WaveCountdown.CurrentTime <= 0) {
            CallANewPolice();
            stats.WaveCountdown.CurrentTime = stats.WaveCountdown.DefaultTime;
        }
    }
    if (intervalUpdateChecking.CurrentTime > 0) {
        intervalUpdateChecking.CurrentTime -= dt;
        if (intervalUpdateChecking.CurrentTime <= 0) {
            // Culling runs before the vision update, so it works with the shared vision found at
            // the previous check.
            UpdatePoliceCullingDistance();
            UpdateSharedVision();
            intervalUpdateChecking.CurrentTime = intervalUpdateChecking.DefaultTime;
        }
    }
    UpdateHospotPosition(dt);
}

// Once officers are tracked, their sight alone decides: one that sees the target is enough, and if
// none does the result is false even inside the hotspot. With no officer tracked, being inside the
// hotspot sets it to true, and outside it the previous value stays.
void PoliceManager::UpdateSharedVision() {
    if (IsPlayerAroundHotspot()) stats.SharedVision = true;
    for (const auto& [id, brain] : visionDict_) {
        if (brain && brain->StateStatus.CanSeeTarget) {
            stats.SharedVision = true;
            return;
        }
        stats.SharedVision = false;
    }
}

void PoliceManager::UpdatePoliceCullingDistance() {
    IPoliceObjectHandler* handler = Handler();
    const Character* player = character_.Get();
    if (!handler || !player) return;
    const glm::vec3 at = player->GetTransform().GetPosition();
    // While the player is seen or inside the hotspot, officers at any distance keep their brains
    // on.
    const bool keepAll = stats.SharedVision || IsPlayerAroundHotspot();
    for (auto* list : {&handler->ActivePoliceList(), &handler->ActivePolicePedList()}) {
        // The loop walks a copy, so switching a brain cannot disturb it by changing the handler's
        // list.
        const auto copy = *list;
        for (const auto& ref : copy)
            if (engine::GameObject* police = ref.Get())
                EnablePoliceLOD(*police, keepAll || glm::distance(police->GetTransform().GetPosition(), at) <=
                                                        stats.MaxCullingDistance);
    }
}

// The renderers follow with the skin loader; until then only the brain is switched.
void PoliceManager::EnablePoliceLOD(engine::GameObject& police, bool isEnabled) {
    if (auto* brain = police.GetComponent<NPCBrainStateMachine>()) brain->SetEnabled(isEnabled);
}

// Decides when the hotspot follows the player between crimes. Below MEDIUM it stays where it was
// last put. On foot, a player in shared vision pulls it along once per countdown. The comparisons
// rely on the numeric order of CrimeRating.
void PoliceManager::UpdateHospotPosition(float dt) {
    Character* player = character_.Get();
    if (!player || currentRating_ < CrimeRating::MEDIUM) return;
    const bool onVehicle = IsPlayerOnVehicle();
    if (stats.SharedVision && !onVehicle) {
        if (hotspotTeleportationCountdown.CurrentTime > 0) {
            hotspotTeleportationCountdown.CurrentTime -= dt;
        } else {
            hotspotTeleportationCountdown.CurrentTime = hotspotTeleportationCountdown.DefaultTime;
            MoveHotspotPoint(player->GetTransform().GetPosition());
        }
    }
    // In a vehicle at HIGH or above the hotspot follows each frame, whether or not the player is
    // seen. At MEDIUM in a vehicle it does not move here.
    if (currentRating_ >= CrimeRating::HIGH && onVehicle) MoveHotspotPoint(player->GetTransform().GetPosition());
}

// A street officer may join from HIGH upwards, within MaxVisionDistance of the player, and only
// while the street list is below its limit. Being exactly at that distance still qualifies.
bool PoliceManager::ShouldPolicePedJoinToBattlefield(const glm::vec3& policePosition) const {
    const Character* player = character_.Get();
    IPoliceObjectHandler* handler = Handler();
    if (!player || !handler || currentRating_ < CrimeRating::HIGH) return false;
    if (glm::distance(player->GetTransform().GetPosition(), policePosition) > stats.MaxVisionDistance) return false;
    return static_cast<int>(handler->ActivePolicePedList().size()) < stats.MaxPolicePedWanted;
}

void PoliceManager::AddVisionTracker(int id, NPCBrainStateMachine* brain) {
    // The first brain registered for an id stays. A new one is accepted after RemoveVisionTracker.
    if (IsTracked(id)) return;
    visionDict_.emplace_back(id, engine::Ref<NPCBrainStateMachine>(brain));
}

bool PoliceManager::IsTracked(int id) const {
    return std::any_of(visionDict_.begin(), visionDict_.end(), [id](const auto& kv) { return kv.first == id; });
}

void PoliceManager::RemoveVisionTracker(int id) {
    std::erase_if(visionDict_, [id](const auto& kv) { return kv.first == id; });
}

void PoliceManager::AssignPoliceToBattlefield(engine::GameObject& police) {
    IPoliceObjectHandler* handler = Handler();
    if (!handler) return NoHandlerOnce();
    handler->AddPolice(police);
    auto* brain = police.GetComponent<NPCBrainStateMachine>();
    if (auto* character = police.GetComponent<Character>(); character && brain) AddVisionTracker(character->id, brain);
    if (!police.GetComponent<Entity>()) return;
    if (brain) brain->SetEnabled(true);
    // Passing false means the removal handler leaves the wave list alone; it only drops the
    // tracker and the watch.
    WatchRemoval(police, false);
}

void PoliceManager::AssignPolicePedToBattlefield(engine::GameObject& policePed) {
    IPoliceObjectHandler* handler = Handler();
    if (!handler) return NoHandlerOnce();
    auto& list = handler->ActivePolicePedList();
    // The police-called decision and the first hit may both hand in the same officer.
    if (std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == &policePed; })) return;
    list.emplace_back(&policePed);
    auto* brain = policePed.GetComponent<NPCBrainStateMachine>();
    if (auto* character = policePed.GetComponent<Character>(); character && brain)
        AddVisionTracker(character->id, brain);
    WatchRemoval(policePed, true);
}

// Subscribes to the officer's removal request so that the trackers and lists do not keep someone
// who has left play. The old watch is dropped first, which leaves one subscription per officer
// even when the same one is assigned twice.
void PoliceManager::WatchRemoval(engine::GameObject& officer, bool streetOfficer) {
    Entity* entity = officer.GetComponent<Entity>();
    if (!entity) return;
    Unwatch(officer.GetInstanceId());
    const uint64_t key = officer.GetInstanceId();
    engine::Ref<engine::GameObject> ref(&officer);
    const auto token = entity->OnRemoveRequestEvt().Add(this, [this, key, ref, streetOfficer](int id) {
        // The watch ends before the rest runs, so a further removal request caused by the damage
        // below finds no subscription from here.
        Unwatch(key);
        RemoveVisionTracker(id);
        engine::GameObject* go = ref.Get();
        if (!streetOfficer || !go) return;
        if (IPoliceObjectHandler* handler = Handler())
            std::erase_if(handler->ActivePolicePedList(), [go](const auto& r) { return r.Get() == go; });
        // Culling may have switched the brain off, so it is turned on again before the damage is
        // dealt.
        if (auto* brain = go->GetComponent<NPCBrainStateMachine>()) brain->SetEnabled(true);
        if (auto* health = go->GetComponent<EntityHealth>()) health->ReduceHP(999);
    });
    removalWatch_[key] = Watch{engine::Ref<engine::Component>(entity), token};
}

// Ends the watch for one officer. If the entity is already gone there is nothing to unsubscribe
// from, and only the entry is erased.
void PoliceManager::Unwatch(uint64_t key) {
    auto it = removalWatch_.find(key);
    if (it == removalWatch_.end()) return;
    if (auto* entity = dynamic_cast<Entity*>(it->second.entity.Get())) entity->OnRemoveRequestEvt().Remove(it->second.token);
    removalWatch_.erase(it);
}

void PoliceManager::RemoveOfficer(engine::GameObject& officer) {
    if (auto* character = officer.GetComponent<Character>()) {
        RemoveVisionTracker(character->id);
        // This comes before Unwatch, so a removal request raised by the call still reaches the
        // handler that WatchRemoval added.
        character->RemoveCharacter();
    }
    // An officer leaving play no longer carries this assignment's handler.
    Unwatch(officer.GetInstanceId());
}

// Empties both officer lists when forced, or when no police are wanted and the rating is NONE;
// otherwise trims them to the current limits. With a limit of 4 and 6 wave officers, the last two
// go. Without a handler only the vision trackers can be cleared.
void PoliceManager::RemoveCarAndPolice(bool forceRemove) {
    IPoliceObjectHandler* handler = Handler();
    if (!handler) {
        NoHandlerOnce();
        if (forceRemove || (stats.MaxPoliceWanted <= 0 && currentRating_ == CrimeRating::NONE)) visionDict_.clear();
        return;
    }
    auto& wave = handler->ActivePoliceList();
    auto& street = handler->ActivePolicePedList();
    if (forceRemove || (stats.MaxPoliceWanted <= 0 && currentRating_ == CrimeRating::NONE)) {
        // Copies are walked because removing an officer can erase entries from the live lists.
        for (const auto& ref : std::vector(wave))
            if (engine::GameObject* police = ref.Get()) {
                RemoveOfficer(*police);
                handler->SetActivePoliceCount(static_cast<int>(wave.size()));
            }
        for (const auto& ref : std::vector(street))
            if (engine::GameObject* police = ref.Get()) RemoveOfficer(*police);
        wave.clear();
        street.clear();
        visionDict_.clear();
    } else {
        // Each pass must shrink the list; an officer without a removal handler is dropped here.
        while (static_cast<int>(wave.size()) > std::max(stats.MaxPoliceWanted, 0)) {
            const size_t before = wave.size();
            if (engine::GameObject* police = wave.back().Get()) RemoveOfficer(*police);
            if (wave.size() == before) wave.pop_back();
            handler->SetActivePoliceCount(static_cast<int>(wave.size()));
        }
        while (static_cast<int>(street.size()) > std::max(stats.MaxPolicePedWanted, 0)) {
            const size_t before = street.size();
            if (engine::GameObject* police = street.back().Get()) RemoveOfficer(*police);
            if (street.size() == before) street.pop_back();
        }
    }
    handler->RemoveVehicle(0);
}

// Returns the player to an unwanted state and takes all officers out of play. The state held here
// is cleared even without a handler; the target and the active list are reset only when there is
// one.
void PoliceManager::ResetCurrentRating(Character* player) {
    character_ = player;
    currentRating_ = CrimeRating::NONE;
    stats.Point = 0;
    // Listeners run with the rating and points already cleared but the limits not yet zeroed. In
    // ReducePoint the limits are zeroed before this event.
    CrimeRatingChangeEvent.Raise(CrimeRating::NONE);
    stats.MaxVisionDistance = stats.MaxCullingDistance = stats.HotspotRadius = 0;
    HotspotMinimapEvent::NotifyRadiusUpdate(0);
    stats.MaxVehicleWanted = stats.MaxPoliceWanted = stats.MaxPolicePedWanted = 0;
    stats.SharedVision = false;
    IPoliceObjectHandler* handler = Handler();
    if (handler) handler->SetActivePoliceCount(0);
    RemoveCarAndPolice(true);
    if (!handler) return;
    handler->SetTarget(player);
    handler->ResetActiveList();
}

// A quieter reset than ResetCurrentRating: it raises no event and leaves the limits, hotspot
// radius and vision trackers as they are.
void PoliceManager::ResetCrimePoint() {
    currentRating_ = CrimeRating::NONE;
    stats.SharedVision = false;
    stats.Point = 0;
    if (IPoliceObjectHandler* handler = Handler())
        handler->ResetActiveList();
    else
        NoHandlerOnce();
}

bool PoliceManager::IsPolice(int runtimeId) const {
    IPoliceObjectHandler* handler = Handler();
    return handler && runtimeId == handler->PoliceSkinRuntimeID();
}

// Gives the character the attributes of the street officers' behaviour config. Without a handler
// or a config the character is left unchanged.
void PoliceManager::LoadPreEquipWeapon(Character& character) const {
    IPoliceObjectHandler* handler = Handler();
    if (const NPCConfig* behaviour = handler ? handler->PolicePedBehavior() : nullptr)
        behaviour->ApplyAttributes(character);
}

// The hubs are cleared with the scene: the world-event clear keeps OnHitPoliceEvent's
// subscribers, and this manager's own subscriptions end with it either way.
void PoliceManager::OnDestroy() {
    GameWorldEvent::ClearEvent();
    UIEvent::ClearEvent();
}
