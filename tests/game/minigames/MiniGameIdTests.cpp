/*
 * Launches the games listed in the content library one after another on a PayHost, reads the id of
 * the running game and quits it before the next launch. An in-memory preference store is installed
 * meanwhile, so whatever the games save stays out of the store that was there before.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/input/InputSystem.h"
#include "game/minigames/host/MiniGameLibrary.h"
#include "game/minigames/host/MinigameManager.h"
#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

// Analytics tell the games apart by the id each reports, so two games must never share one.
class MiniGameIdTest : public WorldFixture {};

TEST_F(MiniGameIdTest, EveryGameOfTheLibraryReportsItsOwnId) {
    auto prefs = engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
    World().AddSystem(std::make_unique<engine::InputSystem>());
    auto* host = CreateObject("Host")->AddComponent<PayHost>();
    host->miniGameLibrary =
        engine::ContentDatabase::Get().LoadAsset<MiniGameLibrary>("data/minigames/MiniGameLibrary.json");
    ASSERT_NE(host->miniGameLibrary, nullptr);

    // Maps a reported id to the first entry that used it. emplace leaves an existing key alone, so
    // on a clash the message can name both entries.
    std::map<int, std::string> owner;
    for (const auto& entry : host->miniGameLibrary->datas) {
        host->CreateMiniGame(entry->ID, nullptr);
        IMinigameApplication* game = host->CurrentGame();
        ASSERT_NE(game, nullptr) << entry->ID;
        auto [it, added] = owner.emplace(game->Id(), entry->ID);
        EXPECT_TRUE(added) << entry->ID << " reports id " << game->Id() << ", already used by " << it->second;
        host->QuitMiniGame();
        StepFrames(2);
    }
    engine::Prefs::Install(std::move(prefs));
}

}  // namespace
}  // namespace gridtown::testing
