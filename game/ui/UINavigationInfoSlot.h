#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonUI.h"

// What one row of the navigation panel shows.
struct NavigationInfo {
    std::string id;
    std::shared_ptr<engine::Sprite> Icon;
    std::string Content;
    engine::Color BackgroundColor;
    bool haveBtn = false;
    std::vector<std::string> IntroKeys;
    std::string AddictiveScene;
};

// One place of the navigation panel; a place with intro keys gets a button that opens its popup.
class UINavigationInfoSlot : public engine::Component {
    GT_TYPE(UINavigationInfoSlot, engine::Component)
public:
    engine::Ref<engine::Image> IconImg;
    engine::Ref<engine::Image> BackgroundSlotImg;
    engine::Ref<engine::Text> Content;
    ButtonNoti IntroButton;
    // The place id.
    engine::Event<const std::string&> OnIntroEvt;
    std::string idNav;

    void LoadData(const NavigationInfo& info);
    void OnPlayIntro();
    void ShowNotification() {}

protected:
    void OnDestroy() override { OnIntroEvt.Clear(); }
};
