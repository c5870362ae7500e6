/*
 * Keeps missions in a slot list where a removal leaves a hole and the next Add fills the newest
 * hole. The number of filled slots, count_, equals the slots minus the entries of free_.
 */
#include "game/missions/side/MissionRegistry.h"

#include <algorithm>

namespace MissionCore {

// The pointer goes into slots_, so do not hold it across an Add or Clear.
const MissionPtr* MissionRegistry::Find(const std::string& id) const {
    for (const MissionPtr& m : slots_)
        if (m && m->Id == id) return &m;
    return nullptr;
}

bool MissionRegistry::Add(MissionPtr mission) {
    if (!mission || Contains(mission->Id)) return false;
    if (!free_.empty()) {
        // After A, B, C with A and then C removed, free_ is 0, 2: the next mission takes slot 2,
        // the one after it slot 0.
        slots_[free_.back()] = std::move(mission);
        free_.pop_back();
    } else {
        slots_.push_back(std::move(mission));
    }
    ++count_;
    return true;
}

bool MissionRegistry::Remove(const std::string& id) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i] && slots_[i]->Id == id) {
            // Emptied, not erased, because erasing would shift the indices held in free_.
            slots_[i].reset();
            free_.push_back(i);
            --count_;
            return true;
        }
    }
    return false;
}

void MissionRegistry::Clear() {
    slots_.clear();
    free_.clear();
    count_ = 0;
}

std::vector<MissionPtr> MissionRegistry::InOrder() const {
    std::vector<MissionPtr> out;
    out.reserve(count_);
    ForEach([&](const MissionPtr& m) { out.push_back(m); });
    return out;
}

}  // namespace MissionCore
