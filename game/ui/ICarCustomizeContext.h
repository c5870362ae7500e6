#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/ui/BaseUIElement.h"

// What the menu needs of car customisation; the customisation library's CarCustomizeContext
// provides it.
class ICarCustomizeContext : public engine::Component {
    GT_TYPE(ICarCustomizeContext, engine::Component)
public:
    virtual void Initialize() = 0;
    virtual void OpenCarCustomize(const std::string& id) = 0;
    virtual void CloseCarCustomize() = 0;
    virtual BaseUIElement* Screen() const = 0;
};
