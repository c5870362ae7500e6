/*
 * Puts a lucky-wheel prize on the player once the wheel has stopped. The wheel's manager, on the
 * same object, reports the prize through OnClaimId, which just stores the id; OnSpinDone later
 * uses and clears it, so the claim has to come before the done event. Teleports arrive separately
 * and decide whether the popup may show.
 */
#include "game/world/rewards/LuckySpinCallback.h"

#include "engine/core/GameObject.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/ICharacterCustomize.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/TeleportData.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/world/rewards/FortuneData.h"
#include "game/world/rewards/LuckySpinManager.h"

GT_DEFINE_TYPE(LuckySpinCallback, "LuckySpinCallback") {}

void LuckySpinCallback::Start() {
    luckySpinManager = engine::Ref<LuckySpinManager>(GetComponent<LuckySpinManager>());
    if (LuckySpinManager* m = luckySpinManager.Get()) {
        m->OnSpinDone.Add(this, &LuckySpinCallback::OnSpinDone);
        m->OnClaimId.Add(this, &LuckySpinCallback::OnClaimId);
    }
    GameWorldEvent::OnTeleportEvent.Add(this, &LuckySpinCallback::OnTeleportEvent);
}

void LuckySpinCallback::OnDestroy() {
    // Looked up through the Ref again, as the manager may have been destroyed first.
    if (LuckySpinManager* m = luckySpinManager.Get()) {
        m->OnSpinDone.RemoveAll(this);
        m->OnClaimId.RemoveAll(this);
    }
    GameWorldEvent::OnTeleportEvent.RemoveAll(this);
}

void LuckySpinCallback::OnClaimId(const std::string& id, int) { claimId = id; }

void LuckySpinCallback::OnSpinDone() {
    // Nothing was claimed, or an earlier call has used the id up.
    if (claimId.empty()) return;
    // A coin pack has nothing to wear or wield, so it goes straight to the clear at the end.
    if (claimId != FortuneData::kMoneyPack) {
        EntityManager* registry = EntityManager::Instance();
        Character* local = registry ? registry->LocalCharacter() : nullptr;
        if (!local) return;  // paid already; put on later never
        ShopItemManager* shop = ShopItemManager::Instance();
        const ItemData* item = shop ? shop->GetItem(claimId) : nullptr;
        if (item && item->TypeData) {
            using T = TypeData::ItemType;
            switch (item->TypeData->Type) {
                case T::FIREARMS:
                    if (auto* inventory = local->GetComponent<CharacterInventory>()) inventory->ForceEquipWeapon(claimId);
                    break;
                case T::PANT:
                case T::SHIRT:
                case T::SHOES:
                case T::OUTFIT:
                    if (auto* outfit = local->GetGameObject().GetComponent<ICharacterCustomize>()) {
                        // Recorded first, so the profile loaded on the next line can include the
                        // new piece.
                        if (ProgressManager* progress = ProgressManager::Instance()) progress->UpdateCustomize(claimId);
                        outfit->LoadCurrentProfile();
                    }
                    break;
                default:
                    break;
            }
        }
    }
    claimId.clear();
}

void LuckySpinCallback::OnTeleportEvent(const std::string& id) {
    TeleportManager* teleports = TeleportManager::Instance();
    std::shared_ptr<TeleportData> teleport;
    // An unknown id leaves isShowPopup as it was; a known one allows the popup outdoors and holds
    // it back in a building.
    if (teleports && teleports->TryGetTeleprortDataById(id, teleport) && teleport)
        if (LuckySpinManager* m = luckySpinManager.Get()) m->isShowPopup = !teleport->InTheBuilding;
}
