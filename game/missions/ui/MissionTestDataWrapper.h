#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// One text row of the developer mission tab.
struct MissionElement {
    GT_RECORD(MissionElement)
public:
    std::string Title;
    std::string Content;
};

struct MissionDataWrapper {
    GT_RECORD(MissionDataWrapper)
public:
    std::vector<MissionElement> elements;
};

// The developer mission tab's test data.
class MissionTestDataWrapper : public engine::Asset {
    GT_TYPE(MissionTestDataWrapper, engine::Asset)
public:
    std::vector<MissionDataWrapper> missions;
};
