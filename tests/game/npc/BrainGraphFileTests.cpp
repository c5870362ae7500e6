/*
 * Loads NPC brain graphs through the content database and checks that states and transitions link
 * to each other by reference, even in a loop, and that a repeated runtimeID is refused. One test
 * reads the game's pedestrian graph; the other writes two small graphs to a temporary folder and
 * makes it the database root before loading. Both share the single ContentDatabase instance, so a
 * root set in a test stays in force until it is set again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/content/ContentDatabase.h"
#include "game/npc/brain/AIRemainInState.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/brain/StateTransition.h"

namespace {

using engine::ContentDatabase;

TEST(BrainGraphFile, ThePedestrianGraphLoadsItsPatrolState) {
    ContentDatabase::Get().ClearCaches();
    auto patrol = engine::LoadAsset<Core::AI::AIState>("data/npc/brain/Pedestrian.json#Patrol");
    ASSERT_NE(patrol, nullptr);
    EXPECT_EQ(patrol->StateID(), 13);
    // Loaded through the base type, since the remain marker is not an AIState; AIRemainInState::Is
    // has to recognise it from a base pointer.
    auto remain = engine::LoadAsset<Core::AI::AIBaseState>("data/npc/brain/Pedestrian.json#Remain");
    EXPECT_TRUE(Core::AI::AIRemainInState::Is(remain.get()));
}

// A cycle of states loads; a number used twice fails the file, naming both entries.
TEST(BrainGraphFile, CyclesLoadAndRepeatedRuntimeIdsFail) {
    const auto root = std::filesystem::temp_directory_path() / ("gridtown-brain-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "data");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it.
    std::ofstream(root / "data/Loop.json") << R"({"entries": [
        {"id": "Patrol", "type": "AIState", "fields": {"runtimeID": 13, "TransitionLayers": [{"Transitions": [{"ref": "ToFlee"}]}]}},
        {"id": "ToFlee", "type": "StateTransition", "fields": {"TrueState": {"ref": "Flee"}, "FalseState": {"ref": "Remain"}}},
        {"id": "Flee", "type": "AIState", "fields": {"runtimeID": 12, "TransitionLayers": [{"Transitions": [{"ref": "Back"}]}]}},
        {"id": "Back", "type": "StateTransition", "fields": {"TrueState": {"ref": "Patrol"}}},
        {"id": "Remain", "type": "AIRemainInState"}]})";
    std::ofstream(root / "data/Twice.json") << R"({"entries": [
        {"id": "Patrol", "type": "AIState", "fields": {"runtimeID": 13}},
        {"id": "Walk", "type": "AIState", "fields": {"runtimeID": 13}}]})";
    ContentDatabase::Get().SetRoot(root.string());
    {
        auto patrol = engine::LoadAsset<Core::AI::AIState>("data/Loop.json#Patrol");
        ASSERT_NE(patrol, nullptr);
        auto* toFlee = dynamic_cast<Core::AI::StateTransition*>(patrol->TransitionLayers[0].Transitions[0].get());
        ASSERT_NE(toFlee, nullptr);
        auto* flee = dynamic_cast<Core::AI::AIState*>(toFlee->TrueState.get());
        ASSERT_NE(flee, nullptr);
        auto* back = dynamic_cast<Core::AI::StateTransition*>(flee->TransitionLayers[0].Transitions[0].get());
        // Comparing addresses proves that the last reference resolves to the Patrol already in
        // memory and not to a second copy of it.
        EXPECT_EQ(back->TrueState.get(), patrol.get());

        std::string error;
        EXPECT_EQ(ContentDatabase::Get().LoadGraph("data/Twice.json", error), nullptr);
        // Entries are counted from 0, so entries[1] is Walk, the later of the two.
        EXPECT_NE(error.find("data/Twice.json: entries[1].fields.runtimeID: runtimeID 13 of entry 'Walk' is already used by entry 'Patrol'"),
                  std::string::npos)
            << error;
    }
    ContentDatabase::Get().SetRoot("");
    std::filesystem::remove_all(root);
}

}  // namespace
