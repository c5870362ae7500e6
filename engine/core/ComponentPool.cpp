#include "engine/core/ComponentPool.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GT_POISON(p, n) ((void)(p), (void)(n))
#define GT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {

namespace {

constexpr std::size_t kGrain = 16;       // slot sizes are multiples of this
constexpr std::size_t kLargest = 4096;   // bigger components come from the heap
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kClasses = kLargest / kGrain;

struct Pool {
    std::size_t slot = 0;
    std::vector<void*> free;  // a stack: the slot freed last is reused first
    std::vector<std::byte*> chunks;  // kept for the life of the process

    void Grow() {
        // Small first chunks for the many sizes only a few components have; then 64 KiB ones.
        const std::size_t full = std::max<std::size_t>(16, kChunkBytes / slot);
        const std::size_t count = std::min(full, std::size_t{8} << std::min<std::size_t>(chunks.size(), 16));
        auto* raw = static_cast<std::byte*>(::operator new(count * slot, std::align_val_t{64}));
        chunks.push_back(raw);
        // Highest first, so a fresh chunk hands out its slots in address order.
        for (std::size_t i = count; i-- > 0;) free.push_back(raw + i * slot);
        GT_POISON(raw, count * slot);
    }
};

struct Pools {
    std::mutex lock;  // components are made on the main thread, but loaders may build off it
    Pool pools[kClasses];
};

// Never destroyed: a component freed during static destruction still finds its pool.
Pools& All() {
    static Pools* pools = new Pools;
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (std::max<std::size_t>(size, 1) + kGrain - 1) / kGrain - 1; }

}  // namespace

void* ComponentAllocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    Pools& all = All();
    std::lock_guard guard(all.lock);
    Pool& pool = all.pools[ClassOf(size)];
    if (pool.slot == 0) pool.slot = (ClassOf(size) + 1) * kGrain;
    if (pool.free.empty()) pool.Grow();
    void* p = pool.free.back();
    pool.free.pop_back();
    GT_UNPOISON(p, pool.slot);
    return p;
}

void ComponentFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kLargest) {
        ::operator delete(p, size);
        return;
    }
    Pools& all = All();
    std::lock_guard guard(all.lock);
    Pool& pool = all.pools[ClassOf(size)];
    GT_POISON(p, pool.slot);
    pool.free.push_back(p);
}

}  // namespace engine::detail
