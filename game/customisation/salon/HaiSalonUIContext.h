#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/customisation/salon/Hair.h"

class CharacterCustomize;
class HairSalonUI;
class TypeData;

// Builds the salon's catalogue from the shop library, previews picks on the chair model and
// sells a style in a colour.
class HaiSalonUIContext : public engine::Component {
    GT_TYPE(HaiSalonUIContext, engine::Component)
public:
    engine::Ref<HairSalonUI> hairSalonUI;
    std::shared_ptr<TypeData> hairData;
    engine::Event<> OnOutHairSalon;
    engine::Event<const std::shared_ptr<HairColorItem>&> BuyHairCallback;
    // After a purchase: the hair id, then the colour id.
    engine::Event<const std::string&> OnEquipItem;
    engine::Ref<CharacterCustomize> customize;

    const std::vector<std::shared_ptr<Hair>>& Catalogue() const { return catalogue_; }
    const std::shared_ptr<HairColorItem>& currentColorPicked() const { return currentColorPicked_; }

    void Init();
    void InHairSalon(CharacterCustomize* model);
    void UpdateCurrency();
    void OutHairSalonCallback();
    void ClickHairItemEvt(const std::string& hairId);
    void ClickColorEvt(const std::string& hairId, const std::shared_ptr<HairColorItem>& color);
    void BuyHairEvt(float price, const std::string& hairId, const std::string& colorId);
    void AddCurrencyEvt(const std::string& currencyId);

protected:
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<Hair>> catalogue_;
    std::shared_ptr<HairColorItem> currentColorPicked_;
    bool initialised_ = false;
};
