// The in-game event blockers sit below this library; they follow the spawner through this.
#include "game/framework/IngameEventHooks.h"
#include "game/player/PlayerSpawner.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
    IngameEventHooks::despawnPlayerEvent = []() -> engine::Event<>* {
        PlayerSpawner* spawner = PlayerSpawner::Instance();
        return spawner ? &spawner->OnDespawnPlayer : nullptr;
    };
    IngameEventHooks::spawnPlayerEvent = []() -> engine::Event<>* {
        PlayerSpawner* spawner = PlayerSpawner::Instance();
        return spawner ? &spawner->OnSpawnPlayer : nullptr;
    };
    return true;
}();

}  // namespace
