// The weapon chest over the crate popup of the demo scene: what it offers, what each claim pays
// and shows, and how it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/input/InputSystem.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/Interactor.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/WeaponCrateUI.h"
#include "game/ui/rewards/ChestInteractiveSpawn.h"
#include "game/ui/rewards/ChestRewardConfig.h"
#include "tests/game/ui/HudTestUtil.h"
#include "tests/support/EventTape.h"

namespace {

using gridtown::testing::EventTape;

// Reports whatever character the test puts in `who`, which lets a test decide whom the chest
// believes it is dealing with. Until `who` is set, Entity() returns null.
class TestInteractor : public Interactor {
public:
    Character* who = nullptr;
    Character* Entity() const override { return who; }
    void Interact(Interactive*) override {}
};

std::shared_ptr<ItemData> Item(const std::string& id) {
    return engine::ContentDatabase::Get().LoadAsset<ItemData>(id);
}

TEST(ChestRewards, BuildDrawsCoinsAndANotOwnedWeapon) {
    // A fixed seed makes the run repeatable. With 500 possible coin amounts and 3,000 even draws,
    // one given amount would be missed about once in 400 runs, so an unseeded test of both ends
    // could fail now and then.
    engine::Random::Seed(7);
    ChestRewardConfig config;
    config.RewardedWeaponPacks.Weapons = {Item("data/catalogue/AssaultRifle.json"), Item("data/catalogue/BaseballBat.json")};
    config.RewardedWeaponPacks.MinSize = 30;
    // The upper size is exclusive too: 30 and 32 allow quantities of 30 and 31.
    config.RewardedWeaponPacks.MaxSize = 32;
    // Ordered sets, so the first and last elements are the smallest and largest amounts drawn.
    std::set<int> coins, quantities;
    std::set<std::string> weapons;
    for (int i = 0; i < 3000; ++i) {
        const auto rewards = config.Build({});
        ASSERT_EQ(rewards.size(), 2u);
        EXPECT_EQ(rewards[0].Type, ChestRewardConfig::RewardType::INTER);
        EXPECT_EQ(rewards[0].Id, "MoneyPack");
        EXPECT_EQ(rewards[1].Type, ChestRewardConfig::RewardType::REWARDS);
        coins.insert(rewards[0].Quantity);
        weapons.insert(rewards[1].Id);
        quantities.insert(rewards[1].Quantity);
    }
    EXPECT_EQ(*coins.begin(), 500);
    EXPECT_EQ(*coins.rbegin(), 999) << "the upper bound is never drawn";
    EXPECT_EQ(weapons, (std::set<std::string>{"ASSAULT_RIFLE", "BASEBALL_BAT"}));
    EXPECT_EQ(quantities, (std::set<int>{30, 31}));

    struct Case {
        std::vector<std::string> owned;
        std::string offered;
    };
    // Owning one weapon leaves the other on offer. Owning both still returns two rewards, the
    // second with an empty id and quantity 0, so callers may index it but must check the id.
    for (const Case& c : {Case{{"ASSAULT_RIFLE"}, "BASEBALL_BAT"}, Case{{"BASEBALL_BAT", "ASSAULT_RIFLE"}, ""}}) {
        const auto rewards = config.Build(c.owned);
        EXPECT_EQ(rewards[1].Id, c.offered);
        if (c.offered.empty()) EXPECT_EQ(rewards[1].Quantity, 0) << "nothing to offer, nothing counted";
        EXPECT_GE(rewards[0].Quantity, 500) << "coins are offered either way";
    }
}

class WeaponChest : public gridtown::testing::WorldFixture {
protected:
    // Set in the constructor because GoogleTest runs that before SetUp, where the world is
    // prepared.
    WeaponChest() { config.fixedDeltaTime = 0.02f; }
    void SetUp() override {
        WorldFixture::SetUp();
        engine::InstallTweens(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        engine::Time::SetTimeScale(1);
        // The scene supplies the crate popup that MakeChest() looks up, so it has to be loaded
        // before the first chest is made.
        ASSERT_NE(World().Scenes().LoadScene("RewardPopupsDemo"), nullptr);
        ads = CreateObject("Ads")->AddComponent<CountingAds>();
        ads->rewardedReady = true;
        ThirdPartyPlugin::SetAds(ads);
        auto* shop = CreateObject("Shop")->AddComponent<ShopItemManager>();
        shop->resourceLibaryData =
            engine::ContentDatabase::Get().LoadAsset<ResourceLibaryData>("data/catalogue/ShopLibrary.json");
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        if (!progress->CurrentProfile().GetCurrency("COIN_TYPE"))
            progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 0});
        progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount = 0;
        // With an empty inventory no weapon is ruled out as already owned, so the first chest has
        // one to offer.
        progress->CurrentProfile().inventories.clear();

