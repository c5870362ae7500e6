#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace BrickBracker {

// Copies of one template, reused: made switched off at start, handed out switched on.
struct Pool {
    GT_RECORD(Pool)
public:
    engine::TemplateRef itemTemplate;
    int count = 0;
    std::vector<engine::Ref<engine::GameObject>> Pools;
};

}  // namespace BrickBracker
