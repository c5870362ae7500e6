#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/customisation/wardrobe/CustomizationLibrary.h"
#include "game/framework/entity/ICustomizationContext.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class CharacterCustomizeController;
class CustomizationUIManager;
class PlayerCharacterController;

// The dressing view of a wardrobe: its camera, its model and its screen, while the HUD is hidden
// and the player's control is suspended.
class CustomizationContext : public engine::Component, public ICustomizationContext {
    GT_TYPE(CustomizationContext, engine::Component)
public:
    std::shared_ptr<::CustomizationLibrary> CustomizationLibrary;
    engine::Ref<CustomizationUIManager> UIManager;
    engine::Ref<CharacterCustomizeController> targetCustomization;
    // Left unset in a placed wardrobe: the city's HUD canvases and player controller are found
    // when the wardrobe opens.
    engine::Ref<engine::GameObject> HUDCanvas;
    engine::Ref<engine::GameObject> CharacterCanvas;
    engine::Ref<engine::GameObject> CustomizationCamera;
    engine::Ref<engine::Transform> CustomizationSpot;
    engine::Ref<PlayerCharacterController> characterController;

    bool IsOpen() const { return open_; }

    void OnEnter() override;
    void OnCloseCallback();
    void OnCustomizationContextEvtCallback(CustomizationType type);
    void OnItemSelectCallback(const std::string& variantId);

protected:
    void Start() override;

private:
    void FindSceneParts();
    bool open_ = false;
};
