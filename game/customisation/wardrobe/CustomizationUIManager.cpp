/*
 * Drives the wardrobe screen: category buttons choose a clothing type, and a panel of cells offers
 * its variants. A category click runs through Choose, which clears the other highlights and raises
 * OnCustomizationContextEvt; a listener is expected to answer with OnReloadMainPanel, which
 * rebuilds the cells. A cell click marks that cell, then reaches the manager, which unmarks the
 * others and raises OnItemSelectEvt. The screen itself neither reads the catalogue nor saves
 * anything.
 */
#include "game/customisation/wardrobe/CustomizationUIManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

GT_DEFINE_TYPE(CustomizationUIItem, "CustomizationUIItem") {
    t.Field("IsEquipObject", &CustomizationUIItem::IsEquipObject)
        .Field("MainImage", &CustomizationUIItem::MainImage)
        .Field("MainButton", &CustomizationUIItem::MainButton);
}

// OnClickEvt is not registered; its listeners are added at run time by the manager's Init.
GT_DEFINE_TYPE(CustomizationUIManager::CategoryButton, "CategoryButton") {
    using C = CustomizationUIManager::CategoryButton;
    t.Field("Background", &C::Background)
        .Field("Title", &C::Title)
        .Field("MainButton", &C::MainButton)
        .Field("SelectTextColor", &C::SelectTextColor)
        .Field("SelectBackgroundColor", &C::SelectBackgroundColor)
        .Field("DeselectTextColor", &C::DeselectTextColor)
        .Field("DeselectBackgroundColor", &C::DeselectBackgroundColor);
}

// The cell list and the initialised flag are runtime state and stay out of the registered fields.
GT_DEFINE_TYPE(CustomizationUIManager, "CustomizationUIManager") {
    t.Field("ShirtCategory", &CustomizationUIManager::ShirtCategory)
        .Field("PantCategory", &CustomizationUIManager::PantCategory)
        .Field("ShoeCategory", &CustomizationUIManager::ShoeCategory)
        .Field("HairCategory", &CustomizationUIManager::HairCategory)
        .Field("PopulateTransform", &CustomizationUIManager::PopulateTransform)
        .Field("cellTemplate", &CustomizationUIManager::cellTemplate)
        .Field("ExitButton", &CustomizationUIManager::ExitButton);
}

// Can be called again on the same cell to show another variant.
void CustomizationUIItem::Reload(const std::string& id, std::shared_ptr<engine::Sprite> sprite, bool isSelect) {
    Id = id;
    if (engine::Button* b = MainButton.Get()) {
        // Without this, a second Reload would leave two listeners and one click would be reported
        // twice. It clears listeners added by others as well.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, [this] { OnClickCallback(); });
    }
    SetIsSelect(isSelect);
    if (engine::Image* img = MainImage.Get()) img->sprite = std::move(sprite);
}

void CustomizationUIItem::SetIsSelect(bool value) {
    if (engine::GameObject* mark = IsEquipObject.Get()) mark->SetActive(value);
}

// Marks itself before raising, because the manager's handler only unmarks cells with a different
// id.
void CustomizationUIItem::OnClickCallback() {
    SetIsSelect(true);
    OnClickEquippedEvt.Raise(Id);
}

// The click event is not copied: a copy starts with no listeners.
CustomizationUIManager::CategoryButton::CategoryButton(const CategoryButton& o)
    : Background(o.Background),
      Title(o.Title),
      MainButton(o.MainButton),
      SelectTextColor(o.SelectTextColor),
      SelectBackgroundColor(o.SelectBackgroundColor),
      DeselectTextColor(o.DeselectTextColor),
      DeselectBackgroundColor(o.DeselectBackgroundColor) {}

// Like the copy constructor, leaves the click event out: the target keeps the listeners it already
// has.
CustomizationUIManager::CategoryButton& CustomizationUIManager::CategoryButton::operator=(const CategoryButton& o) {
    Background = o.Background;
    Title = o.Title;
    MainButton = o.MainButton;
    SelectTextColor = o.SelectTextColor;
    SelectBackgroundColor = o.SelectBackgroundColor;
    DeselectTextColor = o.DeselectTextColor;
    DeselectBackgroundColor = o.DeselectBackgroundColor;
    return *this;
}

void CustomizationUIManager::CategoryButton::Init() {
    // The listener captures this object's address, so Init has to run on the button that stays in
    // place, not on one that is copied or moved afterwards.
    if (engine::Button* b = MainButton.Get())
        b->onClick.AddListener([this] {
            // The raise clears the other categories and reloads the panel before this one is
            // highlighted. Choose leaves the chosen button alone, so the highlight has to be set
            // here.
            OnClickEvt.Raise();
            SetIsSelect(true);
        });
}

void CustomizationUIManager::CategoryButton::SetIsSelect(bool value) const {
    if (engine::Text* t = Title.Get()) t->SetColor(value ? SelectTextColor : DeselectTextColor);
    if (engine::Image* b = Background.Get()) b->SetColor(value ? SelectBackgroundColor : DeselectBackgroundColor);
}

