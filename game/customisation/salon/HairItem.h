/*
 * Declares the cell that the salon screen reuses from page to page, holding the style shown and
 * its own selected flag.
 */
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/customisation/salon/Hair.h"
#include "game/ui/ButtonUI.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// One style cell of the salon screen.
class HairItem : public engine::Component {
    GT_TYPE(HairItem, engine::Component)
public:
    ButtonUI mainBtn;
    engine::Ref<engine::GameObject> ObjSelect;
    engine::Ref<engine::GameObject> ObjBought;
    engine::Ref<engine::Image> img;
    // Raised only by a click on an unselected cell, before the cell marks itself selected.
    engine::Event<HairItem*> OnClick;

    const std::shared_ptr<Hair>& HairData() const { return hairdata_; }
    // Read from the shared record, so a purchase shows at the next CheckState.
    bool IsBought() const { return hairdata_ && hairdata_->isBought; }
    bool IsSelect() const { return isSelect_; }

    void Init(std::shared_ptr<Hair> hair, std::function<void(HairItem*)> callback);
    void SetSelect(bool value);
    void CheckState() const;
    void ClickBtnCallback();

protected:
    void Start() override;

private:
    std::shared_ptr<Hair> hairdata_;
    bool isSelect_ = false;
};
