/*
 * Declares a swatch and the bar that reuses a fixed set of them: the bar's owner supplies the
 * colours and the current pick, and hears of a new pick through OnPickedColor.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/customisation/salon/Hair.h"
#include "game/ui/ButtonUI.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

// One colour swatch of the salon's colour bar.
class ColorPickedItem : public engine::Component {
    GT_TYPE(ColorPickedItem, engine::Component)
public:
    ButtonUI mainBtn;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::GameObject> objSelect;
    engine::Event<const std::shared_ptr<HairColorItem>&> OnClickBtn;

    const std::shared_ptr<HairColorItem>& itemdata() const { return itemdata_; }
    void Init(std::shared_ptr<HairColorItem> color, std::function<void(const std::shared_ptr<HairColorItem>&)> callback);
    void ClickBtnEvt();
    void ShowSelect(bool value) const;

protected:
    void Start() override;

private:
    // Null until Init gives it a record, and SetSelect leaves the swatch unmarked while it is
    // null.
    std::shared_ptr<HairColorItem> itemdata_;
};

// The bar of colour swatches of the selected style.
class ColorPicked : public engine::Component {
    GT_TYPE(ColorPicked, engine::Component)
public:
    // Matched to colors_ by index; changes appear only at the next ShowPage.
    std::vector<std::shared_ptr<HairColorItem>> datas;
    // Sets how many swatches CreateItem makes and caps how many ShowPage shows, so by default
    // records from index 5 on are not shown.
    int maxItem = 5;
    engine::Ref<engine::Transform> parent;
    engine::TemplateRef refItem;
    // Matched by id, not by pointer; null marks no swatch.
    std::shared_ptr<HairColorItem> currentPicked;
    engine::Event<const std::shared_ptr<HairColorItem>&> OnPickedColor;

    const std::vector<engine::Ref<ColorPickedItem>>& colors() const { return colors_; }
    void CreateItem();
    void ShowPage();
    void PickedColorEvt(const std::shared_ptr<HairColorItem>& color);
    void SetSelect();

private:
    std::vector<engine::Ref<ColorPickedItem>> colors_;
};
