/*
 * Turns a batch of received item ids into gear. The ids are split by item type into weapons and
 * outfits, and at most one of each is picked at random. The weapon goes through the inventory,
 * while the outfit is first stored by the progress manager and then loaded from the profile by the
 * customize component, so that order matters. The handler stays subscribed from Start until
 * OnDestroy.
 */
#include "game/characters/CharacterEventController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/ICharacterCustomize.h"
#include "game/framework/entity/Character.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/framework/items/ShopItemManager.h"

GT_DEFINE_TYPE(CharacterEventController, "CharacterEventController") {}

void CharacterEventController::Start() {
    character = GetComponent<Character>();
    characterCustomize = GetComponent<ICharacterCustomize>();
    GameWorldEvent::OnReceivedItemEvt.Add(this, &CharacterEventController::OnReceiveItemCallback);
}

void CharacterEventController::OnDestroy() {
    GameWorldEvent::OnReceivedItemEvt.Remove(this, &CharacterEventController::OnReceiveItemCallback);
}

void CharacterEventController::OnReceiveItemCallback(const std::vector<std::string>& items) {
    Character* owner = character.Get();
    characterCustomize = GetComponent<ICharacterCustomize>();
    // A weapon reward needs no outfit applier; only the outfit is skipped without one.
    if (!owner) return;
    ShopItemManager* shop = ShopItemManager::Instance();
    std::vector<std::string> weapons, outfits;
    for (const std::string& id : items) {
        // Without a shop each id resolves to null and is skipped, so the call ends with nothing
        // equipped or worn.
        ItemData* item = shop ? shop->GetItem(id) : nullptr;
        if (!item || !item->TypeData) continue;
        if (item->TypeData->Type == TypeData::ItemType::FIREARMS)
            weapons.push_back(id);
        else if (item->TypeData->Type == TypeData::ItemType::OUTFIT)
            outfits.push_back(id);
    }
    if (!weapons.empty()) {
        // Indexing needs a result below size(), so Range must exclude its upper bound; with one
        // weapon the only valid pick is 0.
        const std::string& id =
            weapons[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(weapons.size())))];
        CharacterInventory* inventory = owner->InventoryController();
        if (!id.empty() && inventory) {
            // Drawn with an empty magazine and 100 reserve shots.
            inventory->EquipWeapon(1, id, 0, 100, false);
            // SwitchIndex returns early for the slot already active, so the detour through slot 0
            // makes the change event fire even when slot 1 was drawn before it got the new weapon.
            inventory->SwitchIndex(0);
            inventory->SwitchIndex(1);
        }
    }
    if (!outfits.empty() && !characterCustomize) {
        GT_CLOG_WARNING("no outfit applier on the character; outfit reward not worn");
    } else if (!outfits.empty()) {
        const std::string& id =
            outfits[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(outfits.size())))];
        if (!id.empty()) {
            if (ProgressManager* progress = ProgressManager::Instance()) progress->UpdateCustomize(id);
            characterCustomize->LoadCurrentProfile();
        }
    }
}
