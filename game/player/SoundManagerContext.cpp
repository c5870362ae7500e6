/*
 * Links ragdoll spawns to the sound manager. Start subscribes to the global ragdoll event and,
 * when there is a spawner, to its spawn event, so that the player reference follows each new
 * character object. OnDestroy undoes both. A ragdoll event carries a look id, which the library
 * turns into the sound key to play.
 */
#include "game/player/SoundManagerContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/audio/SoundManager.h"
#include "game/player/PlayerSpawner.h"

GT_DEFINE_TYPE(SoundManagerContext, "SoundManagerContext") {
    t.Field("nPCGraphicDataLibrary", &SoundManagerContext::nPCGraphicDataLibrary);
}

void SoundManagerContext::Start() {
    spawner_ = PlayerSpawner::Instance();
    if (PlayerSpawner* spawner = spawner_.Get()) {
        spawner->OnSpawnPlayer.Add(this, &SoundManagerContext::OnSpawnPlayer);
        // A player created before this point has already raised its event, so the current one is
        // read directly.
        player = spawner->_player();
    }
    soundManager = SoundManager::Instance();
    if (!nPCGraphicDataLibrary)
        GT_LOG_WARNING("SoundManagerContext on " << GetGameObject().GetName()
                                                 << ": no NPC look library, NPC falls stay silent");
    GameWorldEvent::OnSpawnRagDoll.Add(this, &SoundManagerContext::OnSpawnRagDoll);
}

void SoundManagerContext::OnDestroy() {
    GameWorldEvent::OnSpawnRagDoll.Remove(this, &SoundManagerContext::OnSpawnRagDoll);
    if (PlayerSpawner* spawner = spawner_.Get())
        spawner->OnSpawnPlayer.Remove(this, &SoundManagerContext::OnSpawnPlayer);
}

void SoundManagerContext::OnSpawnPlayer() {
    if (PlayerSpawner* spawner = spawner_.Get()) player = spawner->_player();
}

void SoundManagerContext::OnSpawnRagDoll(engine::Transform* ragdoll, const std::string& id) {
    SoundManager* sounds = soundManager.Get();
    // Covers a manager that was absent at Start or has gone since; the result is not stored.
    if (!sounds) sounds = SoundManager::Instance();
    if (!sounds || !nPCGraphicDataLibrary) return;
    // An unknown look, or one without a fall key, gives an empty key: nothing plays.
    sounds->PlayRagdollSound(ragdoll, nPCGraphicDataLibrary->helperGetKeyFallNPC(id));
}
