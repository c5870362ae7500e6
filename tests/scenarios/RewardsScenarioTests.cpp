/*
 * Plays the game's reward features from start to payout in a booted city: the daily board, a drop
 * from a killed pedestrian, the lucky wheel and a weapon chest event. State is read through
 * Sample, which runs one frame and then copies parts of the frame trace into a plain struct, so
 * reading also moves the game on. The daily board opens by itself and stops game time, so the
 * tests about other rewards wait for it and close it before they begin. Events are created
 * directly on their managers, and coin balances are compared with a value taken just before the
 * payout.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/player/FrameTrace.h"
#include "game/ui/WeaponCrateUI.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/ui/rewards/ChestInteractiveSpawn.h"
#include "game/ui/rewards/DailyRewardUIManager.h"
#include "game/world/events/SuddenEventManager.h"
#include "game/world/events/ItemDropTable.h"
#include "game/world/rewards/DroppableManager.h"
#include "game/world/rewards/LuckySpinManager.h"
#include "game/world/rewards/WheelOfFortuneMechanicsVerAutoSlide.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::LocalDateTime;

// A finished profile in the real city, its wall clock set just before midnight.
class RewardsScenario : public gridtown::testing::BootToCity {
protected:
    // WorldFixture::SetUp is called by name and Boot comes last, so the record, the cleared key
    // and the clock are in place before the game starts and reads them.
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        // A claim stored by an earlier run would otherwise decide which day the board shows first.
        engine::Prefs::DeleteKey("daily_reward");
        engine::Clock::StartAt(LocalDateTime::FromLocal(2026, 3, 5, 23, 50, 0, 60));
        Boot();
    }
    // A field keeps its default when the trace has no matching member, so a trace without a
    // rewards object reads as no screen, running time and no drops.
    struct Rewards {
        std::string screen;
        double timeScale = 1;
        double coins = 0;
        int drops = 0;
        int dailyUnlocked = 0;
    };
    // A loop of Sample calls doubles as a wait, since each call steps a frame before it reads.
    Rewards Sample() {
        StepFrames(1);
        const engine::Value v = FrameTrace::Sample(World());
        Rewards r;
        if (const engine::Value* rw = v.Find("rewards"); rw && rw->IsObject()) {
            if (const engine::Value* s = rw->Find("screen"); s && s->IsString()) r.screen = s->AsString();
            // timeScale and drops are read without a check, so the trace must carry both whenever
            // rewards is an object; screen and dailyUnlocked may be absent.
            r.timeScale = rw->Find("timeScale")->AsDouble();
            r.drops = int(rw->Find("drops")->AsInt());
            if (const engine::Value* d = rw->Find("dailyUnlocked"); d && d->IsNumber()) r.dailyUnlocked = int(d->AsInt());
        }
        // The balance sits at the top level of the trace, beside rewards and not inside it.
        if (const engine::Value* c = v.Find("coins"); c && c->IsNumber()) r.coins = c->AsDouble();
        return r;
    }
    // Gives back the last sample whether or not the screen came up, so a caller that depends on it
    // must compare r.screen itself. A limit of 600 means at most 601 frames, because one sample is
    // taken before the loop.
    Rewards WaitFor(const std::string& screen, int frames) {
        Rewards r = Sample();
        for (int f = 0; f < frames && r.screen != screen; ++f) r = Sample();
        return r;
    }
    // Looked up on each call, so no pointer is held across Restart.
    DailyRewardUIManager* Board() { return engine::SceneSingleton<DailyRewardUIManager>::Instance(); }
};

TEST_F(RewardsScenario, TheBoardOpensOnANewDayClaimsAndUnlocksDayTwoAfterMidnight) {
    Rewards r = WaitFor("daily_reward", 600);
    ASSERT_EQ(r.screen, "daily_reward") << "after the pre-game sequence";
    EXPECT_EQ(r.timeScale, 0);
    EXPECT_EQ(r.dailyUnlocked, 1);
    const double before = r.coins;
    ASSERT_NE(Board(), nullptr);
    Board()->claimBtn->onClick.Invoke();
    r = Sample();
    EXPECT_EQ(r.coins, before + 100) << "day 1 pays 100 coins";
    Board()->claimUI->OnCloseClaimButton();
    // Ten frames are allowed for the screen to go and time to resume; only the last sample is
    // checked.
    for (int f = 0; f < 10; ++f) r = Sample();
    EXPECT_EQ(r.screen, "");
    EXPECT_EQ(r.timeScale, 1);

    // 00:10 the next morning, a new start: day 2 is open.
    engine::Clock::StartAt(LocalDateTime::FromLocal(2026, 3, 6, 0, 10, 0, 60));
    // Only twenty minutes separate 23:50 from 00:10, so day 2 has to open on the change of date
    // and not after a full day. The daily_reward key is not cleared again, which lets the first
    // claim count.
    Restart();
    r = WaitFor("daily_reward", 600);
    EXPECT_EQ(r.screen, "daily_reward");
    EXPECT_EQ(r.dailyUnlocked, 2);
}

TEST_F(RewardsScenario, APedestrianKilledByThePlayerDropsCoinsThatWalkingOverCollects) {
    WaitFor("daily_reward", 600);
    // The open board holds timeScale at 0, so it has to go before anything in the world can move.
    Board()->Close();
    DroppableManager* drops = DroppableManager::Instance();
    ASSERT_NE(drops, nullptr);
    // A chest that always drops 75 coins, so the walk-over has something to show.
    auto table = std::make_shared<ItemDropTable>();
    table->chests = {{0, 0, {{1, 10}}}};
    table->rolls = {{1, "MoneyPack", "coins", true, 75, 75}};
    // Set before the kill, because the drop is expected one frame after it.
    drops->dropTable = table;

    const glm::vec3 me = Local()->GetTransform().GetPosition();
    EntityHealth* victim = nullptr;
    float best = 1e9f;
    // Finds the nearest living civilian at least 6 units away; a closer one could leave its drop
    // within the player's reach before the balance is checked. With civilians at 4, 9 and 7 units,
    // the first is skipped, the second taken and the third replaces it.
    for (Character* c : World().FindObjectsOfType<Character>()) {
        EntityHealth* h = c->GetComponent<EntityHealth>();
        const float d = glm::distance(c->GetTransform().GetPosition(), me);
        if (c->IsLocal || !h || !h->IsAlive() || c->Role() != Entity::EntityRole::CIVILIAN || c->id == 0 || d > best ||
            d < 6)
            continue;
        best = d, victim = h;
    }
    ASSERT_NE(victim, nullptr) << "no pedestrian near the player";
    // Copied before the damage, as the spot is needed again after the victim is dead.
    const glm::vec3 at = victim->GetTransform().GetPosition();
    const double before = Sample().coins;
    bool fatal = false;
    // The player's id names him as the source of the damage, and fatal is filled in by the call.
    victim->TakeDamage(0, 1e6f, at + glm::vec3(0, 1, 0), Local()->id, fatal);
    ASSERT_TRUE(fatal);
    Rewards r = Sample();
    EXPECT_EQ(r.drops, 1) << "lying where the pedestrian fell";
    // The kill itself must not pay; the money waits on the ground until it is picked up.
    EXPECT_EQ(r.coins, before);

    Local()->MoveController()->SetPositionAndRotation(at + glm::vec3(0, 0.2f, 0), glm::quat(1, 0, 0, 0));
    for (int f = 0; f < 120 && r.drops > 0; ++f) r = Sample();
    EXPECT_EQ(r.drops, 0) << "collected by walking in";
    EXPECT_EQ(r.coins, before + 75);
}

TEST_F(RewardsScenario, TheLuckyWheelSpinsForFreeAndPaysWhenTheDirectorStartsIt) {
    WaitFor("daily_reward", 600);
    Board()->Close();
    auto* model = engine::SceneSingleton<LuckySpinManager>::Instance();
    auto* wheel = engine::SceneSingleton<WheelOfFortuneMechanicsVerAutoSlide>::Instance();
    ASSERT_TRUE(model && wheel);
    // A spent countdown makes the event available without waiting for it in play.
    model->currentTimeToCountdown = 0;  // the countdown is over
    IGameEventAuthor::IEventInstance* instance = nullptr;
    ASSERT_TRUE(model->TryCreateEventInstance(LuckySpinManager::kEventId, instance));
    Rewards r = Sample();
    EXPECT_EQ(r.screen, "lucky_wheel");
    EXPECT_EQ(r.timeScale, 0);
    ASSERT_TRUE(wheel->normalSpinBtn->GetGameObject().ActiveInHierarchy()) << "today's spin is free";
    const double before = r.coins;
    // The prize may be an item instead of coins, so the inventory size is noted as well as the
    // balance.
    const size_t owned = ProgressManager::Instance()->CurrentProfile().inventories.size();
    wheel->normalSpinBtn->onClick.Invoke();
    // isSpinning has to be true as soon as the click returns; if it were not, the loop would end
    // at once and r would still hold the sample from before the spin.
    for (int f = 0; f < 1200 && wheel->isSpinning; ++f) r = Sample();
    EXPECT_FALSE(wheel->isSpinning);
    EXPECT_TRUE(wheel->claimPopup->ActiveInHierarchy());
    EXPECT_TRUE(r.coins > before || ProgressManager::Instance()->CurrentProfile().inventories.size() > owned)
        << "coins or an item, paid at once";
    wheel->closePopupBtn->onClick.Invoke();
    r = Sample();
    EXPECT_EQ(r.screen, "");
    EXPECT_EQ(r.timeScale, 1);
    EXPECT_TRUE(instance->IsFinished());
}

// A weapon chest event drops a chest near the player, who sits in a parked car: parked over it,
// nothing opens. Getting out beside it opens the crate popup as soon as he leaves the seat, which
// stops the game; the coin claim pays, closing the result ends the event, and he finishes
// getting out on foot.
TEST_F(RewardsScenario, AWeaponChestOpensItsPopupOnFootAndTheCoinClaimPays) {
    WaitFor("daily_reward", 600);
    Board()->Close();
    engine::GameObject* car = nullptr;
    for (VehicleInteractive* v : World().FindObjectsOfType<VehicleInteractive>())
        if (v->GetGameObject().GetName() == "ParkedCar_Spawn") car = &v->GetGameObject();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(EnterVehicle(*car));

    auto* events = engine::SceneSingleton<SuddenEventManager>::Instance();
    ASSERT_NE(events, nullptr);
    IGameEventAuthor::IEventInstance* instance = nullptr;
    ASSERT_TRUE(events->TryCreateEventInstance("weapon_chest", instance));
    ChestInteractiveSpawn* chest = nullptr;
    // The search can also return chests that are not in use; the active one is the one the event
    // placed.
    for (ChestInteractiveSpawn* c : World().FindObjectsOfType<ChestInteractiveSpawn>())
        if (c->IsActive()) chest = c;
    ASSERT_NE(chest, nullptr) << "placed by the event";
    EXPECT_LT(glm::distance(chest->GetTransform().GetPosition(), Local()->GetTransform().GetPosition()), 20.0f)
        << "close enough not to be cleared away at once";
    // With the chest at the player's own position, distance cannot be the reason that nothing
    // opens.
    chest->GetTransform().SetPosition(Local()->GetTransform().GetPosition());
    Rewards r;
    for (int f = 0; f < 50; ++f) r = Sample();
    EXPECT_EQ(r.screen, "") << "not from inside a car";
    EXPECT_TRUE(chest->IsActive());

    const double before = r.coins;
    engine::TouchControls::PressKey("ExitVehicle");
    StepFrames(1);
    engine::TouchControls::ReleaseKey("ExitVehicle");
    r = WaitFor("weapon_crate", 250);
    ASSERT_EQ(r.screen, "weapon_crate");
    EXPECT_EQ(r.timeScale, 0);
    // Read while the popup is still open, so the payout can be compared with the amount on offer.
    const int offered = chest->interRewardQuantity;
    EXPECT_GE(offered, 500);
    auto* crate = World().FindObjectOfType<WeaponCrateUI>(true);
    ASSERT_NE(crate, nullptr);
    crate->interReward.ClaimButton->Press();
    r = Sample();
    EXPECT_EQ(r.coins, before + offered);
    ClaimPopupResultUI* result = crate->popupResultUI.Get();
    // The close button appears some time after the claim, so frames are run until it is active or
    // 300 have passed.
    for (int f = 0; f < 300 && !result->closeBtn->GetGameObject().ActiveSelf(); ++f) Sample();
    result->closeBtn->Press();
    r = Sample();
    EXPECT_EQ(r.screen, "");
    EXPECT_EQ(r.timeScale, 1);
    EXPECT_FALSE(chest->IsActive());
    EXPECT_EQ(events->RunningEventId(), "") << "its only object gone, the event ended";

    auto* seat = Local()->GetComponent<CharacterControlEntity>();
    // The popup stopped the game while he was still getting out, so the exit needs these further
    // frames to finish before the seat and parent are checked.
    for (int f = 0; f < 250; ++f) Sample();
    EXPECT_FALSE(seat->IsControlEntity()) << "out of the car, not seated again";
    EXPECT_EQ(seat->CurrentSeatEntity(), nullptr);
    EXPECT_EQ(Local()->GetTransform().GetParent(), nullptr);
}

}  // namespace
