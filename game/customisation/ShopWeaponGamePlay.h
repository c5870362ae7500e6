#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/customisation/WeaponGameplayUI.h"
#include "game/ui/BaseUIElement.h"
#include "game/ui/ButtonUI.h"

// The phone's ammunition list: five rows made once, filled on each opening.
class ShopWeaponGamePlay : public BaseUIElement {
    GT_TYPE(ShopWeaponGamePlay, BaseUIElement)
public:
    static constexpr int kRows = 5;

    engine::TemplateRef rowTemplate;
    engine::Ref<engine::Transform> ItemHolder;
    ButtonUI CloseBtn;
    engine::Event<const std::string&> OnBuyAmmo;

    void Initialize();
    // Row i shows entry i; rows past the list hide.
    void UpdateData(const std::vector<WeaponGameplayData>& rows);
    const std::vector<WeaponGameplayUI*>& Rows() const { return weaponGameplays_; }

private:
    void InitWeapon();

    std::vector<WeaponGameplayUI*> weaponGameplays_;
    bool initialized_ = false;
};
