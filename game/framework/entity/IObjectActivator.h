#pragma once
#include <string>

// A table of switchable objects by id (the HUD's, the mini-game scene's).
class IObjectActivator {
public:
    virtual ~IObjectActivator() = default;
    virtual void ActiveObject(const std::string& id, bool enable) = 0;
};

// The gameplay HUD root as the command queue sees it: the holder of the HUD's command table.
class IGameplayHUD {
public:
    virtual ~IGameplayHUD() = default;
    virtual IObjectActivator* GetUICommandManager() const = 0;
};
