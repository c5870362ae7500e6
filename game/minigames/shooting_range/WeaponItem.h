/*
 * Declares a card that ties a toggle and an icon to one weapon and tells its lesson screen when it
 * is picked.
 */
#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine
class ShootingLessonUI;
class WeaponWholeData;

// A weapon card of the lesson screen.
class WeaponItem : public engine::Component {
    GT_TYPE(WeaponItem, engine::Component)
public:
    // Colour parts run from 0 to 1, hence the division: 232 / 255 is about 0.91.
    engine::Color SelectedIconColor = engine::Color(232 / 255.0f, 167 / 255.0f, 56 / 255.0f, 1);
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> icon;
    std::shared_ptr<WeaponWholeData> weaponWholeData;
    // Tested before use; without it the card still changes its tint.
    engine::Ref<ShootingLessonUI> handler;

    engine::Toggle* Toggle() const { return toggle.Get(); }
    WeaponWholeData* WeaponData() const { return weaponWholeData.get(); }
    void InitWeaponItem(std::shared_ptr<WeaponWholeData> weapon, ShootingLessonUI* owner, bool isAutoActive);

private:
    void Changed(bool isOn);
};
