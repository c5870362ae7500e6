/*
 * Turns the authored workout entries into the details the gym's list displays, resolving each icon
 * address to a sprite on the way.
 */
#include "game/minigames/gym/WorkoutDataLibrary.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"

GT_DEFINE_TYPE(WorkoutData, "WorkoutData") {
    t.Field("WorkoutName", &WorkoutData::WorkoutName);
    t.Field("WorkoutDescription", &WorkoutData::WorkoutDescription);
    t.Field("Data", &WorkoutData::Data);
    t.Field("icon", &WorkoutData::icon);
}

GT_DEFINE_TYPE(WorkoutDataLibrary, "WorkoutDataLibrary") {
    t.Field("workoutData", &WorkoutDataLibrary::workoutData);
}

void WorkoutDataLibrary::BuildWorkoutDetailData(std::vector<WorkoutDetail>& out) const {
    // Cleared first, so a vector used before ends up with this library's entries alone.
    out.clear();
    for (const WorkoutData& entry : workoutData) {
        WorkoutDetail d;
        d.WorkoutName = entry.WorkoutName;
        d.WorkoutDescription = entry.WorkoutDescription;
        // An entry without Data still gets its place in the list, with an empty id and marked
        // unavailable.
        d.WorkoutId = entry.Data ? entry.Data->ID : std::string();
        d.IsAvailable = entry.Data != nullptr;
        if (!entry.icon.empty()) {
            // An empty address is taken as no picture wanted and gives no warning; a set one that
            // fails does.
            d.icon = engine::ContentDatabase::Get().LoadAsset<engine::Sprite>(entry.icon);
            if (!d.icon) GT_CLOG_WARNING("workout '" << entry.WorkoutName << "': icon '" << entry.icon
                                                     << "' did not load; the picture stays empty");
        }
        out.push_back(std::move(d));
    }
}
