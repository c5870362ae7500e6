#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"

struct Notice {
    GT_RECORD(Notice)
public:
    std::string name;
    std::string description;
};

// The notice cards of a mission scene's opening timeline.
class DataInfor : public engine::Asset {
    GT_TYPE(DataInfor, engine::Asset)
public:
    std::vector<Notice> listNotice;
};
