/*
 * Draws the delay before the next sudden event and hands out events from one list, by even random
 * choice or by name.
 */
#include "game/world/events/BaseSuddenEventConfig.h"

#include <string>

#include "engine/core/Random.h"
#include "game/world/events/SuddenEventLogic.h"

GT_DEFINE_TYPE(BaseSuddenEventConfig, "BaseSuddenEventConfig") {
    t.Field("LogicFiles", &BaseSuddenEventConfig::LogicFiles)
        .Field("MinTimer", &BaseSuddenEventConfig::MinTimer)
        .Field("MaxTimer", &BaseSuddenEventConfig::MaxTimer);
}

float BaseSuddenEventConfig::GetNextTimer() {
    return engine::Random::Range(MinTimer, MaxTimer);
}

ISuddenEvent* BaseSuddenEventConfig::GetRandomConfig() {
    if (LogicFiles.empty()) return nullptr;
    // The integer range leaves out its upper bound, so 3 entries give index 0, 1 or 2. The empty
    // list has to be handled before this, as it has no valid index.
    return LogicFiles[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(LogicFiles.size())))]
        .get();
}

SuddenEventLogic* BaseSuddenEventConfig::GetConfig(const std::string& id) const {
    for (const auto& logic : LogicFiles)
        if (logic && logic->eventName == id) return logic.get();
    return nullptr;
}

std::string BaseSuddenEventConfig::CheckLoaded() const {
    for (size_t i = 0; i < LogicFiles.size(); ++i)
        if (!LogicFiles[i]) return "LogicFiles[" + std::to_string(i) + "]: empty entry";
    return {};
}
