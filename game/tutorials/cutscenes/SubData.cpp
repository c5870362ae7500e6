/*
 * Registers the subtitle records and their asset, and checks each line's times once the asset has
 * loaded.
 */
#include "game/tutorials/cutscenes/SubData.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(DataLog, "DataLog") {
    t.Field("timeStart", &DataLog::timeStart)
        .Field("timeEnd", &DataLog::timeEnd)
        .Field("NameCharacter", &DataLog::NameCharacter)
        .Field("Dialogue", &DataLog::Dialogue);
}

GT_DEFINE_TYPE(SubData, "SubData") {
    t.Field("ID", &SubData::ID).Field("listDataLog", &SubData::listDataLog);
}

void SubData::OnLoaded() {
    for (size_t i = 0; i < listDataLog.size(); ++i) {
        const DataLog& line = listDataLog[i];
        // Only logged; the line stays in the list, so indexes don't shift. Equal times pass, since
        // a lookup that includes both ends can still match them.
        if (line.timeStart > line.timeEnd)
            GT_LOG_WARNING("SubData '" << Address() << "': listDataLog[" << i << "] starts at " << line.timeStart
                                       << " after it ends at " << line.timeEnd);
    }
}
