/*
 * Launches a mini-game on interaction and shows its props until the quit. While isInteract is set
 * further interactions are ignored; a refused launch or OnQuitMiniGame clears it.
 */
#include "game/minigames/host/MinigameInteractive.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/minigames/host/IMinigameManager.h"

GT_DEFINE_TYPE(MinigameInteractive, "MinigameInteractive") {
    t.Field("idMinigame", &MinigameInteractive::idMinigame);
    t.Field("objects", &MinigameInteractive::objects);
    t.Field("RefControlArcade", &MinigameInteractive::RefControlArcade);
}

void MinigameInteractive::OnInteract(Interactor*) {
    if (isInteract) return;
    IMinigameManager* host = IMinigameManager::Instance();
    GT_CFAIL_IF(!host, "no mini-game host");
    // Set before the call because the host clears it to signal a refusal; set afterwards, it would
    // hide that and the props would appear without a game.
    isInteract = true;
    host->CreateMiniGame(idMinigame, this);
    if (!isInteract) return;  // the host refused the launch
    for (const auto& obj : objects)
        if (engine::GameObject* go = obj.Get()) go->SetActive(true);
    if (!RefControlArcade.Empty()) currentControl = engine::Instantiate(RefControlArcade, &GetTransform());
}

void MinigameInteractive::OnQuitMiniGame() {
    isInteract = false;
    for (const auto& obj : objects)
        if (engine::GameObject* go = obj.Get()) go->SetActive(false);
    if (engine::GameObject* control = currentControl.Get()) engine::World::Destroy(control);
    currentControl = nullptr;
}
