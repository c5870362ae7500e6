#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/framework/entity/IObjectActivator.h"
#include "game/framework/entity/MapObject.h"

// The mini-game scene's switchable objects by id.
class MiniGameControlObject : public engine::Component, public IObjectActivator {
    GT_TYPE(MiniGameControlObject, engine::Component)
public:
    std::vector<MapObject> controlObjects;

    // The first row with that id; nothing when none matches.
    void ActiveObject(const std::string& id, bool enable) override;
};
