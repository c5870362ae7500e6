#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/customisation/salon/Hair.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyUI.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
class ColorPicked;
class HairItem;

// The salon screen: a paged row of styles, the colour bar of the selected one, the price and
// the buy, page and leave buttons. It keeps the selection and never touches the profile.
class HairSalonUI : public engine::Component {
    GT_TYPE(HairSalonUI, engine::Component)
public:
    ButtonUI BtnOutHariSalon, BtnBuy;
    engine::Event<> OnOutHairSalon;
    engine::TemplateRef refItem;
    int maxItem = 4;
    ButtonUI BtnNext, BtnPrevious;
    engine::Ref<engine::Transform> parents;
    engine::Ref<ColorPicked> colorPicked;
    engine::Ref<engine::Text> textPrice;
    CurrencyUI coinUI;
    engine::Event<const std::string&> OnAddCurrency;
    engine::Event<const std::string&> OnClickItem;
    engine::Event<const std::string&, const std::shared_ptr<HairColorItem>&> OnClickColor;
    engine::Event<float, const std::string&, const std::string&> OnBuyItem;

    const std::vector<std::shared_ptr<Hair>>& data() const { return data_; }
    const std::vector<engine::Ref<HairItem>>& hairs() const { return hairs_; }
    const std::shared_ptr<Hair>& currentSelect() const { return currentSelect_; }
    const std::shared_ptr<HairColorItem>& idColorSelect() const { return idColorSelect_; }
    int currentPage() const { return currentPage_; }
    float priceBuy() const { return priceBuy_; }
    // The last page, partial or not, so Next reaches every hair.
    int LastPage() const;

    void Init(std::vector<std::shared_ptr<Hair>> hairs);
    void ShowTalbe();
    void BuyHairCallbackEvt(const std::shared_ptr<HairColorItem>& color);
    void NextCallback();
    void PreviousCallback();
    void BuyItemEvt();
    void ClickItemEvt(HairItem* cell);
    void PickColorEvt(const std::shared_ptr<HairColorItem>& color);

protected:
    void OnDestroy() override;

private:
    void CreateItem();
    void ShowPage();
    void ActiveButton();
    void SetPrice();
    void ShowColors();
    // The worn hair, else the first hair in its first colour (not marked worn), so a profile
    // whose hair the salon does not sell still opens on something.
    void SelectWorn(int* page);

    std::vector<std::shared_ptr<Hair>> data_;
    std::vector<engine::Ref<HairItem>> hairs_;
    std::shared_ptr<Hair> currentSelect_;
    std::shared_ptr<HairColorItem> idColorSelect_;
    int currentPage_ = 0;
    float priceBuy_ = 0;
};
