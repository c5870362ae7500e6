/*
 * Keeps the navigation mesh scene that matches the player's zone loaded. A NavmeshTrigger notices
 * the player, by collider or by its own box test, and raises NavigationEvent with the zone's scene
 * name; the manager looks that name up in the library and starts an additive load. One load runs
 * at a time: a zone entered meanwhile waits in pending_, and Update picks it up once the running
 * load is done. Path queries go straight to the engine's navigation and use none of this state.
 */
#include "game/npc/NavmeshNavigationManager.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(NavmeshData, "NavmeshData") {
    t.Field("SceneName", &NavmeshData::sceneName).Field("SpawnPoints", &NavmeshData::spawnPoints);
}

GT_DEFINE_TYPE(NavmeshDataLibrary, "NavmeshDataLibrary") {
    t.Field("navmeshList", &NavmeshDataLibrary::navmeshList);
}

GT_DEFINE_TYPE(NavmeshTrigger, "NavmeshTrigger") {
    t.Field("data", &NavmeshTrigger::data).Field("size", &NavmeshTrigger::size);
}

GT_DEFINE_TYPE(NavmeshNavigationManager, "NavmeshNavigationManager") {
    t.Field("navmeshLibrary", &NavmeshNavigationManager::navmeshLibrary);
}

NavmeshData* NavmeshDataLibrary::GetNavmeshData(const std::string& key) {
    // The index is built on the first lookup and not again, so zones added to navmeshList later
    // are not found. It holds raw pointers, which are good only while navmeshList keeps the zones
    // alive.
    if (!built_) {
        built_ = true;
        for (const auto& zone : navmeshList) {
            if (!zone) continue;
            if (!navmeshDict_.emplace(zone->SceneName(), zone.get()).second) {
                GT_CLOG_ERROR("navigation zone scene '" << zone->SceneName() << "' is listed twice; the first is kept");
                continue;
            }
            const auto& points = zone->SpawnPoints();
            for (size_t i = 0; i < points.size(); ++i)
                if (std::find(points.begin(), points.begin() + static_cast<long>(i), points[i]) != points.begin() + static_cast<long>(i))
                    GT_CLOG_ERROR("zone '" << zone->SceneName() << "' repeats the spawn point " << points[i].x << ", "
                                           << points[i].z << "; the first is kept");
        }
    }
    auto it = navmeshDict_.find(key);
    return it == navmeshDict_.end() ? nullptr : it->second;
}

namespace {
// The player, or the car the player drives (its collider carries no player tag).
bool IsPlayer(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (go.CompareTag("Player")) return true;
    // A car counts when the id of its driver is the local player's, so cars driven by others do
    // not switch zones.
    const auto* seat = go.GetComponentInParent<VehicleInteractive>(true);
    const EntityManager* registry = EntityManager::Instance();
    const Character* player = registry ? registry->LocalCharacter() : nullptr;
    return seat && player && seat->DriverId() == player->id;
}
}  // namespace

void NavmeshTrigger::OnTriggerEnter(engine::Collider& other) {
    if (data && IsPlayer(other)) NavigationEvent::NotifyEnterZone(data->SceneName());
}

// The box is centred on the object and lies along the world axes; the object's rotation plays no
// part. A size.x of 10 reaches 5 to either side, and a point exactly 5 away is still inside.
bool NavmeshTrigger::Contains(const glm::vec3& point) const {
    const glm::vec3 d = glm::abs(point - GetTransform().GetPosition());
    return d.x <= size.x * 0.5f && d.y <= size.y * 0.5f && d.z <= size.z * 0.5f;
}

void NavmeshTrigger::Update() {
    // A size.x of zero or less turns the box test off, leaving the zone to a trigger collider.
    if (!data || size.x <= 0) return;
    const EntityManager* registry = EntityManager::Instance();
    const Character* player = registry ? registry->LocalCharacter() : nullptr;
    const bool inside = player && Contains(player->GetTransform().GetPosition());
    // Raised on the step from outside to inside, not on every frame within. A missing player
    // counts as outside, so one who reappears in the box enters again.
    if (inside && !inside_) NavigationEvent::NotifyEnterZone(data->SceneName());
    inside_ = inside;
}

NavmeshNavigationManager* NavmeshNavigationManager::Instance() {
    return engine::SceneSingleton<NavmeshNavigationManager>::Instance();
}

void NavmeshNavigationManager::RequestNewPath(const glm::vec3& startPos, const glm::vec3& endPos,
                                              std::vector<glm::vec3>& result) {
    result = engine::Navigation::FindPath(startPos, endPos).corners;
}

void NavmeshNavigationManager::Awake() {
    token_ = NavigationEvent::OnEnterZone.Add(this, [this](const std::string& name) { OnEnterZone(name); });
}

void NavmeshNavigationManager::OnDestroy() { NavigationEvent::OnEnterZone.Remove(token_); }

void NavmeshNavigationManager::OnEnterZone(const std::string& name) {
    NavmeshData* zone = navmeshLibrary ? navmeshLibrary->GetNavmeshData(name) : nullptr;
    if (!zone) return;
    if (loadOp_) {
        // Remembered: the latest zone asked for loads once this load is over.
        pending_ = name == loadingSceneName_ ? std::string() : name;
        return;
    }
    pending_.clear();
    // The zone is already loaded, for example when the player steps out and back in; the pending
    // zone was dropped just before.
    if (loadedSceneName_ == name) return;
    StartLoad(*zone);
}

void NavmeshNavigationManager::StartLoad(NavmeshData& zone) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    // Copied because loadedSceneName_ is overwritten before the old scene is unloaded.
    const std::string previous = loadedSceneName_;
    loadingSceneName_ = zone.SceneName();
    loadOp_ = world->Scenes().LoadSceneAsync(zone.SceneName(), engine::LoadSceneMode::Additive);
    current_ = &zone;
    // Set while the load still runs, so current_ and loadedSceneName_ name the new zone early;
    // FinishLoad takes both back on failure.
    loadedSceneName_ = zone.SceneName();
    if (!previous.empty()) world->Scenes().UnloadSceneAsync(previous);
}

void NavmeshNavigationManager::Update() {
    if (loadOp_ && loadOp_->IsDone()) FinishLoad();
}

void NavmeshNavigationManager::FinishLoad() {
    const bool failed = loadOp_->Failed();
    // Must be cleared before OnEnterZone is called below, which would otherwise just put the zone
    // back into pending_.
    loadOp_.reset();
    if (failed) {
        GT_CLOG_ERROR("navigation zone scene '" << loadingSceneName_ << "' did not load; no zone is current");
        if (loadedSceneName_ == loadingSceneName_) {
            current_ = nullptr;
            // With the name cleared, entering the same zone again starts a new attempt instead of
            // counting as loaded.
            loadedSceneName_.clear();
        }
    }
    loadingSceneName_.clear();
    if (pending_.empty()) return;
    // A copy is needed: OnEnterZone takes its name by reference and clears pending_ before
    // comparing it.
    const std::string next = pending_;
    pending_.clear();
    OnEnterZone(next);
}
