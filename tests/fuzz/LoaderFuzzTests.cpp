// Every reader of outside data takes mutants of committed seed files (bit flips, truncation,
// splices, wrong value kinds, huge numbers, deep nesting, non-UTF-8 text) and must end each in a
// clear error or a valid result: no crash, no hang, no sanitizer report.
//
// GRIDTOWN_FUZZ_MUTANTS=N overrides the mutants per seed file; GRIDTOWN_FUZZ_ONLY=<seed>:<index>
// replays one mutant (the seed as the failure names it).
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentDatabase.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeSettings.h"
#include "engine/nav/WalkableGeometry.h"
#include "engine/content/ContentScenes.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/DesktopBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/JsonRecord.h"
#include "game/framework/profile/MissionTutorialProgress.h"
#include "game/framework/profile/PlayerProfile.h"
#include "game/framework/profile/SavePointPlayer.h"
#include "game/framework/SettingManager.h"
#include "game/missions/side/MissionRegistryJson.h"
#include "tests/fuzz/Mutator.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The mutant being read, for the watchdog's message.
char g_current[512] = "";
constexpr unsigned kSecondsPerMutant = 60;  // far above any sound read, even under ASan

void OnHang(int) {
    const char head[] = "\nfuzz: hang on mutant ";
    (void)!write(2, head, sizeof head - 1);
    (void)!write(2, g_current, strnlen(g_current, sizeof g_current));
    (void)!write(2, "\n", 1);
    _exit(70);
}

struct Outcome {
    bool ok = false;
    std::string error;
};

// Seeds of one reader: files under seeds/<folder>, named by their path below it.
struct Seed {
    std::string name;
    std::string bytes;
};

std::vector<Seed> Seeds(const std::string& folder) {
    std::vector<Seed> out;
    const fs::path root = fs::path(GRIDTOWN_FUZZ_SEEDS) / folder;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back({fs::relative(e.path(), root).generic_string(), ReadBytes(e.path())});
    std::sort(out.begin(), out.end(), [](const Seed& a, const Seed& b) { return a.name < b.name; });
    return out;
}

// Runs read over every mutant of every seed of folder and checks each outcome.
void Fuzz(const std::string& folder, fuzz::Shape shape, int mutantsPerSeed,
          const std::function<Outcome(const Seed& seed, const std::string& bytes)>& read) {
    if (const char* n = std::getenv("GRIDTOWN_FUZZ_MUTANTS")) mutantsPerSeed = std::atoi(n);
    std::string only;
    if (const char* o = std::getenv("GRIDTOWN_FUZZ_ONLY")) only = o;
    const std::vector<Seed> seeds = Seeds(folder);
    ASSERT_FALSE(seeds.empty()) << "no seed files under " << folder;
    std::vector<std::string> all;
    for (const Seed& s : seeds) all.push_back(s.bytes);

    // The readers log every refusal; thousands of lines would only hide a real report.
    const engine::LogLevel level = engine::Log::Level();
    engine::Log::SetLevel(engine::LogLevel::Off);
    signal(SIGALRM, OnHang);
    int valid = 0, refused = 0;
    for (const Seed& seed : seeds) {
        const std::string id = folder + "/" + seed.name;
        // The seed itself must read: otherwise every mutant is refused for the same reason.
        Outcome plain = read(seed, seed.bytes);
        EXPECT_TRUE(plain.ok) << id << " (the seed) does not read: " << plain.error;
        for (int i = 0; i < mutantsPerSeed; ++i) {
            const std::string mutantId = id + ":" + std::to_string(i);
            if (!only.empty() && only != mutantId) continue;
            snprintf(g_current, sizeof g_current, "%s", mutantId.c_str());
            fuzz::Mutator mutator(id, i);
            const std::string bytes = mutator.Mutate(seed.bytes, shape, all);
            alarm(kSecondsPerMutant);
            Outcome o = read(seed, bytes);
            alarm(0);
            if (o.ok) {
                ++valid;
            } else {
                ++refused;
                EXPECT_FALSE(o.error.empty()) << mutantId << " was refused without a reason";
            }
        }
    }
    signal(SIGALRM, SIG_DFL);
    engine::Log::SetLevel(level);
    std::printf("fuzz %s: %zu seeds x %d mutants: %d valid, %d refused\n", folder.c_str(), seeds.size(),
                mutantsPerSeed, valid, refused);
}

