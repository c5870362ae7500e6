#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class AsyncOperation;
}

// One zone of the city's navigation mesh: the scene its mesh is baked into and the zone's
// police-car spawn points.
class NavmeshData : public engine::Asset {
    GT_TYPE(NavmeshData, engine::Asset)
public:
    std::string sceneName;
    std::vector<glm::vec3> spawnPoints;

    const std::string& SceneName() const { return sceneName; }
    const std::vector<glm::vec3>& SpawnPoints() const { return spawnPoints; }
};

class NavmeshDataLibrary : public engine::Asset {
    GT_TYPE(NavmeshDataLibrary, engine::Asset)
public:
    std::vector<std::shared_ptr<NavmeshData>> navmeshList;

    // The zone whose scene is key; null when none. A scene name listed twice is logged once and
    // the first zone wins.
    NavmeshData* GetNavmeshData(const std::string& key);

private:
    std::unordered_map<std::string, NavmeshData*> navmeshDict_;
    bool built_ = false;
};

struct NavigationEvent {
    static inline engine::Event<const std::string&> OnEnterZone;
    static void NotifyEnterZone(const std::string& name) {
        if (!OnEnterZone.Empty()) OnEnterZone.Raise(name);
    }
};

// A volume covering a zone: the player entering it enters the zone. With a size it is a box
// round the object tested against the player each frame (a player placed inside enters at once,
// and no collider the size of a city quarter sits in every physics query); a trigger collider
// on the object works too.
class NavmeshTrigger : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(NavmeshTrigger, engine::Component)
public:
    std::shared_ptr<NavmeshData> data;
    glm::vec3 size{0};

    void OnTriggerEnter(engine::Collider& other) override;
    bool Contains(const glm::vec3& point) const;

protected:
    void Update() override;

private:
    bool inside_ = false;
};

// Keeps the scene of the zone the player entered last loaded, additively, and unloads the one
// before; answers path queries over whatever mesh is loaded.
class NavmeshNavigationManager : public engine::Component {
    GT_TYPE(NavmeshNavigationManager, engine::Component)
public:
    std::shared_ptr<NavmeshDataLibrary> navmeshLibrary;

    static NavmeshNavigationManager* Instance();

    // Corner points from start to end; empty (never absent) when there is no path.
    static void RequestNewPath(const glm::vec3& startPos, const glm::vec3& endPos, std::vector<glm::vec3>& result);

    NavmeshData* CurrentNavmeshData() const { return current_; }
    const std::string& LoadedSceneName() const { return loadedSceneName_; }
    // A zone scene load is under way.
    bool Loading() const { return loadOp_ != nullptr; }
    // The zone asked for while a load ran; it loads when that one ends.
    const std::string& PendingZone() const { return pending_; }

    void OnEnterZone(const std::string& name);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartLoad(NavmeshData& zone);
    void FinishLoad();

    NavmeshData* current_ = nullptr;
    std::string loadedSceneName_;
    std::string loadingSceneName_;
    std::string pending_;
    std::shared_ptr<engine::AsyncOperation> loadOp_;
    engine::Event<const std::string&>::Token token_ = 0;
};
