#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/world/events/SuddenEventConfig.h"

class SuddenEventLogic;

// The sudden events of a scene, in the order their manager offers them.
class BaseSuddenEventConfig : public SuddenEventConfig {
    GT_TYPE(BaseSuddenEventConfig, SuddenEventConfig)
public:
    std::vector<std::shared_ptr<SuddenEventLogic>> LogicFiles;
    float MinTimer = 90;
    float MaxTimer = 120;

    const std::vector<std::shared_ptr<SuddenEventLogic>>& EventLogics() const { return LogicFiles; }
    float GetNextTimer() override;
    ISuddenEvent* GetRandomConfig() override;
    // The first logic with that eventName, or null.
    SuddenEventLogic* GetConfig(const std::string& id) const;
    std::string CheckLoaded() const override;
};
