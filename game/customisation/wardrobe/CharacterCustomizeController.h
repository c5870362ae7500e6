#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/customisation/wardrobe/CustomizationLibrary.h"

namespace engine {
class Renderer;
}

// One wearable part of the wardrobe's model.
struct Customization {
    GT_RECORD(Customization)
public:
    CustomizationType Type = CustomizationType::SKIN;
    engine::Ref<engine::Renderer> Renderer;
};

struct CustomizationSlot {
    GT_RECORD(CustomizationSlot)
public:
    CustomizationType Type = CustomizationType::SKIN;
    std::string Id;
    std::string AdditionalId;  // the shirt's sleeve variant
};

struct CustomizationProfile {
    GT_RECORD(CustomizationProfile)
public:
    CustomizationSlot Shirt;
    CustomizationSlot Pant;
    CustomizationSlot Shoes;
};

// Dresses the wardrobe's model from its catalogue and keeps the outfit under its own preference
// key; it never reads the player profile.
class CharacterCustomizeController : public engine::Component {
    GT_TYPE(CharacterCustomizeController, engine::Component)
public:
    static constexpr const char* kPrefKey = "playerCustomizationData";

    std::vector<Customization> Params;
    std::shared_ptr<CustomizationLibrary> Library;
    CustomizationProfile Profile;  // the editor's default until a stored outfit replaces it

    Customization* GetCustomization(CustomizationType type);
    bool IsCurrentlyEquip(const std::string& variantId) const;
    void LoadCurrentProfile();
    void UpdateProfile(CustomizationType type, const std::string& variantId, const std::string& additionalId);

protected:
    void Awake() override;
    void Start() override;

private:
    // False, logged, when the catalogue lacks the variant or the model the part.
    bool Dress(CustomizationType type, const std::string& variantId);

    CustomizationProfile default_;
};
