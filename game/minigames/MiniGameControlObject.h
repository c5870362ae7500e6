#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/framework/entity/IObjectActivator.h"
#include "game/framework/entity/MapObject.h"

// The city objects a mini-game's entry and exit commands switch, by id.
class MiniGameControlObject : public engine::Component, public IObjectActivator {
    GT_TYPE(MiniGameControlObject, engine::Component)
public:
    static MiniGameControlObject* Instance();

    std::vector<MapObject> controlObjects;

    // The first row with that id; false and null when none matches.
    bool TryGetObject(const std::string& id, engine::GameObject*& obj) const;
    engine::GameObject* GetObjectControlByID(const std::string& id) const;
    // Nothing for an id the table lacks.
    void ActiveObject(const std::string& id, bool enable) override;
};
