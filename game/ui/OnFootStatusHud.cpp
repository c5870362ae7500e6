/*
 * Polls the local player every frame and writes the health and ammo labels. Update first decides
 * whether the player is on foot, builds both strings from the character's components, and leaves
 * them empty when something is missing. The static label functions do the formatting, and Show
 * passes on only changed text.
 */
#include "game/ui/OnFootStatusHud.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/InputManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(OnFootStatusHud, "OnFootStatusHud") {
    t.Field("healthText", &OnFootStatusHud::healthText);
    t.Field("ammoText", &OnFootStatusHud::ammoText);
}

namespace {

// Turns a float into a printable count. Rounding up makes 0.2 read 1, while rounding to nearest
// makes 99.6 read 100 and 0.2 read 0.
int WholePoints(float v, bool roundUp) {
    if (!std::isfinite(v) || v <= 0) return 0;
    const float whole = roundUp ? std::ceil(v) : std::round(v);
    // The cap keeps the value inside int's range, because converting a larger float to int is
    // undefined.
    return static_cast<int>(std::min(whole, 1e9f));
}

}  // namespace

std::string OnFootStatusHud::HealthLabel(float current, float max) {
    // Rounded up, so a character still alive on a fraction of a point does not read as dead.
    return "HP " + std::to_string(WholePoints(current, true)) + "/" + std::to_string(WholePoints(max, false));
}

// Negative counts are shown as 0, so -1 and 48 give "0 / 48".
std::string OnFootStatusHud::AmmoLabel(bool hasFirearm, int magazine, int reserve) {
    if (!hasFirearm) return "";
    return std::to_string(std::max(magazine, 0)) + " / " + std::to_string(std::max(reserve, 0));
}

void OnFootStatusHud::Show(engine::Text* label, const std::string& value) {
    // Comparing first avoids setting the same text again each frame.
    if (label && label->GetText() != value) label->SetText(value);
}

void OnFootStatusHud::Update() {
    EntityManager* registry = EntityManager::Instance();
    Character* character = registry ? registry->LocalCharacter() : nullptr;
    InputManager* input = InputManager::Instance();
    const IInput* current = input ? input->CurrentInput() : nullptr;
    // A character alone is not enough: the current input must also be of the character kind, so
    // driving counts as not on foot.
    const bool onFoot = character && current && current->EntityType() == EntityInput::CHARACTER;
    // Both start empty, and writing them below clears the old values once the player leaves foot
    // mode.
    std::string health, ammo;
    if (onFoot) {
        if (EntityHealth* hp = character->CharacterHealth())
            health = HealthLabel(hp->currentHP(), hp->GetCurrentMaxHP());
        const CharacterInventory* inventory = character->InventoryController();
        const CharacterCombat* combat = character->CombatController();
        // The -1 for a missing inventory fails the first test below, so the null pointer is never
        // dereferenced.
        const int active = inventory ? inventory->ActiveIndex() : -1;
        // An index past the last slot or a slot with an empty Id counts as unarmed.
        const bool armed = active >= 0 && active < static_cast<int>(inventory->InventorySlots.size()) &&
                           !inventory->InventorySlots[static_cast<size_t>(active)].Id.empty();
        if (combat) {
            const WeaponStat& w = combat->WeaponState();
            // A held weapon whose rounds per recharge are 0 gets no ammo label, just like empty
            // hands.
            ammo = AmmoLabel(armed && w.AttackPerRoundBeforeRecharge > 0, w.CurrentAttack, w.TotalAttack);
        }
    }
    Show(healthText.Get(), health);
    Show(ammoText.Get(), ammo);
    // The panel behind the labels goes with them, so a driver sees no empty box.
    if (engine::Image* panel = GetComponent<engine::Image>(); panel && panel->IsEnabled() != onFoot)
        panel->SetEnabled(onFoot);
}
