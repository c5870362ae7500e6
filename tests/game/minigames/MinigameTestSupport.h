/*
 * Lets host tests run without a real game, profile or ad service. TestContentRoot writes its files
 * and points ContentDatabase at them; a host that launches the tape template then gets a TapeGame,
 * whose calls land in GameTape as strings to compare. The tape is one static list, so entries pile
 * up across games and tests of a process until a test clears it.
 */
#pragma once
// A content root of small templates for the host's tests, a stand-in game that writes what the
// host asks of it to a tape, and rewarded ads that answer as told.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Component.h"
#include "engine/physics2d/Physics2D.h"
#include "game/minigames/host/IMinigameApplication.h"
#include "game/minigames/host/IMinigameManager.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/services/IAds.h"
#include "tests/support/FakeAds.h"

namespace gridtown::testing {

// A static inside an inline function is one object for the whole program, so every test file sees
// the same tape.
inline std::vector<std::string>& GameTape() {
    static std::vector<std::string> tape;
    return tape;
}

class TapeGame : public engine::Component, public IMinigameApplication {
    GT_TYPE(TapeGame, engine::Component)
public:
    int rate = 30;
    // Tells what the game finds at Initialize (the player's state, the commands queued).
    static inline std::function<std::string()> probe;
    // Set by Initialize and used by QuitGame without a check, so Initialize has to come first.
    IMinigameManager* manager = nullptr;
    engine::Event<MinigameResult> result;

    int Id() const override { return 7; }
    // Logs at each call, so the number of entries tells how often the host asked.
    int frameRate() const override {
        GameTape().push_back("frameRate");
        return rate;
    }
    MinigameStatus Status() const override { return MinigameStatus::RUNNING; }
    void Initialize(IMinigameManager* m) override {
        manager = m;
        // Without a probe the entry is plain "Initialize"; with one, its text follows after a
        // space.
        GameTape().push_back("Initialize" + (probe ? " " + probe() : std::string()));
    }
    void Restart() override {}
    void Pause() override {}
    void Continue() override {}
    void Suspend() override {}
    void GameUpdate(float dt) override {
        // Whole milliseconds, rounded by adding a half before the cast: a dt of 1/60 gives 16.67
        // and is logged as "update 17".
        GameTape().push_back("update " + std::to_string(static_cast<int>(dt * 1000 + 0.5f)));
    }
    void GameFixedUpdate(float dt) override {
        // The scene's 2D step count is read at the moment of the call, so the tape shows on which
        // side of the physics step the fixed update ran. The dt is in tenths of a millisecond:
        // 0.02 is logged as 200.
        const auto steps = engine::Physics2D::StepCount(GetGameObject().GetScene());
        GameTape().push_back("fixed " + std::to_string(static_cast<int>(dt * 10000 + 0.5f)) + " after2D " +
                             std::to_string(steps));
    }
    void QuitGame() override { manager->QuitMiniGame(); }
    void Select() override {}
    bool OnPress() const override { return false; }
    bool isPause() const override { return false; }
    void AddPoint(float) override {}
    void AddCoin(float) override {}
    engine::Event<MinigameResult>& OnGameResultEvt() override { return result; }
};

using AnswerAds = FakeAds;

// A host that keeps what it pays instead of crediting a profile.
class PayHost : public MinigameManager {
    GT_TYPE(PayHost, MinigameManager)
public:
    std::vector<float> paid;
    // Does not call the base. Payments are kept in order, zeros included, so tests can check the
    // number of payouts as well as the amounts.
    void GameOverEvt(float coin) override { paid.push_back(coin); }
};

// The real content plus the test templates, in a temporary root.
class TestContentRoot {
public:
    // The process id keeps test processes that run side by side apart, and leftovers under the
    // same name are removed first. Two instances alive in one process would share the directory,
    // and the second would wipe the first one's files.
    TestContentRoot() {
        root_ = std::filesystem::temp_directory_path() / ("gt_minigame_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "templates");
        Write("templates/TapeGame.json",
              R"({"root": {"name": "TapeGame", "components": [{"type": "TapeGame"}]}})");
        Write(
            "templates/RateZero.json",
            R"({"root": {"name": "RateZero", "components": [{"type": "TapeGame", "fields": {"rate": 0}}]}})");
        // Has no components, so a host finds no IMinigameApplication on it.
        Write("templates/NoContract.json", R"({"root": {"name": "Plain", "components": []}})");
        Write("templates/Note.json", R"({"root": {"name": "Note",
            "components": [{"type": "MusicNote", "fields": {"leftImg": {"ref": "l"}, "rightImg": {"ref": "r"}}}],
            "children": [{"id": "l", "name": "Left"}, {"id": "r", "name": "Right"}]}})");
        std::filesystem::create_directories(root_ / "data");
        Write(
            "data/BadLibrary.json",
            R"({"type": "MiniGameLibrary", "fields": {"datas": ["data/NoTemplate.json", "data/Dup.json", "data/Dup.json"]}})");
        Write("data/NoTemplate.json", R"({"type": "MiniGameData", "fields": {"ID": "empty"}})");
        Write(
            "data/Dup.json",
            R"({"type": "MiniGameData", "fields": {"ID": "twice", "gameData": "templates/TapeGame.json"}})");
        // At zero beats a minute the length of a beat has no value.
        Write("data/ZeroBpm.json",
              R"({"type": "DanceStageTrackData", "fields": {"id": 1, "BPM": 0, "NumberBeatOnScreen": 4}})");
        // The beats on screen are one more than the BPM, 61 against 60.
        Write("data/TooManyNotes.json",
              R"({"type": "DanceStageTrackData", "fields": {"id": 2, "BPM": 60, "NumberBeatOnScreen": 61}})");
        // The single reward point has neither id 0 nor point 0.
        Write(
            "data/NoPointZero.json",
            R"({"type": "RewardData", "fields": {"rewardPoints": [{"id": 1, "textReaction": "GREAT!", "point": 8}]}})");
        Write("templates/Cam.json",
              R"({"root": {"name": "Cam", "components": [{"type": "VirtualCamera"}]}})");
        engine::ContentDatabase::Get().SetRoot(root_.string());
    }
    // The database is given another root before the directory it was reading from is deleted.
    ~TestContentRoot() {
        engine::ContentDatabase::Get().SetRoot("");
        std::filesystem::remove_all(root_);
    }

private:
    void Write(const std::string& address, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. It does not create folders, so the parent must exist already.
        std::ofstream(root_ / address) << text;
    }
    std::filesystem::path root_;
};

}  // namespace gridtown::testing
