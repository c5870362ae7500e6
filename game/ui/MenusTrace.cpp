// The menus' member of the frame trace:
//   "menus": {"phone": the phone panel's anchored x as it slides (null without a phone),
//             "navigation": the navigation panel shown, "popup": a place's popup shown,
//             "settings": the settings screen shown (each null without one),
//             "preset": the settings manager's four values (null without one),
//             "home": the main menu's home screen shown (null outside the menu)}
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/SettingManager.h"
#include "game/player/FrameTrace.h"
#include "game/ui/HomeScene.h"
#include "game/ui/PhoneModuleUI.h"
#include "game/ui/TableSettingContext.h"
#include "game/ui/UINavigationInfo.h"

namespace {

template <class T>
const T* Find(engine::World* world) {
    return world ? FrameTrace::FindFirst<T>(*world, true) : nullptr;
}

engine::Value MenusValue() {
    engine::World* world = engine::World::Current();
    engine::Value v = engine::Value::MakeObject();
    const PhoneModuleUI* phone = Find<PhoneModuleUI>(world);
    engine::Value slide;
    if (phone && phone->_InAnim)
        if (const auto* rect = phone->_InAnim->GetGameObject().GetComponent<engine::RectTransform>())
            slide = engine::Value(double(rect->anchoredPosition.x));
    v.Set("phone", std::move(slide));
    const UINavigationInfo* nav = Find<UINavigationInfo>(world);
    v.Set("navigation", nav ? engine::Value(nav->GetGameObject().ActiveInHierarchy()) : engine::Value());
    v.Set("popup", nav && nav->popupNavigation ? engine::Value(nav->popupNavigation->GetGameObject().ActiveInHierarchy())
                                               : engine::Value());
    const TableSettingContext* settings = Find<TableSettingContext>(world);
    v.Set("settings", settings ? engine::Value(settings->IsOpen()) : engine::Value());
    engine::Value preset;
    if (SettingManager* manager = SettingManager::Instance()) {
        const SettingPreset p = manager->CurrentPreset();
        preset = engine::Value::MakeArray();
        for (int x : {p.RenderResolutionType, p.TrafficDensityType, p.DistanceViewType, p.TextureQualityType})
            preset.Push(engine::Value(x));
    }
    v.Set("preset", std::move(preset));
    const HomeScene* home = Find<HomeScene>(world);
    v.Set("home", home ? engine::Value(home->GetGameObject().ActiveInHierarchy()) : engine::Value());
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("menus", MenusValue), true);

}  // namespace