// The whole content folder in a scratch copy, so a mutant can stand in for one file.
class ScratchContent {
public:
    ScratchContent() {
        char tmpl[] = "/tmp/gridtown-fuzz-XXXXXX";
        root_ = mkdtemp(tmpl) ? tmpl : "";
        fs::copy(GRIDTOWN_SOURCE_CONTENT_DIR, root_, fs::copy_options::recursive);
        engine::ContentDatabase::Get().SetRoot(root_);
    }
    ~ScratchContent() {
        engine::ContentDatabase::Get().SetRoot("");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Stands bytes in for the file at address until Restore.
    void Put(const std::string& address, const std::string& bytes) {
        const fs::path file = fs::path(root_) / address;
        original_ = ReadBytes(file);
        WriteBytes(file, bytes);
        engine::ContentDatabase::Get().ClearCaches();
    }
    void Restore(const std::string& address) {
        WriteBytes(fs::path(root_) / address, original_);
        engine::ContentDatabase::Get().ClearCaches();
    }

private:
    std::string root_;
    std::string original_;
};

TEST(LoaderFuzz, ContentScenesTemplatesAndDataAssets) {
    ScratchContent content;
    Fuzz("content", fuzz::Shape::Json, 600, [&](const Seed& seed, const std::string& bytes) {
        content.Put(seed.name, bytes);
        gridtown::testing::LogCapture errors(engine::LogLevel::Error);
        Outcome o;
        std::string error;
        if (seed.name.starts_with("scenes/")) {
            engine::World world;
            engine::InstallContent(world);
            const std::string scene = seed.name.substr(7, seed.name.size() - 7 - 5);
            o.ok = world.Scenes().LoadScene(scene) != nullptr;
        } else if (seed.name.starts_with("templates/")) {
            engine::World world;
            engine::InstallContent(world);
            o.ok = engine::Instantiate(engine::TemplateRef{seed.name}) != nullptr;
        } else if (engine::ContentDatabase::Get().IsGraphFile(seed.name)) {
            o.ok = engine::ContentDatabase::Get().LoadGraph(seed.name, error) != nullptr;
        } else {
            o.ok = engine::ContentDatabase::Get().LoadAsset(seed.name, engine::Asset::StaticType(), error) != nullptr;
        }
        for (const std::string& line : errors.lines) o.error += error.empty() ? line + "\n" : "";
        if (!error.empty()) o.error = error;
        content.Restore(seed.name);
        return o;
    });
    engine::ContentDatabase::Get().ClearCaches();
}

// Reads text as T; a record that reads must write and read back the same.
template <class T>
Outcome ReadRecord(const std::string& text) {
    Outcome o;
    T record{};
    o.ok = engine::FromJson(text, record, &o.error);
    if (o.ok) {
        T again{};
        const std::string written = engine::ToJson(record);
        EXPECT_TRUE(engine::FromJson(written, again, &o.error)) << "a read record does not read back: " << written;
        EXPECT_EQ(engine::ToJson(again), written);
    }
    return o;
}

// The side-mission registry's own stored form; what reads must write and read back the same.
Outcome ReadMissionRegistry(const std::string& text) {
    Outcome o;
    MissionCore::MissionRegistry registry;
    MissionCore::RegistryJson::ReadReport report;
    o.ok = MissionCore::RegistryJson::Read(text, registry, report, o.error);
    if (o.ok) {
        const std::string written = MissionCore::RegistryJson::Write(registry);
        MissionCore::MissionRegistry again;
        MissionCore::RegistryJson::ReadReport second;
        std::string error;
        EXPECT_TRUE(MissionCore::RegistryJson::Read(written, again, second, error)) << error;
        EXPECT_TRUE(second.dropped.empty()) << "a written registry drops entries: " << written;
        EXPECT_EQ(MissionCore::RegistryJson::Write(again), written);
    }
    return o;
}

TEST(LoaderFuzz, StoredRecords) {
    Fuzz("records", fuzz::Shape::Json, 5000, [](const Seed& seed, const std::string& bytes) {
        if (seed.name == "PLAYER_DATA.json") return ReadRecord<PlayerProfile>(bytes);
        if (seed.name == "TUTORIAL_PROGRESS.json") return ReadRecord<MissionTutorialProgress>(bytes);
        if (seed.name == "G_Setting.json") return ReadRecord<SettingPreset>(bytes);
        if (seed.name == "SAVE_POINT_PLAYER.json") return ReadRecord<SavePointPlayer>(bytes);
        if (seed.name == "PLAYER_NOTIFICATION.json") return ReadRecord<NotificationClicked>(bytes);
        if (seed.name == "missions.json") return ReadMissionRegistry(bytes);
        ADD_FAILURE() << "no record type for seed " << seed.name;
        return Outcome{};
    });
}

TEST(LoaderFuzz, ScriptedInput) {
    Fuzz("input", fuzz::Shape::Json, 8000, [](const Seed& seed, const std::string& bytes) {
        Outcome o;
        auto script = std::make_unique<engine::ScriptedInput>();
        o.ok = script->LoadText(bytes, seed.name, o.error);
        if (o.ok) {
            // A script that loads must also play: run its first frames through the input system.
            engine::World world;
            engine::InputSystem* input = engine::InstallInput(world);
            input->SetScript(std::move(script));
            for (int f = 0; f < 90; ++f) world.Step(1.0f / 30);
        }
        return o;
    });
}

TEST(LoaderFuzz, DesktopBindings) {
    Fuzz("bindings", fuzz::Shape::Json, 12000, [](const Seed& seed, const std::string& bytes) {
        Outcome o;
        engine::DesktopBindings table;
        o.ok = engine::DesktopBindings::FromText(bytes, seed.name, table, o.error);
        if (o.ok) {
            // A table that reads must also run: press a key through it.
            engine::World world;
            engine::InputSystem* input = engine::InstallInput(world);
            input->SetBindings(std::move(table));
            world.Step(1.0f / 30);
        }
        return o;
    });
}

TEST(LoaderFuzz, WavReader) {
    Fuzz("wav", fuzz::Shape::Binary, 40000, [](const Seed& seed, const std::string& bytes) {
        Outcome o;
        const std::vector<uint8_t> data(bytes.begin(), bytes.end());
        auto clip = engine::AudioClip::FromWav(seed.name, data, o.error);
        o.ok = clip != nullptr;
        if (clip) {
            EXPECT_TRUE(clip->Channels() == 1 || clip->Channels() == 2);
            EXPECT_GT(clip->Frequency(), 0);
            EXPECT_EQ(clip->Data().size() % static_cast<size_t>(clip->Channels()), 0u);
        }
        return o;
    });
}

// A walkable mesh that reads must bake, and its mesh answer queries.
TEST(LoaderFuzz, WalkableMesh) {
    Fuzz("walkable", fuzz::Shape::Json, 3000, [](const Seed& seed, const std::string& bytes) {
        Outcome o;
        engine::WalkableGeometry geometry;
        o.ok = engine::WalkableGeometry::FromText(bytes, seed.name, geometry, o.error);
        if (o.ok) {
            engine::NavMeshBakeSettings settings;
            std::string bakeError;
            if (auto mesh = engine::NavMesh::Bake(geometry, settings, bakeError)) {
                std::vector<glm::vec3> corners;
                mesh->FindPath({2, 0, 5}, {20, 0, 5}, {4, 4, 4}, 1, corners);
            } else {
                EXPECT_FALSE(bakeError.empty());
            }
        }
        return o;
    });
}

}  // namespace
