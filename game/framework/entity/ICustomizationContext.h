#pragma once

// What the world's wardrobe needs of the customisation library's dressing controller
// (`CustomizationContext`), so the world library finds it in the scene without linking to it.
class ICustomizationContext {
public:
    virtual ~ICustomizationContext() = default;
    // Opens the wardrobe screen.
    virtual void OnEnter() = 0;
};
