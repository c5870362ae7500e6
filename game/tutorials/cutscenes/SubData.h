#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"

// One subtitle line, in timeline seconds.
struct DataLog {
    GT_RECORD(DataLog)
public:
    double timeStart = 0;
    double timeEnd = 0;
    std::string NameCharacter;
    std::string Dialogue;
};

// A dialogue log: its id and lines.
class SubData : public engine::Asset {
    GT_TYPE(SubData, engine::Asset)
public:
    std::string ID;
    std::vector<DataLog> listDataLog;

    // Lines whose start comes after their end are logged (they never show by time).
    void OnLoaded() override;
};
