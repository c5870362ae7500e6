/*
 * Asks the popup manager for an available event at a set interval and opens the one it gets. Time
 * counts only while the local character has the MOVE bit; otherwise it pauses without being reset.
 */
#include "game/world/PopupEventPicker.h"

#include <string>

#include "engine/core/Time.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/travel/PopupEventManager.h"

GT_DEFINE_TYPE(PopupEventPicker, "PopupEventPicker") {
    t.Field("interval", &PopupEventPicker::interval);
}

void PopupEventPicker::Update() {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!local || (local->ControlComponent() & Character::MOVE) == 0) return;
    elapsed += engine::Time::DeltaTime();
    if (elapsed < interval) return;
    // Cleared before asking, so a try that finds nothing also waits a full interval.
    elapsed = 0;
    PopupEventManager* popups = PopupEventManager::Instance();
    std::string id;
    if (popups && popups->TryGetAvailableEvent(id)) popups->OpenEvent(id);
}
