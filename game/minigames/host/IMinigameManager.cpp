/*
 * Holds the registered host as a component reference and casts it to the interface on each
 * request.
 */
#include "game/minigames/host/IMinigameManager.h"

#include "engine/core/Component.h"

IMinigameManager* IMinigameManager::Instance() {
    return dynamic_cast<IMinigameManager*>(instance_.Get());
}

void IMinigameManager::SetInstance(engine::Component* host) {
    instance_ = engine::Ref<engine::Component>(host);
}