void CustomizationUIManager::Start() {
    Init();
}

void CustomizationUIManager::Init() {
    // Start calls this as well, and a second pass would register every listener twice.
    if (initialised_) return;
    initialised_ = true;
    for (CategoryButton* c : {&ShirtCategory, &PantCategory, &ShoeCategory, &HairCategory}) c->Init();
    if (engine::Button* exit = ExitButton.Get()) exit->onClick.AddListener(this, [this] { Close(); });
    ShirtCategory.OnClickEvt.Add(this, &CustomizationUIManager::OnShirtCategoryCallback);
    PantCategory.OnClickEvt.Add(this, &CustomizationUIManager::OnPantCategoryCallback);
    ShoeCategory.OnClickEvt.Add(this, &CustomizationUIManager::OnShoeCategoryCallback);
    HairCategory.OnClickEvt.Add(this, &CustomizationUIManager::OnHairCategoryCallback);
    // Shows shirts first. This calls the handler directly and not through a click, so the
    // highlight that a click would set is applied on the next line.
    OnShirtCategoryCallback();
    ShirtCategory.SetIsSelect(true);
}

// Takes the manager off its categories' events, matching the four subscriptions made in Init.
void CustomizationUIManager::OnDestroy() {
    for (CategoryButton* c : {&ShirtCategory, &PantCategory, &ShoeCategory, &HairCategory}) c->OnClickEvt.RemoveAll(this);
}

// The wardrobe's events come before its object changes, so listeners see the screen as it was.
void CustomizationUIManager::Open() {
    UIElement::Open();
    GetGameObject().SetActive(true);
}

void CustomizationUIManager::Close() {
    UIElement::Close();
    GetGameObject().SetActive(false);
}

// The highlights of the other three go off before the event, so listeners see no old category
// still selected.
void CustomizationUIManager::Choose(CategoryButton& chosen, CustomizationType type) {
    for (CategoryButton* c : {&ShirtCategory, &PantCategory, &ShoeCategory, &HairCategory})
        if (c != &chosen) c->SetIsSelect(false);
    OnCustomizationContextEvt.Raise(type);
}

void CustomizationUIManager::OnShirtCategoryCallback() { Choose(ShirtCategory, CustomizationType::SHIRT); }
void CustomizationUIManager::OnPantCategoryCallback() { Choose(PantCategory, CustomizationType::PANTS); }
void CustomizationUIManager::OnShoeCategoryCallback() { Choose(ShoeCategory, CustomizationType::SHOES); }
void CustomizationUIManager::OnHairCategoryCallback() { Choose(HairCategory, CustomizationType::HAIR); }

void CustomizationUIManager::OnReloadMainPanel(const std::vector<CustomizationDataWrapper>& wrappers) {
    // Old cells stay alive until the end of the frame, so they are unsubscribed before the list
    // forgets them.
    for (auto& cell : itemList_)
        if (CustomizationUIItem* c = cell.Get()) c->OnClickEquippedEvt.RemoveAll(this);
    itemList_.clear();
    engine::Transform* parent = PopulateTransform.Get();
    GT_CFAIL_IF(!parent, "no transform to list the variants under");
    // Loops over a copy, so changes to the parent's child list cannot disturb the iteration. Every
    // child goes, including any that was not created here.
    for (engine::Transform* child : std::vector<engine::Transform*>(parent->Children())) {
        child->GetGameObject().SetActive(false);  // hidden now, destroyed at the end of the frame
        engine::World::Destroy(&child->GetGameObject());
    }
    for (const CustomizationDataWrapper& w : wrappers) {
        engine::GameObject* obj = engine::Instantiate(cellTemplate, parent);
        CustomizationUIItem* cell = obj ? obj->GetComponent<CustomizationUIItem>() : nullptr;
        // Stops the whole rebuild; cells made before the failure remain listed and usable.
        GT_CFAIL_IF(!cell, "the cell template " << cellTemplate.address << " makes no CustomizationUIItem");
        cell->Reload(w.id, w.sprite, w.isSelect);
        // Added after Reload, once the cell has its id. The new cell starts with no link to the
        // manager, so this is its only subscription.
        cell->OnClickEquippedEvt.Add(this, &CustomizationUIManager::OnClickEquippedEvt);
        itemList_.emplace_back(cell);
    }
}

void CustomizationUIManager::OnClickEquippedEvt(const std::string& id) {
    const std::string chosen = id;  // the cell's own id may change under the raise
    // The clicked cell has already marked itself. Cells are compared by id, so two cells showing
    // the same id both keep their state.
    for (auto& cell : itemList_)
        if (CustomizationUIItem* c = cell.Get(); c && c->ItemID() != chosen) c->SetIsSelect(false);
    OnItemSelectEvt.Raise(chosen);
}
