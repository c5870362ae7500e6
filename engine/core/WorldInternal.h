#pragma once
// Engine-internal glue between components and the World's dispatch lists.
#include <cstdint>
#include <vector>

namespace engine {

class Component;

enum class Phase : uint8_t;

namespace detail {
void DropPhase(Component* c, Phase phase);
}

// Components of one phase, sorted by (execution order, creation sequence). Additions are
// merged before each run; removals null the slot and are compacted after the run.
class PhaseList {
public:
    explicit PhaseList(Phase phase) : phase_(phase) {}
    void Add(Component* c) { pending_.push_back(c); }
    void Remove(Component* c);
    void MarkDirty() { dirty_ = true; }
    template <class F>
    void Run(F&& call);
    size_t Size() const { return items_.size(); }

    void Compact();

private:
    void Merge();
    Phase phase_;
    std::vector<Component*> items_;
    std::vector<Component*> pending_;
    bool dirty_ = false;
};

}  // namespace engine
