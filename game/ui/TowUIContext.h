#pragma once
#include "engine/core/Component.h"

// The tow button.
class TowUIContext : public engine::Component {
    GT_TYPE(TowUIContext, engine::Component)
public:
    void Init() {}
};
