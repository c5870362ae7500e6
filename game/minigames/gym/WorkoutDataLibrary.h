#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/ui/Sprite.h"
#include "game/minigames/host/MiniGameData.h"

// One workout of the gym's list; without Data it is listed as not available.
struct WorkoutData {
    GT_RECORD(WorkoutData)
public:
    std::string WorkoutName;
    std::string WorkoutDescription;
    std::shared_ptr<MiniGameData> Data;
    std::string icon;  // sprite address
};

// A workout as the list shows it.
struct WorkoutDetail {
    std::string WorkoutName;
    std::string WorkoutDescription;
    std::string WorkoutId;
    bool IsAvailable = false;
    std::shared_ptr<engine::Sprite> icon;
};

class WorkoutDataLibrary : public engine::Asset {
    GT_TYPE(WorkoutDataLibrary, engine::Asset)
public:
    std::vector<WorkoutData> workoutData;

    // One detail per entry, in order; an icon that does not load leaves the picture empty.
    void BuildWorkoutDetailData(std::vector<WorkoutDetail>& out) const;
};
