#pragma once
// Storage for components: instances of one size share a pool of fixed slots in large chunks, so
// the components a phase runs lie next to each other in memory instead of all over the heap.
// Chunks never move (addresses stay valid as a pool grows); a freed slot is reused by the next
// component of that size.
#include <cstddef>

namespace engine::detail {

void* ComponentAllocate(std::size_t size);
void ComponentFree(void* p, std::size_t size) noexcept;

}  // namespace engine::detail
