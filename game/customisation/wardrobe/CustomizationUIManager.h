/*
 * Declares the wardrobe screen, its variant cells and the plain record that carries a variant to a
 * cell. Data comes in through OnReloadMainPanel and choices go out through two events, so the
 * screen depends on the catalogue only for its type enum.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/customisation/wardrobe/CustomizationLibrary.h"
#include "game/ui/UIElement.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

// What one cell needs to show a variant. isSelect is a snapshot taken when the list is built and
// does not follow later outfit changes.
struct CustomizationDataWrapper {
    std::string id;
    std::shared_ptr<engine::Sprite> sprite;
    bool isSelect = false;
};

// One variant cell of the wardrobe screen.
class CustomizationUIItem : public engine::Component {
    GT_TYPE(CustomizationUIItem, engine::Component)
public:
    // Shown while the cell is marked, hidden otherwise.
    engine::Ref<engine::GameObject> IsEquipObject;
    engine::Ref<engine::Image> MainImage;
    engine::Ref<engine::Button> MainButton;
    // Carries the cell's id by reference, so a listener that needs it after a reload must copy it.
    engine::Event<const std::string&> OnClickEquippedEvt;

    // Returns a reference to the cell's own string, which the next Reload overwrites.
    const std::string& ItemID() const { return Id; }
    void Reload(const std::string& id, std::shared_ptr<engine::Sprite> sprite, bool isSelect);
    void SetIsSelect(bool value);
    void OnClickCallback();

private:
    // Set only by Reload, and read at the moment of a click.
    std::string Id;
};

// The wardrobe screen: four categories and the variants of the chosen one.
class CustomizationUIManager : public UIElement {
    GT_TYPE(CustomizationUIManager, UIElement)
public:
    struct CategoryButton {
        GT_RECORD(CategoryButton)
    public:
        engine::Ref<engine::Image> Background;
        engine::Ref<engine::Text> Title;
        engine::Ref<engine::Button> MainButton;
        engine::Color SelectTextColor{1, 1, 1, 1};
        engine::Color SelectBackgroundColor{0.2f, 0.5f, 0.9f, 1};
        engine::Color DeselectTextColor{0.8f, 0.8f, 0.8f, 1};
        engine::Color DeselectBackgroundColor{0.2f, 0.2f, 0.25f, 1};
        // Raised before the button highlights itself.
        engine::Event<> OnClickEvt;

        CategoryButton() = default;
        CategoryButton(const CategoryButton& o);
        CategoryButton& operator=(const CategoryButton& o);

        void Init();
        // Only recolours the title and background; no selected state is stored.
        void SetIsSelect(bool value) const;
    };

    CategoryButton ShirtCategory, PantCategory, ShoeCategory, HairCategory;
    engine::Ref<engine::Transform> PopulateTransform;
    engine::TemplateRef cellTemplate;
    engine::Ref<engine::Button> ExitButton;
    // Raised with the chosen type, also once from Init for the shirts.
    engine::Event<CustomizationType> OnCustomizationContextEvt;
    // Raised with the variant id after the other cells have been unmarked.
    engine::Event<const std::string&> OnItemSelectEvt;

    const std::vector<engine::Ref<CustomizationUIItem>>& ItemList() const { return itemList_; }

    void Init() override;
    void Open() override;
    void Close() override;
    void OnShirtCategoryCallback();
    void OnPantCategoryCallback();
    void OnShoeCategoryCallback();
    void OnHairCategoryCallback();
    // Replaces the whole panel; an empty list leaves it empty.
    void OnReloadMainPanel(const std::vector<CustomizationDataWrapper>& wrappers);
    void OnClickEquippedEvt(const std::string& id);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Choose(CategoryButton& chosen, CustomizationType type);

    // The cells of the current panel in the order they were given, held as references that can go
    // null.
    std::vector<engine::Ref<CustomizationUIItem>> itemList_;
    bool initialised_ = false;
};
