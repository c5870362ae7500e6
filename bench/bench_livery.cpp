// Livery files: the save of a 2048 x 2048 livery (PNG encode and atomic write) and its read
// (probe, decode), the one-frame hitches of the sticker screen's save and open.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"
#include "game/customisation/livery/LiveryFile.h"

namespace {

std::string BenchFolder() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/bench-livery-XXXXXX";
        std::string d = mkdtemp(tmpl);
        engine::SetPersistentDataPath(d);
        return d;
    }();
    return dir;
}

// A livery with a few stickers: mostly white, some coloured bands (what PNG compresses).
std::shared_ptr<engine::Texture2D> StickeredLivery() {
    auto img = std::make_shared<engine::Texture2D>(LiveryFile::kSize, LiveryFile::kSize, engine::TextureFormat::RGB24);
    img->Fill(engine::Color::White());
    for (int y = 600; y < 900; ++y)
        for (int x = 0; x < LiveryFile::kSize; ++x)
            if ((x + y) % 64 < 14) img->SetPixel32(x, y, {230, 100, 90, 255});
    return img;
}

void BM_LiverySave(benchmark::State& state) {
    BenchFolder();
    const std::string path = *LiveryFile::PathFor("CAR_COMPACT");
    auto img = StickeredLivery();
    for (auto _ : state) benchmark::DoNotOptimize(LiveryFile::Write(path, *img));
}
BENCHMARK(BM_LiverySave)->Unit(benchmark::kMillisecond);

void BM_LiveryRead(benchmark::State& state) {
    BenchFolder();
    const std::string path = *LiveryFile::PathFor("CAR_COMPACT");
    LiveryFile::Write(path, *StickeredLivery());
    for (auto _ : state) benchmark::DoNotOptimize(LiveryFile::Read(path, "missing: "));
}
BENCHMARK(BM_LiveryRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(BenchFolder());
    return 0;
}
