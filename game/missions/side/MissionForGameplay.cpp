/*
 * Clones each non-null task into the copied record, because copying the record alone would share
 * the tasks.
 */
#include "game/missions/side/MissionForGameplay.h"

namespace MissionCore {

std::shared_ptr<MissionForGameplay> MissionForGameplay::DeepCopy() const {
    auto copy = std::make_shared<MissionForGameplay>(*this);
    for (auto& task : copy->tasks)
        if (task) task = task->Clone();
    return copy;
}

}  // namespace MissionCore
