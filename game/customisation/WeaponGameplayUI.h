#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/customisation/WeaponGameplayShopData.h"
#include "game/ui/ButtonUI.h"

// One row of the ammunition list: picture, reserve rounds and pack price; a press raises the
// weapon's id.
class WeaponGameplayUI : public engine::Component {
    GT_TYPE(WeaponGameplayUI, engine::Component)
public:
    ButtonUI Btn;
    engine::Ref<engine::Image> ImgItem;
    engine::Ref<engine::Text> TextAmmo;
    engine::Ref<engine::Text> textPrice;
    engine::Event<const std::string&> OnClickBtn;
    WeaponGameplayData wpdata;

    void Init(const WeaponGameplayData& data);
    void UpdateTextAmmo();
    void UpdateImg();
    void UpdatePrce();
    void UpdateData() {}

protected:
    void Start() override;
};
