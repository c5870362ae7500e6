/*
 * Tests the phone's ammunition shop, from the carried slots to the listed rows and on to the saved
 * profile. Carry builds the player, prices, screen and context, and relays purchased rounds into
 * the inventory. Tests then raise the open event, buy through the context, and compare rows,
 * coins, tracked purchases and the written profile. The purchase tracker is a static hook, so it
 * is set during Carry and cleared in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/characters/CharacterInventory.h"
#include "game/customisation/LogWeaponGameplay.h"
#include "game/customisation/WeaponGameplayContext.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "tests/game/customisation/ShopTestWorld.h"
#include "tests/support/EventTape.h"

namespace {

using gridtown::testing::EventTape;

// The phone's ammunition list over a player carrying the given slots (slot 0 is the hands).
class AmmoShop : public ShopTestWorld {
protected:
    CharacterInventory* inventory = nullptr;
    WeaponGameplayContext* context = nullptr;
    ShopWeaponGamePlay* list = nullptr;
    // Purchases reported to the tracker, as the kind and the weapon id, for example "2 w1".
    std::vector<std::string> tracked;

    void Carry(const std::vector<InventorySlot>& slots, float coins) {
        Build(coins);
        auto* player = CreateObject("Player");
        {
            // The batch spans both components, so the character already has its inventory assigned
            // when the scope closes.
            engine::CreationBatch batch(World());
            inventory = player->AddComponent<CharacterInventory>();
            player->AddComponent<Character>()->_characterInventory = inventory;
        }
        inventory->InventorySlots = slots;
        CreateObject("Entities")->AddComponent<EntityManager>()->SetLocalCharacter(player->GetComponent<Character>());
        auto prices = std::make_shared<WeaponGameplayShopData>();
        // A pack costs 150 coins and holds 30 rounds. "slot0" has a price on purpose: if it is
        // missing from the list, the reason is its position and not a missing price.
        for (const char* id : {"w1", "w2", "w3", "w4", "w5", "w6", "slot0"})
            prices->weaponDatas.push_back(WeaponGameplayData{id, nullptr, 150, 30});
        auto* hud = CreateObject("Hud");
        engine::GameObject* screen = engine::Instantiate(engine::TemplateRef{"ui/shop/AmmoShop.json"}, &hud->GetTransform());
        list = screen->GetComponent<ShopWeaponGamePlay>();
        {
            engine::CreationBatch batch(World());
            context = hud->AddComponent<WeaponGameplayContext>();
            context->shopWeaponGamePlay = list;
            context->weaponData = prices;
            hud->AddComponent<LogWeaponGameplay>()->weaponGameplay = context;
        }
        // The HUD's relay to the carried weapon, as the player spawner wires it.
        context->OnBuyEmmo.Add(inventory, [this](const std::string& id, int rounds) { inventory->AddAmmo(id, rounds); });
        LogWeaponGameplay::purchaseTracker = [this](int kind, const std::string& id) {
            tracked.push_back(std::to_string(kind) + " " + id);
        };
        // Comes after the list, prices and relay are in place, since the context works with them
        // from here on.
        context->Initialize();
        StepFrames(1);
    }
    void TearDown() override {
        // The hook is static and its lambda holds this fixture's pointer, so it must be dropped
        // before the fixture goes away.
        LogWeaponGameplay::purchaseTracker = nullptr;
        ShopTestWorld::TearDown();
    }
    // Reads the texts a player would see, as id, reserve and price, for example "w1 12 150".
    // Inactive rows are skipped, so leftover row objects do not count.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (WeaponGameplayUI* row : list->Rows())
            if (row->GetGameObject().ActiveSelf())
                rows.push_back(row->wpdata.id + " " + row->TextAmmo->GetText() + " " + row->textPrice->GetText());
        return rows;
    }
    static InventorySlot Slot(const std::string& id, int reserve) { return InventorySlot{id, 0, reserve, false}; }
};

// Of nine slots, the first is skipped by position, the empty one has no weapon and "unpriced" has
// no price entry. The remaining six have prices, but w1 to w5 fill the five rows and w6 is
// dropped.
TEST_F(AmmoShop, ListsCarriedWeaponsFromSlotOneSkippingEmptiesAndAtMostFive) {
    Carry({Slot("slot0", 9), Slot("w1", 12), Slot("", 0), Slot("w2", 5), Slot("w3", 1), Slot("unpriced", 4),
           Slot("w4", 2), Slot("w5", 3), Slot("w6", 7)},
          0);
    PhoneEvent::OnOpenShopWeapon.Raise();
    EXPECT_TRUE(list->GetGameObject().ActiveSelf());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"w1 12 150", "w2 5 150", "w3 1 150", "w4 2 150", "w5 3 150"}));
}

TEST_F(AmmoShop, APackIsPaidFromTheSavedBalanceAndLandsInOneWrite) {
    Carry({Slot("", 0), Slot("w1", 12)}, 150);
    PhoneEvent::OnOpenShopWeapon.Raise();
    std::vector<std::string> popups;
    EventTape tape;
    tape.Bind(UIEvent::OnMessagePopup, [&](const std::string& text) { popups.push_back(text); });
    std::vector<std::string> written;
    tape.Bind(ProgressManager::OnProfileWriting, [&](const std::string& text) { written.push_back(text); });

    // The balance equals the price exactly, so 150 - 150 leaves 0, and 12 + 30 gives 42 rounds in
    // the row.
    context->BuyAmmoEvt("w1");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"w1 42 150"}));
    EXPECT_EQ(tracked, (std::vector<std::string>{"2 w1"}));
    // One write must carry both the payment and the rounds. With two writes, a stop between them
    // could save the coins as spent without the ammunition.
    ASSERT_EQ(written.size(), 1u);
    PlayerProfile stored;
    ASSERT_TRUE(engine::FromJson(written[0], stored));
    EXPECT_EQ(stored.GetCurrency("COIN_TYPE")->Ammount, 0);
    // The inventory has two slots, but the empty first one does not become a stored entry.
    ASSERT_EQ(stored.weaponIventories.size(), 1u);
    EXPECT_EQ(stored.weaponIventories[0].Ammo, 42);
    EXPECT_TRUE(popups.empty());

    // 149 coins against 150: the message, and nothing else changes.
    progress->SetCurrenccy("COIN_TYPE", 149);
    context->BuyAmmoEvt("w1");
    EXPECT_EQ(popups, (std::vector<std::string>{"You don't have enough money!"}));
    EXPECT_EQ(Coins(), 149);
    EXPECT_EQ(inventory->InventorySlots[1].TotalAttack, 42);
    EXPECT_EQ(tracked.size(), 1u);
}

}  // namespace
