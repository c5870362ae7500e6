#pragma once
#include <string>
#include <vector>

#include "game/missions/side/ISystemOfMission.h"

namespace MissionCore {

// Missions by id in insertion order; a mission added after a removal takes the place of the
// last one removed, so the stored order follows the service's history.
class MissionRegistry {
public:
    bool Contains(const std::string& id) const { return Find(id) != nullptr; }
    const MissionPtr* Find(const std::string& id) const;
    // False (nothing changes) when the id is known.
    bool Add(MissionPtr mission);
    bool Remove(const std::string& id);
    void Clear();
    size_t Size() const { return count_; }

    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (const MissionPtr& m : slots_)
            if (m) fn(m);
    }
    std::vector<MissionPtr> InOrder() const;

private:
    std::vector<MissionPtr> slots_;
    std::vector<size_t> free_;
    size_t count_ = 0;
};

}  // namespace MissionCore