        engine::GameObject* player = CreateObject("Player");
        character = player->AddComponent<Character>();
        character->IsLocal = true;
        player->AddComponent<CharacterControlEntity>();
        interactor = player->AddComponent<TestInteractor>();
        interactor->who = character;

        chest = MakeChest();
        StepFrames(1);
        crate = chest->CanvasObject.Get();
        ASSERT_NE(crate, nullptr);
        // An entry is the word "received" followed by the item ids. A claim that pays coins alone
        // therefore leaves the bare word, which still proves that the event was raised.
        received.Watch(GameWorldEvent::OnReceivedItemEvt, [](const std::vector<std::string>& ids) {
            std::string s = "received";
            for (const std::string& id : ids) s += " " + id;
            return s;
        });
    }
    // The popup stops the game through the global time scale, so it is restored here for tests
    // that end with the popup open.
    void TearDown() override {
        ThirdPartyPlugin::SetAds(nullptr);
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    // Each chest made here points at the same crate popup, which is what lets the tests check that
    // an older chest doesn't react to a newer one's claims. They share one event id too, so `gone`
    // tells how many chests left, not which.
    ChestInteractiveSpawn* MakeChest() {
        auto* c = CreateObject("Chest")->AddComponent<ChestInteractiveSpawn>();
        c->config = engine::ContentDatabase::Get().LoadAsset<ChestRewardConfig>("data/ChestRewardConfig.json");
        c->CanvasObject = World().FindObjectOfType<WeaponCrateUI>(true);
        c->SetEventID("weapon_chest");
        c->OnDestroyedEvt().Add([this](const std::string& id) { gone.push_back(id); });
        return c;
    }
    int Coins() { return int(progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount); }
    bool Owns(const std::string& id) {
        const auto& inv = progress->CurrentProfile().inventories;
        return std::find(inv.begin(), inv.end(), id) != inv.end();
    }
    // The result cards as they show, until the close button does; then it is pressed.
    std::vector<std::string> ReadCardsAndClose() {
        ClaimPopupResultUI* result = crate->popupResultUI.Get();
        std::vector<std::string> cards;
        // The limit of 400 frames turns a close button that never appears into a failed
        // expectation instead of an endless loop.
        for (int f = 0; f < 400 && !result->closeBtn->GetGameObject().ActiveSelf(); ++f) {
            StepFrames(1);
            const std::string& t = result->receiveTxt->text;
            // The text is sampled every frame, and a repeat of the last entry is skipped, so a
            // card that stays up for many frames is listed once. Two successive cards with
            // identical text would also be merged.
            if (!t.empty() && (cards.empty() || cards.back() != t)) cards.push_back(t);
        }
        EXPECT_TRUE(result->closeBtn->GetGameObject().ActiveSelf());
        result->closeBtn->Press();
        return cards;
    }
    std::string CoinsText(int n) { return "You received " + std::to_string(n) + " coins!"; }

    CountingAds* ads = nullptr;
    ProgressManager* progress = nullptr;
    Character* character = nullptr;
    TestInteractor* interactor = nullptr;
    ChestInteractiveSpawn* chest = nullptr;
    WeaponCrateUI* crate = nullptr;
    EventTape received;
    std::vector<std::string> gone;
};

TEST_F(WeaponChest, TheCoinClaimPaysShowsAndRemovesTheChestOnce) {
    chest->OnInteract(interactor);
    ASSERT_TRUE(crate->GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the popup stops the game";
    EXPECT_EQ(crate->interReward.itemNameText->text, "Coins");
    EXPECT_EQ(chest->interRewardId, "MoneyPack");
    // The offer is drawn when the chest is opened and copied here, so the payment is compared with
    // what the player was shown.
    const int offered = chest->interRewardQuantity;
    EXPECT_GE(offered, 500);
    EXPECT_LT(offered, 1000);
    EXPECT_TRUE(crate->rewardedReward.mainObject->ActiveSelf());

    crate->interReward.ClaimButton->Press();
    // The coins arrive on the press itself, while the chest leaves later, when the result popup is
    // closed.
    EXPECT_EQ(Coins(), offered);
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_EQ(ads->rewarded, 0);
    EXPECT_EQ(received.entries, std::vector<std::string>{"received"});
    EXPECT_TRUE(gone.empty()) << "gone only once the result is closed";
    // Reading the cards also presses the close button, and that press is what triggers the removal
    // checked next.
    EXPECT_EQ(ReadCardsAndClose(), std::vector<std::string>{CoinsText(offered)});
    EXPECT_EQ(gone, std::vector<std::string>{"weapon_chest"});
    EXPECT_FALSE(chest->GetGameObject().ActiveSelf());
    EXPECT_FALSE(crate->GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(WeaponChest, TheRewardedAdPaysBothWeaponFirstOrNothingWhenRefused) {
    chest->OnInteract(interactor);
    const std::string weapon = chest->rewardedId;
    const int coins = chest->interRewardQuantity;
    ASSERT_FALSE(weapon.empty());
    crate->rewardedReward.ClaimButton->Press();
    EXPECT_TRUE(Owns(weapon));
    EXPECT_EQ(Coins(), coins);
    // The weapon is named in the event and the coins aren't, though both have been paid by now.
    EXPECT_EQ(received.entries, std::vector<std::string>{"received " + weapon});
    const std::string name = ShopItemManager::Instance()->GetItem(weapon)->ItemName;
    // The card uses the catalogue's display name, not the id, and the weapon comes before the
    // coins.
    EXPECT_EQ(ReadCardsAndClose(), (std::vector<std::string>{"You received " + name + "!", CoinsText(coins)}));
    EXPECT_EQ(gone, std::vector<std::string>{"weapon_chest"});

    // A second chest, the ad not earned: closed and gone, nothing paid.
    ChestInteractiveSpawn* next = MakeChest();
    StepFrames(1);
    // The ad is still ready and shown, but its reward isn't earned. Here that pays nothing at all,
    // not even the coins that were on offer beside the weapon.
    ads->rewardEarned = false;
    next->OnInteract(interactor);
    ASSERT_FALSE(next->rewardedId.empty()) << "the other weapon is still on offer";
    // No result cards follow a refused ad, so the crate closes on this press and
    // ReadCardsAndClose() isn't needed.
    crate->rewardedReward.ClaimButton->Press();
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(Owns(next->rewardedId));
    EXPECT_FALSE(crate->GetGameObject().ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(next->GetGameObject().ActiveSelf());
    // Both entries are equal because MakeChest() gives every chest the same id. The second entry
    // is the refused chest, which is used up even though it paid nothing.
    EXPECT_EQ(gone, (std::vector<std::string>{"weapon_chest", "weapon_chest"}));
}

TEST_F(WeaponChest, OwningEveryWeaponLeavesOnlyTheCoins) {
    progress->CurrentProfile().inventories = {"ASSAULT_RIFLE", "BASEBALL_BAT"};
    chest->OnInteract(interactor);
    EXPECT_TRUE(chest->rewardedId.empty());
    EXPECT_FALSE(crate->rewardedReward.mainObject->ActiveSelf());
    // The press goes straight to the button although its card is hidden, so this checks that the
    // claim itself refuses an empty weapon id and leaves the chest in place.
    crate->rewardedReward.ClaimButton->Press();
    EXPECT_EQ(ads->rewarded, 0) << "no weapon, no ad";
    EXPECT_TRUE(chest->GetGameObject().ActiveSelf());
}

TEST_F(WeaponChest, ReopeningRebuildsAndEachClaimIsHeardOnceByTheOpenChestOnly) {
    engine::Random::Seed(3);
    chest->OnInteract(interactor);
    // Opening twice before a claim would add a second handler if the first weren't dropped, and
    // the claim would then pay twice. The coin total has to equal the latest offer, as the second
    // opening draws a new one.
    chest->OnInteract(interactor);
    crate->interReward.ClaimButton->Press();
    const int first = Coins();
    EXPECT_EQ(first, chest->interRewardQuantity) << "one handler, paid once";
    ReadCardsAndClose();

    // The pooled chest stays subscribed nowhere: a new chest's claim pays only the new one.
    ChestInteractiveSpawn* next = MakeChest();
    StepFrames(1);
    next->OnInteract(interactor);
    crate->interReward.ClaimButton->Press();
    // The first chest still exists, merely inactive. Had it kept a handler on the shared crate,
    // its own quantity would be added on top of this sum.
    EXPECT_EQ(Coins(), first + next->interRewardQuantity);
    ReadCardsAndClose();
    EXPECT_EQ(gone, (std::vector<std::string>{"weapon_chest", "weapon_chest"}));
}

TEST_F(WeaponChest, OnlyTheLocalPlayerOpensIt) {
    character->IsLocal = false;
    chest->OnInteract(interactor);
    // A null interactor must be turned away as quietly as a character who isn't local.
    chest->OnInteract(nullptr);
    EXPECT_FALSE(crate->GetGameObject().ActiveSelf());
    // The empty id shows that the chest returned before drawing any offer, not just before showing
    // the popup.
    EXPECT_TRUE(chest->interRewardId.empty());
}

TEST_F(WeaponChest, ForcedAwayAndOutOfSight) {
    EXPECT_FALSE(chest->IsOutOfSight(20)) << "no registry: never out of sight";
    // Reset clears the handler that MakeChest() added, so whoever reuses a chest must subscribe
    // again afterwards, as the next line does.
    chest->Reset();
    chest->OnDestroyedEvt().Add([this](const std::string& id) { gone.push_back("again " + id); });
    // Removal by force raises the destroyed event at once, with no popup opened and no frame
    // stepped.
    chest->ForceDestroy();
    EXPECT_FALSE(chest->IsActive());
    EXPECT_EQ(gone, std::vector<std::string>{"again weapon_chest"}) << "Reset dropped the first handler";
}

}  // namespace
