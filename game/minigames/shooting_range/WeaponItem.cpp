/*
 * Binds a weapon card to its toggle and icon and reports its selection to the lesson screen.
 * InitWeaponItem stores the weapon and the screen, joins the parent's toggle group and listens to
 * the toggle; Changed then tints the icon and either hands over the weapon or asks the screen to
 * check its toggles.
 */
#include "game/minigames/shooting_range/WeaponItem.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/framework/items/WeaponData.h"
#include "game/minigames/shooting_range/ShootingLessonUI.h"
#include "game/minigames/shooting_range/WeaponWholeData.h"

GT_DEFINE_TYPE(WeaponItem, "WeaponItem") {
    t.Field("SelectedIconColor", &WeaponItem::SelectedIconColor)
        .Field("toggle", &WeaponItem::toggle)
        .Field("icon", &WeaponItem::icon);
}

namespace {
// An icon already loaded is reused, otherwise it is loaded here. An empty reference gives null
// without a log, a failed load gives null with a warning.
std::shared_ptr<engine::Sprite> IconOf(const WeaponData& weapon) {
    if (weapon.IconRef.empty()) return nullptr;
    engine::ContentDatabase& db = engine::ContentDatabase::Get();
    if (auto loaded = db.GetLoaded<engine::Sprite>(weapon.IconRef)) return loaded;
    std::string error;
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(db.LoadAsset(weapon.IconRef, engine::Sprite::StaticType(), error));
    if (!sprite) GT_LOG_WARNING("WeaponItem: no icon for '" << weapon.Id << "': " << error);
    return sprite;
}
}  // namespace

void WeaponItem::InitWeaponItem(std::shared_ptr<WeaponWholeData> weapon, ShootingLessonUI* owner, bool isAutoActive) {
    weaponWholeData = std::move(weapon);
    handler = owner;
    engine::Toggle* t = toggle.Get();
    if (t)
        if (engine::Transform* parent = GetTransform().GetParent())
            if (auto* group = parent->GetGameObject().GetComponent<engine::ToggleGroup>()) t->SetGroup(group);
    if (engine::Image* image = icon.Get())
        if (const ::WeaponData* data = weaponWholeData ? weaponWholeData->GetWeaponData() : nullptr)
            image->sprite = IconOf(*data);
    if (!t) return;
    // A card that is set up again would otherwise report each change once per setup.
    t->onValueChanged.RemoveAllListeners();
    engine::Ref<WeaponItem> self(this);
    t->onValueChanged.AddListener([self](bool on) {
        if (self) self->Changed(on);
    });
    // Set last, so that a change raised here finds the listener, the weapon and the owner in place
    // and can select the weapon.
    t->SetIsOn(isAutoActive);
}

void WeaponItem::Changed(bool isOn) {
    ShootingLessonUI* owner = handler.Get();
    if (isOn) {
        if (engine::Image* image = icon.Get()) image->SetColor(SelectedIconColor);
        if (owner) owner->OnWeaponToggleSelected(weaponWholeData);
        return;
    }
    if (engine::Image* image = icon.Get()) image->SetColor(engine::Color::White());
    if (owner) owner->ValidateToggle();
}
