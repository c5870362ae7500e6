/*
 * Keeps the pools of balls and boxes and hands copies out through ArcadePool. Start or the first
 * Take, whichever comes first, makes the starting stock.
 */
#include "game/minigames/brick_breaker/PoolManager.h"

#include "game/minigames/host/ArcadePool.h"
#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(BrickBracker::Pool, "BrickBreakerPool") {
    t.Field("itemTemplate", &BrickBracker::Pool::itemTemplate);
    t.Field("count", &BrickBracker::Pool::count);
}

GT_DEFINE_TYPE(BrickBracker::PoolManager, "BrickBreakerPoolManager") {
    t.Field("pooling", &BrickBracker::PoolManager::pooling);
    t.Field("poolbox", &BrickBracker::PoolManager::poolbox);
}

namespace BrickBracker {

PoolManager* PoolManager::Instance() {
    return engine::SceneSingleton<PoolManager>::Instance();
}

engine::GameObject* PoolManager::MakeCopy(Pool& pool) {
    return ArcadePool::MakeCopy(pool.Pools, pool.itemTemplate, &GetTransform());
}

void PoolManager::Fill() {
    if (filled_) return;
    // One flag covers both pools: Start and Take both call Fill, and without it each call would
    // add another count copies.
    filled_ = true;
    for (Pool* pool : {&pooling, &poolbox})
        for (int i = 0; i < pool->count; ++i) MakeCopy(*pool);
}

void PoolManager::Start() {
    Fill();
}

engine::GameObject* PoolManager::Take(Pool& pool) {
    Fill();  // a take before the first frame still finds the copies
    return ArcadePool::Take(pool.Pools, pool.itemTemplate, &GetTransform());
}

}  // namespace BrickBracker
