#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include "engine/core/World.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsTestUtil.h"
#include "tests/game/framework/SavedStateTestUtil.h"

namespace {

// The catalogues and the progress manager over the installed store, as the boot scene holds them.
ProgressManager* BootProfile(engine::World& world, const TestCatalogue& cat) {
    engine::CreationBatch batch(world);
    auto* go = world.CreateObject("Managers");
    go->AddComponent<ShopItemManager>()->resourceLibaryData = cat.shop;
    go->AddComponent<CarCustomizeItemManager>()->resourceLibaryData = cat.parts;
    return go->AddComponent<ProgressManager>();
}

// Coins are earned (and ammunition is sold) in steps of this, and items cost multiples of 50 that
// are not, so a stored debit without its item, or an item without its debit, leaves a remainder.
constexpr float kEarnStep = 137;

// The coins spent on the items a profile holds, at the prices the playing game pays.
float SpentOnOwnedItems(const PlayerProfile& p) {
    float spent = 0;
    for (const std::string& id : p.inventories) {
        if (id == "shirt_02" || id == "outfit_01" || id == "rifle_01" || id == "pistol_01") spent += 100;
        if (id == "car_01") spent += 500;
    }
    for (const CarCustomize& car : p.carCustomizes)
        for (const VehiclePart& part : car.parts)
            if (part.id == "wheel_02") spent += 50;
    return spent;
}

bool WriteAll(int fd, const void* data, size_t n) {
    auto* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Buys, equips and earns forever, announcing every profile text on the pipe before it is stored.
[[noreturn]] void PlayForever(const std::string& path, int fd, unsigned seed) {
    engine::Prefs::Install(engine::PreferenceStore::Open(path));
    if (!engine::Prefs::Current().IsPersistent()) _exit(2);
    TestCatalogue cat;
    engine::World world;
    ProgressManager::OnProfileWriting.Add([fd](const std::string& text) {
        uint32_t n = static_cast<uint32_t>(text.size());
        if (!WriteAll(fd, &n, sizeof n) || !WriteAll(fd, text.data(), n)) _exit(4);
    });
    ProgressManager* pm = BootProfile(world, cat);
    std::mt19937 rng(seed);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool bought = false;
    while (std::chrono::steady_clock::now() < deadline) {
        switch (rng() % 11) {
            case 0:
                pm->UpdateCurrency("COIN_TYPE", kEarnStep);
                break;
            case 1:
                pm->BuyItem(rng() % 2 ? "shop_shirt_02" : "shop_outfit_01", bought);
                break;
            case 2:
                pm->BuyItem("shop_car_01", bought);
                break;
            case 3:
                pm->UpdateCustomize(rng() % 2 ? "shirt_02" : "car_01");
                break;
            case 4:
                pm->UpdateWeaponEquip({"rifle_01", "pistol_01"});
                break;
            case 5:
                pm->AddWeapon("rifle_01", 3);
                break;
            case 6:
                pm->BuyPartItem("shop_wheel_02", bought);
                break;
            case 7:
                pm->Save();
                break;
            // The shop screens' purchases, as their controllers make them.
            case 8:
                pm->PurchaseItem(rng() % 2 ? "shirt_02" : "outfit_01", 100);
                break;
            case 9:
                pm->PurchaseItem(rng() % 2 ? "rifle_01" : "pistol_01", 100, 100);
                break;
            case 10:
                pm->PurchaseAmmo("rifle_01", kEarnStep, 30, static_cast<int>(rng() % 50));
                break;
        }
        world.Step(0.02f);
    }
    _exit(5);  // the parent never killed us
}

// Kills the playing game at random moments; every restart must find a whole profile that was
// written, and load it unchanged.
TEST(ProfileCrashTest, EveryRestartLoadsAProfileThatWasWritten) {
    // scripts/soak asks for many more rounds through GRIDTOWN_KILL_ROUNDS.
    const char* wanted = std::getenv("GRIDTOWN_KILL_ROUNDS");
    const int kRounds = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 50;
    engine::testing::TempDir dir;
    const std::string path = dir / "prefs.db";
    std::mt19937 rng(20240612);
    std::string previous;  // what the last restart found
    int killedMidGame = 0;
    int badProfiles = 0;  // restarts that found a profile nobody wrote, or none after one was
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayForever(path, fds[1], static_cast<unsigned>(round));
        }
        close(fds[1]);

        std::set<std::string> announced;
        auto readOne = [&](std::string& text) {
            uint32_t n = 0;
            if (read(fds[0], &n, sizeof n) != sizeof n) return false;
            text.resize(n);
            size_t got = 0;
            while (got < n) {
                ssize_t r = read(fds[0], text.data() + got, n - got);
                if (r <= 0) return false;
                got += static_cast<size_t>(r);
            }
            return true;
        };
        const int wantWrites = std::uniform_int_distribution<int>(0, 6)(rng);
        std::string text;
        for (int i = 0; i < wantWrites && readOne(text); ++i) announced.insert(text);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;
        while (readOne(text)) announced.insert(text);  // a torn last message was never stored
        close(fds[0]);
        killedMidGame += announced.size() > 1;

        engine::Prefs::Install(engine::PreferenceStore::Open(path));
        ASSERT_TRUE(engine::Prefs::Current().IsPersistent());
        const std::string stored = engine::Prefs::GetString(ProgressManager::PLAYER_DATA);
        const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        if (stored.empty()) {
            EXPECT_TRUE(previous.empty()) << "a profile was written before and is gone";
        } else {
            EXPECT_TRUE(announced.count(stored) || stored == previous) << "a text nobody wrote: " << stored;
            PlayerProfile onDisk;
            ASSERT_TRUE(engine::FromJson(stored, onDisk)) << stored;
            const PlayerCurrency* coins = onDisk.GetCurrency("COIN_TYPE");
            ASSERT_TRUE(coins);
            EXPECT_EQ(std::fmod(coins->Ammount + SpentOnOwnedItems(onDisk), kEarnStep), 0.0f)
                << "coins and owned items disagree: " << stored;
            TestCatalogue cat;
            engine::World world;
            ProgressManager* pm = BootProfile(world, cat);
            EXPECT_EQ(pm->CurrentProfile(), onDisk) << "the restart changed the profile it found";
        }
        badProfiles += ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > failuresBefore;
        engine::Prefs::Install(nullptr);
        previous = stored;
    }
    EXPECT_GT(killedMidGame, kRounds / 2) << "most kills should land in the middle of play";
    RecordProperty("rounds", kRounds);
    RecordProperty("killedMidGame", killedMidGame);
    std::printf("kill soak: %d kills, %d in the middle of play, %d bad profiles\n", kRounds, killedMidGame,
                badProfiles);
}

}  // namespace
