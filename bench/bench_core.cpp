// Per-frame component dispatch against plain loops of virtual calls (over the same component
// objects, and over small objects packed in memory), handle dereference and an event raise with
// 100 subscribers. This file is built without devirtualisation (bench/CMakeLists.txt): GCC sees
// every class derived from the local types and would turn the "virtual" loops into inlined
// increments, which is not what the dispatch is compared with. BM_InlinedLoopOverComponents is
// that inlined loop, for reference.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

constexpr int kComponents = 10000;

struct Ticker : engine::Component {
    int64_t ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

// The same virtual call straight over the same component objects: what the dispatch itself adds.
void BM_PlainLoopOverComponents(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::World world;
    std::vector<Ticker*> items;
    for (int i = 0; i < kComponents; ++i) items.push_back(world.CreateObject("t")->AddComponent<Ticker>());
    for (auto _ : state)
        for (Ticker* t : items) t->Update();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainLoopOverComponents);

// The same loop with the call resolved at compile time and inlined: the memory traffic alone.
void BM_InlinedLoopOverComponents(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::World world;
    std::vector<Ticker*> items;
    for (int i = 0; i < kComponents; ++i) items.push_back(world.CreateObject("t")->AddComponent<Ticker>());
    for (auto _ : state)
        for (Ticker* t : items) t->Ticker::Update();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_InlinedLoopOverComponents);

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainTicker : PlainBase {
    int64_t ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_ComponentDispatch(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::World world;
    for (int i = 0; i < kComponents; ++i) world.CreateObject("t")->AddComponent<Ticker>();
    world.Step(0);  // starts
    for (auto _ : state) world.Step(0);  // a zero delta runs no fixed step: just the frame phases
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_ComponentDispatch);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> owned;
    std::vector<PlainBase*> items;
    for (int i = 0; i < kComponents; ++i) {
        owned.push_back(std::make_unique<PlainTicker>());
        items.push_back(owned.back().get());
    }
    for (auto _ : state)
        for (PlainBase* p : items) p->Update();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_HandleDereference(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Ref<Ticker>> refs;
    for (int i = 0; i < 1000; ++i) refs.emplace_back(world.CreateObject("t")->AddComponent<Ticker>());
    for (auto _ : state)
        for (auto& r : refs)
            if (Ticker* t = r.Get()) benchmark::DoNotOptimize(t->ticks);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HandleDereference);

void BM_EventRaise100(benchmark::State& state) {
    engine::Event<int> e;
    int64_t sum = 0;
    for (int i = 0; i < 100; ++i) e.Add([&sum](int v) { sum += v; });
    for (auto _ : state) e.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise100);

}  // namespace

BENCHMARK_MAIN();
