#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class NPCGraphicDataLibrary;
class PlayerSpawner;
class SoundManager;

// In the gameplay scene: plays an NPC's fall sound when its ragdoll is spawned.
class SoundManagerContext : public engine::Component {
    GT_TYPE(SoundManagerContext, engine::Component)
public:
    std::shared_ptr<NPCGraphicDataLibrary> nPCGraphicDataLibrary;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<engine::GameObject> player;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSpawnPlayer();
    void OnSpawnRagDoll(engine::Transform* ragdoll, const std::string& id);

    engine::Ref<PlayerSpawner> spawner_;
};
