/*
 * Turns the regions under this object into finished meshes in one routine: collect the elements,
 * wait a frame, initialise them, bake collision on worker threads, hand the results back and mark
 * the build done. The stages are matched by position: entry i of job.meshes fills results[i], and
 * the last loop walks the elements in the same order, so each live element has to contribute
 * exactly one entry.
 */
#include "game/render_tools/RenderOptimizeSystem.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

GT_DEFINE_TYPE(RenderOptimizeSystem, "RenderOptimizeSystem") {}

void RenderOptimizeSystem::BakeMeshJob::Execute(int index) const {
    const int id = meshIds[index];
    if (const engine::Mesh* mesh = meshes[id]) RenderOptimizeElement::BakeCollision(*mesh, (*results)[id]);
}

void RenderOptimizeSystem::ScheduleParallel(int count, int batch, const std::function<void(int)>& fn) {
    if (count <= 0) return;
    batch = std::max(batch, 1);
    // Rounds up so a short last batch still counts: 10 items in batches of 4 give 3 batches, the
    // last covering 8 and 9.
    const int batches = (count + batch - 1) / batch;
    // hardware_concurrency may return 0, hence the lower bound of 1; more threads than batches
    // would have nothing to do.
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, batches);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int b; (b = next.fetch_add(1)) < batches;)
            for (int i = b * batch; i < std::min(count, (b + 1) * batch); ++i) fn(i);
    };
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (int w = 0; w < workers; ++w) threads.emplace_back(work);
    for (auto& t : threads) t.join();
}

void RenderOptimizeSystem::Start() {
    StartRoutine(Build());
}

engine::Routine RenderOptimizeSystem::Build() {
    elements.clear();
    for (RenderOptimizeElement* e : GetGameObject().GetComponentsInChildren<RenderOptimizeElement>())
        elements.emplace_back(e);
    co_await engine::WaitForFrame();

    for (const auto& e : elements)
        if (e) e->Initialize();
    BakeMeshJob job;
    for (const auto& e : elements)
        if (e) e->CollectBakeMeshes(job.meshes);
    // Sized before the workers start and not resized while they run, so each can write its own
    // entry without a lock.
    std::vector<BakedCollision> results(job.meshes.size());
    job.results = &results;
    job.meshIds.resize(job.meshes.size());
    for (size_t i = 0; i < job.meshIds.size(); ++i) job.meshIds[i] = static_cast<int>(i);
    ScheduleParallel(static_cast<int>(job.meshIds.size()), 4, [&job](int i) { job.Execute(i); });

    size_t k = 0;
    for (const auto& e : elements)
        if (e) e->CompleteBakeMeshes(std::move(results[k++]));
    // The source meshes and anything else the build let go.
    engine::Mesh::UnloadUnused();
    isInited = true;
}
