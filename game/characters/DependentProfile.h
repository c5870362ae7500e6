#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The on-screen controls of one kind of vehicle.
struct DependentProfile {
    GT_RECORD(DependentProfile)
public:
    std::vector<engine::Ref<engine::GameObject>> DependentObjects;

    // In order; an object named "Main Camera" is also logged.
    void SetActive(bool active);
};
