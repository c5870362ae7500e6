/*
 * An abstract asset whose subclasses supply a timer value and an event.
 */
#pragma once
#include "engine/core/Asset.h"

class ISuddenEvent;

class SuddenEventConfig : public engine::Asset {
    GT_TYPE(SuddenEventConfig, engine::Asset)
public:
    virtual float GetNextTimer() = 0;
    virtual ISuddenEvent* GetRandomConfig() = 0;
};
