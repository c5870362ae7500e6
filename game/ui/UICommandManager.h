#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/framework/entity/IObjectActivator.h"
#include "game/framework/entity/MapObject.h"

// Lets queued commands show or hide HUD parts by id.
class UICommandManager : public engine::Component, public IObjectActivator {
    GT_TYPE(UICommandManager, engine::Component)
public:
    std::vector<MapObject> controlUIs;

    // The first row with that id.
    bool TryGetControlUI(const std::string& func, engine::GameObject*& objControl) const;
    void ActiveObject(const std::string& id, bool enable) override;

protected:
    // Warns about repeated ids: only the first row of an id is ever used.
    void Awake() override;
};
