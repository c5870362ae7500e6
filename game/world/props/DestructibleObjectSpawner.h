#pragma once
#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/CullingGroup.h"
#include "game/world/props/DestructibleObjectSpawnerConfig.h"
#include "game/world/props/IDestructibleObject.h"

namespace engine {
class Camera;
}

// Keeps real prop objects only at the places near the camera: placed from per-profile pools
// when a place comes into the near band, pooled again beyond the far band, and a broken prop's
// place refilled after the profile's respawn time, on its next entry into the near band.
class DestructibleObjectSpawner : public engine::Component {
    GT_TYPE(DestructibleObjectSpawner, engine::Component)
public:
    struct DestructibleElement {
        engine::Ref<IDestructibleObject> dObject;
        int typeId = 0;
        // 0 near, 1 far, -1 beyond both.
        int lod = -1;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        bool isAlive = true;
        double nextRespawnTime = 0;
        int queryLOD = 0;
        bool hasChangedLOD = false;
    };

    engine::Ref<engine::Camera> defaultCamera;
    int maxSupportElement = 2048;
    std::shared_ptr<DestructibleObjectSpawnerConfig> config;
    std::vector<float> defaultDistanceBands{40, 60};
    engine::Ref<engine::Transform> rootSpawner;

    std::vector<DestructibleElement> elements;
    std::vector<engine::BoundingSphere> boundingSpheres;
    int count = 0;
    std::unique_ptr<engine::CullingGroup> cullingGroup;
    std::vector<int> queryArray;
    std::map<int, DestructibleObjectSpawnerConfig::Profile> profiles;
    std::map<int, std::vector<engine::Ref<IDestructibleObject>>> pools;

    // A shown prop of that profile, from its pool or new; null when none can be made.
    IDestructibleObject* GetPoolObject(int typeId);
    // Hides the prop and adds it to its profile's pool.
    void ReturnPoolObject(IDestructibleObject* prop);
    // Frees the prop's element and starts its respawn time.
    void OnObjectUnlinked(IDestructibleObject* prop);
    void CalculateLastResults();
    void HandleLODChanges();

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    IDestructibleObject* CreateProp(const DestructibleObjectSpawnerConfig::Profile& profile);
    // Makes one hidden prop per profile, so a template without the prop contract is found now.
    bool CheckTemplate(const DestructibleObjectSpawnerConfig::Profile& profile);
    const DestructibleObjectSpawnerConfig::Profile* ProfileOf(const IDestructibleObject* prop) const;
};
